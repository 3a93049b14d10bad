/*
 * Parses BMFont text descriptions into shared, cached configurations, then lays out and draws
 * labels with them. CCBMFontConfiguration::parse turns each tagged line into line metrics, page
 * files, glyph rectangles and kerning pairs, and configurationForFile caches the usable results by
 * file name. initWithString gives a label its configuration and retains one texture per page.
 * updateLabel rebuilds the list of placed glyphs whenever the text, width, alignment, wrapping or
 * tracking change. draw only reads that list and turns it into one batch of quads per page
 * texture, so layout needs no texture pixels.
 */
#include "engine/scene/CCLabelBMFont.h"

#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <sstream>

namespace engine {

namespace {

// key=value pairs of one description line; values may be quoted.
std::map<std::string, std::string> readPairs(const std::string& line, size_t from)
{
    std::map<std::string, std::string> pairs;
    size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // A word without '=' is skipped, and so is the end of the line; the outer loop starts
        // again at the space that ended the word.
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            // A quoted value runs to the next quote and may hold spaces; with no closing quote it
            // takes the rest of the line.
            const size_t end = line.find('"', i + 1);
            value = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            const size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        // A later duplicate key replaces an earlier one, and an empty key, as from a lone '=x', is
        // dropped.
        if (!key.empty()) pairs[key] = value;
    }
    return pairs;
}

double number(const std::map<std::string, std::string>& pairs, const char* key)
{
    auto it = pairs.find(key);
    // A missing key reads as 0, so absent fields default to zero instead of failing the parse.
    return it == pairs.end() ? 0.0 : strtodC(it->second.c_str());
}

int integer(const std::map<std::string, std::string>& pairs, const char* key)
{
    return saturatingInt(number(pairs, key));
}

// UTF-8 to code points; a malformed byte stands for itself.
std::vector<uint32_t> decodeUtf8(const std::string& text)
{
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte sets the number of continuation bytes: 0xC0 to 0xDF one, 0xE0 to 0xEF two,
        // 0xF0 to 0xF7 three; ASCII and stray continuation bytes take none.
        int extra = byte >= 0xF0 && byte < 0xF8 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        // Lead bytes of 0xF8 and up, and sequences that would run past the end, are taken as
        // single bytes.
        if (byte >= 0xF8 || i + static_cast<size_t>(extra) >= text.size()) extra = 0; // cut short: bytes stand alone
        // The mask keeps the lead byte's payload bits: 0x1F for two-byte, 0x0F for three-byte and
        // 0x07 for four-byte sequences.
        uint32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // On a bad continuation byte only the lead byte is emitted and decoding resumes at the
        // next byte, so the bytes after it are read again.
        if (!valid) {
            codes.push_back(byte);
            ++i;
            continue;
        }
        codes.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return codes;
}

std::map<std::string, std::shared_ptr<CCBMFontConfiguration>>& configurationCache()
{
    // Built on first use; it holds only configurations that parsed successfully.
    static std::map<std::string, std::shared_ptr<CCBMFontConfiguration>> cache;
    return cache;
}

} // namespace

// --- CCBMFontConfiguration

