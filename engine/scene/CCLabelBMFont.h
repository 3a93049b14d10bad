#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class CCTexture2D;

enum CCTextAlignment {
    kCCTextAlignmentLeft,
    kCCTextAlignmentCenter,
    kCCTextAlignmentRight,
};

// Width of a label that never wraps.
constexpr float kCCLabelAutomaticWidth = -1.0f;

// A parsed BMFont text description (.fnt): line height, pages, glyphs and
// kerning. Shared by every label of the same file.
class CCBMFontConfiguration {
public:
    struct Glyph {
        CCRect rect; // on its page, in texture pixels, origin at the top-left
        float xOffset = 0;
        float yOffset = 0; // from the line's top down to the glyph's top
        float xAdvance = 0;
        int page = 0;
    };

    // Null (after a log line) when the text is not a usable font description.
    static std::shared_ptr<CCBMFontConfiguration> parse(const std::string& text, const std::string& fntFile);
    // Cached by file name; null when missing or unusable.
    static std::shared_ptr<CCBMFontConfiguration> configurationForFile(const std::string& fntFile);
    static void purgeCache();

    float lineHeight() const { return m_lineHeight; }
    float base() const { return m_base; }
    // Page files as named in the description, by page id.
    const std::map<int, std::string>& pages() const { return m_pages; }
    const Glyph* glyph(uint32_t code) const;
    float kerning(uint32_t first, uint32_t second) const;
    size_t glyphCount() const { return m_glyphs.size(); }

private:
    float m_lineHeight = 0;
    float m_base = 0;
    std::map<int, std::string> m_pages;
    std::map<uint32_t, Glyph> m_glyphs;
    std::map<std::pair<uint32_t, uint32_t>, float> m_kerning;
};

// A text drawn with a bitmap font: one textured quad per glyph, batched by
// page through the renderer. Lines break at "\n" and, with a width, between
// words (or anywhere when line breaks without spaces are allowed); each line
// is aligned within the longest one. Tracking adds space between the
// characters of a line. Layout needs no GL context, so labels can be built
// and measured headless.
class CCLabelBMFont : public CCNode, public CCRGBAProtocol {
public:
    // One glyph as laid out, in the label's node space.
    struct PlacedGlyph {
        uint32_t code = 0;
        int page = 0;
        CCRect textureRect; // texture pixels, origin at the top-left
        CCRect quad;        // node space, origin at the lower-left
        int line = 0;
    };

    CCLabelBMFont();
    ~CCLabelBMFont() override;

    // Null (after a log line) when the font file or one of its pages cannot be read.
    static CCLabelBMFont* create(const char* text, const char* fntFile, float width = kCCLabelAutomaticWidth,
                                 CCTextAlignment alignment = kCCTextAlignmentLeft,
                                 const CCPoint& imageOffset = CCPoint(0, 0));
    bool initWithString(const char* text, const char* fntFile, float width, CCTextAlignment alignment,
                        const CCPoint& imageOffset);

    void setString(const char* text);
    void setCString(const char* text) { setString(text); }
    const char* getString() const { return m_text.c_str(); }

    void setAlignment(CCTextAlignment alignment);
    CCTextAlignment getAlignment() const { return m_alignment; }
    // kCCLabelAutomaticWidth (or 0 and below): no wrapping.
    void setWidth(float width);
    float getWidth() const { return m_width; }
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    // Extra points between two characters of a line (negative: closer).
    void setTracking(int tracking);
    int getTracking() const { return m_tracking; }

    void setColor(const ccColor3B& color) override { m_color = color; }
    const ccColor3B& getColor() const override { return m_color; }
    void setOpacity(GLubyte opacity) override { m_opacity = opacity; }
    GLubyte getOpacity() const override { return m_opacity; }
    void setOpacityModifyRGB(bool modify) override { m_opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }
    void setBlendFunc(const ccBlendFunc& blend) { m_blendFunc = blend; }
    const ccBlendFunc& getBlendFunc() const { return m_blendFunc; }

    const std::vector<PlacedGlyph>& glyphs() const { return m_glyphs; }
    const CCBMFontConfiguration* configuration() const { return m_configuration.get(); }
    CCTexture2D* pageTexture(int page) const;

    void draw() override;

    static void purgeCachedData() { CCBMFontConfiguration::purgeCache(); }

private:
    void updateLabel();

    std::shared_ptr<CCBMFontConfiguration> m_configuration;
    std::map<int, CCTexture2D*> m_pageTextures; // retained
    std::string m_fntFile;
    std::string m_text;
    float m_width = kCCLabelAutomaticWidth;
    CCTextAlignment m_alignment = kCCTextAlignmentLeft;
    CCPoint m_imageOffset;
    bool m_lineBreakWithoutSpace = false;
    int m_tracking = 0;
    std::vector<PlacedGlyph> m_glyphs;

    ccColor3B m_color = ccWHITE;
    GLubyte m_opacity = 255;
    bool m_opacityModifyRGB = true;
    ccBlendFunc m_blendFunc = kCCBlendFuncPremultiplied;
};

} // namespace engine
