// The bitmap-font reader: any text gives a usable description or none.
#include "engine/scene/CCLabelBMFont.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace engine;
    const auto font =
        CCBMFontConfiguration::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.fnt");
    if (font) {
        // Null, space, capital A and a code point well above ASCII are looked up, each also paired
        // with A for kerning, so glyphs and pairs the text never defined are looked up too.
        for (uint32_t code : {0u, 32u, 65u, 0x263Au}) {
            if (const CCBMFontConfiguration::Glyph* glyph = font->glyph(code)) (void)glyph->rect;
            (void)font->kerning(code, 65u);
        }
    }
    return 0;
}