std::shared_ptr<CCBMFontConfiguration> CCBMFontConfiguration::parse(const std::string& text,
                                                                    const std::string& fntFile)
{
    // Each line is handled by its first word and unknown tags are ignored; a later line with the
    // same page id, glyph id or kerning pair replaces the earlier one.
    auto config = std::make_shared<CCBMFontConfiguration>();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Strips the carriage return of CRLF files so the last value on a line does not keep it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t tagEnd = line.find_first_of(" \t");
        const std::string tag = line.substr(0, tagEnd);
        // With no space after the tag, the pairs start at the line's end, which gives none.
        const auto pairs = readPairs(line, tagEnd == std::string::npos ? line.size() : tagEnd);
        if (tag == "common") {
            config->m_lineHeight = static_cast<float>(integer(pairs, "lineHeight"));
            config->m_base = static_cast<float>(integer(pairs, "base"));
        } else if (tag == "page") {
            auto file = pairs.find("file");
            // A page with no file name, or an empty one, is not recorded, so its glyphs are
            // dropped below.
            if (file != pairs.end() && !file->second.empty()) config->m_pages[integer(pairs, "id")] = file->second;
        } else if (tag == "char") {
            Glyph glyph;
            // Negative rectangle fields are clamped to 0, while offsets and advances keep their
            // sign.
            glyph.rect = CCRect(static_cast<float>(std::max(0, integer(pairs, "x"))),
                                static_cast<float>(std::max(0, integer(pairs, "y"))),
                                static_cast<float>(std::max(0, integer(pairs, "width"))),
                                static_cast<float>(std::max(0, integer(pairs, "height"))));
            glyph.xOffset = static_cast<float>(integer(pairs, "xoffset"));
            glyph.yOffset = static_cast<float>(integer(pairs, "yoffset"));
            glyph.xAdvance = static_cast<float>(integer(pairs, "xadvance"));
            glyph.page = integer(pairs, "page");
            // Keyed by the id as an unsigned code, the same value updateLabel looks up for each
            // decoded character.
            config->m_glyphs[saturatingUInt(number(pairs, "id"))] = glyph;
        } else if (tag == "kerning") {
            const auto key = std::make_pair(saturatingUInt(number(pairs, "first")), saturatingUInt(number(pairs, "second")));
            config->m_kerning[key] = static_cast<float>(integer(pairs, "amount"));
        }
    }
    // Glyphs on pages the description does not name cannot be drawn.
    for (auto it = config->m_glyphs.begin(); it != config->m_glyphs.end();)
        it = config->m_pages.count(it->second.page) ? std::next(it) : config->m_glyphs.erase(it);
    // A description is usable only with a positive line height and at least one named page; having
    // no glyphs is allowed and gives labels that draw nothing.
    if (config->m_lineHeight <= 0 || config->m_pages.empty()) {
        debugLog("[CCLabelBMFont] - \"%s\" is not a usable font description", fntFile.c_str());
        return nullptr;
    }
    return config;
}

std::shared_ptr<CCBMFontConfiguration> CCBMFontConfiguration::configurationForFile(const std::string& fntFile)
{
    // A hit returns the shared object, so all labels of one file share its configuration. Failures
    // are not cached, so a missing or unusable file is read and parsed again on every call.
    auto& cache = configurationCache();
    auto it = cache.find(fntFile);
    if (it != cache.end()) return it->second;
    const std::string text = CCFileUtils::sharedFileUtils()->getStringFromFile(fntFile);
    // An empty file is treated the same as a missing one.
    if (text.empty()) {
        debugLog("[CCLabelBMFont] - cannot read font file \"%s\"", fntFile.c_str());
        return nullptr;
    }
    auto config = parse(text, fntFile);
    if (config) cache[fntFile] = config;
    return config;
}

// Labels that already hold a configuration keep it through their shared_ptr; only later lookups
// read the files again.
void CCBMFontConfiguration::purgeCache() { configurationCache().clear(); }

const CCBMFontConfiguration::Glyph* CCBMFontConfiguration::glyph(uint32_t code) const
{
    auto it = m_glyphs.find(code);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

float CCBMFontConfiguration::kerning(uint32_t first, uint32_t second) const
{
    auto it = m_kerning.find(std::make_pair(first, second));
    // Pairs that are not listed have zero kerning, and order matters because the key is (first,
    // second).
    return it == m_kerning.end() ? 0.0f : it->second;
}

// --- CCLabelBMFont

CCLabelBMFont::CCLabelBMFont() { setAnchorPoint(CCPoint(0.5f, 0.5f)); }

CCLabelBMFont::~CCLabelBMFont()
{
    // Balances the retain taken in initWithString for each page texture, including those retained
    // before a later page failed to load.
    for (auto& entry : m_pageTextures) entry.second->release();
}

CCLabelBMFont* CCLabelBMFont::create(const char* text, const char* fntFile, float width, CCTextAlignment alignment,
                                     const CCPoint& imageOffset)
{
    auto* label = new CCLabelBMFont();
    // On failure the label is released at once instead of autoreleased, and null is returned.
    if (!label->initWithString(text, fntFile, width, alignment, imageOffset)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool CCLabelBMFont::initWithString(const char* text, const char* fntFile, float width, CCTextAlignment alignment,
                                   const CCPoint& imageOffset)
{
    // A null font file fails; a null text is taken as empty below.
    if (!CCNode::init() || !fntFile) return false;
    m_configuration = CCBMFontConfiguration::configurationForFile(fntFile);
    if (!m_configuration) return false;
    // Page images are named relative to the description's folder.
    const std::string file(fntFile);
    const size_t slash = file.find_last_of('/');
    // Example: "fonts/title.fnt" gives "fonts/", and "title.fnt" gives an empty folder; only '/'
    // counts as a separator.
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    for (const auto& page : m_configuration->pages()) {
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(folder + page.second);
        // One missing page fails the whole label, and the textures retained so far stay in
        // m_pageTextures for the destructor.
        if (!texture) {
            debugLog("[CCLabelBMFont] - cannot load page \"%s\" of \"%s\"", page.second.c_str(), fntFile);
            return false;
        }
        texture->retain();
        m_pageTextures[page.first] = texture;
    }
    m_fntFile = file;
    m_width = width;
    m_alignment = alignment;
    m_imageOffset = imageOffset;
    m_text = text ? text : "";
    updateLabel();
    return true;
}

void CCLabelBMFont::setString(const char* text)
{
    const std::string value = text ? text : "";
    // The same text skips layout only when glyphs exist, so a label whose text has no drawable
    // glyph is laid out again on every call.
    if (value == m_text && !m_glyphs.empty()) return;
    m_text = value;
    updateLabel();
}

void CCLabelBMFont::setAlignment(CCTextAlignment alignment)
{
    // Like each setter below, this lays out again at once, even when the value has not changed.
    m_alignment = alignment;
    updateLabel();
}

void CCLabelBMFont::setWidth(float width)
{
    m_width = width;
    updateLabel();
}

void CCLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    m_lineBreakWithoutSpace = breakWithoutSpace;
    updateLabel();
}

void CCLabelBMFont::setTracking(int tracking)
{
    m_tracking = tracking;
    updateLabel();
}

CCTexture2D* CCLabelBMFont::pageTexture(int page) const
{
    auto it = m_pageTextures.find(page);
    return it == m_pageTextures.end() ? nullptr : it->second;
}

void CCLabelBMFont::updateLabel()
{
    m_glyphs.clear();
    // Without a configuration the label keeps no glyphs and its content size is left as it was.
    if (!m_configuration) return;
    const CCBMFontConfiguration& font = *m_configuration;
    const auto tracking = static_cast<float>(m_tracking);

    // Pen advance over a line: glyph advances, kerning, and tracking between glyphs.
    auto measure = [&](const std::vector<uint32_t>& line) {
        // Example: advances 10 and 12 with tracking 2 and kerning -1 give 10 + 2 - 1 + 12 = 23. A
        // code without a glyph adds nothing, and kerning is then taken between the glyphs on
        // either side of it.
        float pen = 0;
        bool first = true;
        uint32_t previous = 0;
        for (uint32_t code : line) {
            const auto* glyph = font.glyph(code);
            if (!glyph) continue;
            if (!first) pen += tracking + font.kerning(previous, code);
            pen += glyph->xAdvance;
            previous = code;
            first = false;
        }
        return pen;
    };

    // Break into lines at "\n", then by width.
    std::vector<std::vector<uint32_t>> lines(1);
    // A width of 0 or below, including kCCLabelAutomaticWidth, turns wrapping off.
    const bool wraps = m_width > 0;
    // Index of the current line's last space, or -1 while the line has none.
    int lastSpace = -1;
    for (uint32_t code : decodeUtf8(m_text)) {
        std::vector<uint32_t>& line = lines.back();
        if (code == '\n') {
            lines.emplace_back();
            lastSpace = -1;
            continue;
        }
        line.push_back(code);
        // A space never triggers a break itself; it only marks where the next break may go.
        if (code == ' ') {
            lastSpace = static_cast<int>(line.size()) - 1;
            continue;
        }
        // The check runs after each non-space character, so a line breaks as soon as it grows past
        // the width; a lone character wider than the label stays on its line.
        if (!wraps || line.size() < 2 || measure(line) <= m_width) continue;
        std::vector<uint32_t> rest;
        if (lastSpace >= 0) {
            // Example: width 20, advances of 6 and text "ab cd": adding 'c' gives "ab c" = 24 >
            // 20, so "c" moves to a new line and "ab" stays, and 'd' then joins it as "cd".
            rest.assign(line.begin() + lastSpace + 1, line.end());
            line.resize(static_cast<size_t>(lastSpace));
        } else if (m_lineBreakWithoutSpace) {
            rest.push_back(code);
            line.pop_back();
        } else {
            continue; // one word wider than the label stays whole
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(std::move(rest));
        // The moved part holds no space, since it starts after the last one.
        lastSpace = -1;
    }

    std::vector<float> widths;
    float contentWidth = 0;
    // An empty text still yields one empty line, so its content is 0 wide and one line high.
    for (const auto& line : lines) {
        widths.push_back(measure(line));
        contentWidth = std::max(contentWidth, widths.back());
    }
    const float lineHeight = font.lineHeight();
    const float contentHeight = lineHeight * static_cast<float>(lines.size());
    // Left alignment, and any other value, give 0, so those lines start at x = 0.
    const float alignFactor = m_alignment == kCCTextAlignmentCenter ? 0.5f : m_alignment == kCCTextAlignmentRight ? 1.0f : 0.0f;

    for (size_t index = 0; index < lines.size(); ++index) {
        const float shift = (contentWidth - widths[index]) * alignFactor;
        const float top = contentHeight - lineHeight * static_cast<float>(index);
        float pen = 0;
        bool first = true;
        uint32_t previous = 0;
        for (uint32_t code : lines[index]) {
            const auto* glyph = font.glyph(code);
            if (!glyph) continue;
            if (!first) pen += tracking + font.kerning(previous, code);
            PlacedGlyph placed;
            placed.code = code;
            placed.page = glyph->page;
            placed.line = static_cast<int>(index);
            placed.textureRect = glyph->rect;
            // imageOffset moves only where a glyph is read from on its page, not where it is
            // drawn.
            placed.textureRect.origin = placed.textureRect.origin + m_imageOffset;
            // The quad's lower-left y is the line top minus yOffset minus height: yOffset 3 and
            // height 14 on a line topped at 20 give y = 3.
            placed.quad = CCRect(shift + pen + glyph->xOffset, top - glyph->yOffset - glyph->rect.size.height,
                                 glyph->rect.size.width, glyph->rect.size.height);
            // Spaces and empty rectangles are not kept for drawing, but their advance still moves
            // the pen below.
            if (code != ' ' && glyph->rect.size.width > 0 && glyph->rect.size.height > 0) m_glyphs.push_back(placed);
            pen += glyph->xAdvance;
            previous = code;
            first = false;
        }
    }
    setContentSize(CCSize(contentWidth, contentHeight));
}

void CCLabelBMFont::draw()
{
    // Nothing is submitted for a label with no drawable glyph.
    if (m_glyphs.empty()) return;
    const float alpha = m_opacity / 255.0f;
    // With opacityModifyRGB the colour is premultiplied by opacity, as the default premultiplied
    // blend expects: opacity 0 gives black and 255 leaves the colour unchanged.
    const float factor = m_opacityModifyRGB ? alpha : 1.0f;
    ccVertexColor4B color;
    color.r = static_cast<uint8_t>(m_color.r * factor);
    color.g = static_cast<uint8_t>(m_color.g * factor);
    color.b = static_cast<uint8_t>(m_color.b * factor);
    color.a = m_opacity;

    // One submission per page, in page order: the renderer batches them.
    for (const auto& page : m_pageTextures) {
        CCTexture2D* texture = page.second;
        // Sizes below 1 are read as 1, so the divisions below never divide by zero.
        const auto texWidth = static_cast<float>(std::max(1u, texture->getPixelsWide()));
        const auto texHeight = static_cast<float>(std::max(1u, texture->getPixelsHigh()));
        std::vector<ccV3F_C4B_T2F_Quad> quads;
        for (const PlacedGlyph& glyph : m_glyphs) {
            // Every page scans all glyphs. Each glyph's page has a texture, because parse drops
            // glyphs on unnamed pages and initWithString loads every named one.
            if (glyph.page != page.first) continue;
            const CCRect& q = glyph.quad;
            const CCRect& t = glyph.textureRect;
            const float left = t.origin.x / texWidth;
            const float right = (t.origin.x + t.size.width) / texWidth;
            // Texture rectangles have their origin at the top-left, so the glyph's top row gives
            // the smaller v, which goes to the top vertices.
            const float top = t.origin.y / texHeight;
            const float bottom = (t.origin.y + t.size.height) / texHeight;
            ccV3F_C4B_T2F_Quad quad;
            quad.bl.vertices = {q.origin.x, q.origin.y, 0};
            quad.br.vertices = {q.origin.x + q.size.width, q.origin.y, 0};
            quad.tl.vertices = {q.origin.x, q.origin.y + q.size.height, 0};
            quad.tr.vertices = {q.origin.x + q.size.width, q.origin.y + q.size.height, 0};
            quad.bl.texCoords = {left, bottom};
            quad.br.texCoords = {right, bottom};
            quad.tl.texCoords = {left, top};
            quad.tr.texCoords = {right, top};
            quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
            quads.push_back(quad);
        }
        // A page with none of this label's glyphs submits nothing, and map order runs the
        // submissions by ascending page id.
        if (!quads.empty()) Renderer::current()->drawQuads(texture, nullptr, m_blendFunc, quads.data(), quads.size());
    }
}

} // namespace engine
