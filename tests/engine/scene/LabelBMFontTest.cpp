/*
 * Checks bitmap-font text end to end, using FontTest's label() helper and its font folder. It
 * covers the parsed configuration (line height, base, pages, glyph rects, advances, kerning, one
 * object per path), then CCLabelBMFont layout under tracking, alignment, wrapping width and UTF-8
 * input, then failed loads and the draw batch. All layout numbers follow from the test font: A has
 * advance 12, x offset 1, y offset 2 and a 10 x 20 rect. B has advance 10, x offset 0 and an 8 x
 * 20 rect. Kerning from A to B is -2, and the line height is 30.
 */
#include "FontFixture.h"

#include "engine/render/headless/HeadlessRenderer.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using label_test::FontTest;

namespace {

// Left edge of each laid-out glyph quad in glyphs() order, so a whole line's positions compare as
// one vector.
std::vector<float> lefts(const CCLabelBMFont* label)
{
    std::vector<float> xs;
    for (const auto& glyph : label->glyphs()) xs.push_back(glyph.quad.origin.x);
    return xs;
}

} // namespace

TEST_F(FontTest, ParsesLineHeightPagesGlyphsAndKerning)
{
    auto config = CCBMFontConfiguration::configurationForFile("fonts/test.fnt");
    ASSERT_TRUE(config);
    EXPECT_FLOAT_EQ(30, config->lineHeight());
    EXPECT_FLOAT_EQ(24, config->base());
    EXPECT_EQ("page one.png", config->pages().at(0));
    EXPECT_EQ(4u, config->glyphCount());
    const auto* a = config->glyph('A');
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(CCRect(0, 0, 10, 20), a->rect);
    EXPECT_FLOAT_EQ(12, a->xAdvance);
    EXPECT_FLOAT_EQ(-2, config->kerning('A', 'B'));
    EXPECT_FLOAT_EQ(0, config->kerning('B', 'A'));
    // The same path gives back the same configuration pointer.
    EXPECT_EQ(config, CCBMFontConfiguration::configurationForFile("fonts/test.fnt")); // cached
}

TEST_F(FontTest, LaysOutOneLineWithOffsetsAdvancesAndKerning)
{
    CCLabelBMFont* text = label("AB");
    ASSERT_NE(nullptr, text);
    // A: pen 0, x offset 1; B: pen 12 - 2 (kerning). Width 12 - 2 + 10, height one line.
    EXPECT_EQ(CCSize(20, 30), text->getContentSize());
    ASSERT_EQ(2u, text->glyphs().size());
    EXPECT_EQ(CCRect(1, 8, 10, 20), text->glyphs()[0].quad); // top 30 - y offset 2 - height 20
    // B starts at pen 10 (A's advance 12 plus kerning -2) with no x offset; its texture rect
    // starts at x 10 of the page, right of A's 10-wide rect.
    EXPECT_EQ(CCRect(10, 8, 8, 20), text->glyphs()[1].quad);
    EXPECT_EQ(CCRect(10, 0, 8, 20), text->glyphs()[1].textureRect);
}

struct TrackingCase {
    int tracking;
    float width;
    std::vector<float> lefts;
};

class TrackingTest : public FontTest, public ::testing::WithParamInterface<TrackingCase> {};

TEST_P(TrackingTest, AddsSpaceBetweenCharactersOnly)
{
    CCLabelBMFont* text = label("ABA");
    text->setTracking(GetParam().tracking);
    EXPECT_EQ(GetParam().tracking, text->getTracking());
    // Tracking goes between characters only. With t 5 the pens are 0, 15 and 30, so the lefts are
    // 1, 15 and 31 and the width is 30 + 12 = 42.
    EXPECT_FLOAT_EQ(GetParam().width, text->getContentSize().width);
    EXPECT_EQ(GetParam().lefts, lefts(text));
}

// Pens: A 0, B 12 - 2 + t, A 20 + 2t; width 32 + 2t.
INSTANTIATE_TEST_SUITE_P(Tracking, TrackingTest,
                         ::testing::Values(TrackingCase{0, 32, {1, 10, 21}}, TrackingCase{5, 42, {1, 15, 31}},
                                           TrackingCase{-3, 26, {1, 7, 15}}));

struct AlignmentCase {
    CCTextAlignment alignment;
    float secondLineLeft; // "A" under "AB": widths 20 and 12
};

class AlignmentTest : public FontTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(AlignmentTest, ShortLinesAlignWithinTheLongest)
{
    CCLabelBMFont* text = label("AB\nA");
    text->setAlignment(GetParam().alignment);
    // Width is the widest line and height is two line heights, whatever the alignment.
    EXPECT_EQ(CCSize(20, 60), text->getContentSize());
    ASSERT_EQ(3u, text->glyphs().size());
    EXPECT_EQ(1, text->glyphs()[2].line);
    // Centre puts the 12-wide line at (20 - 12) / 2 = 4, and A's x offset 1 makes 5; right puts it
    // at 8, so 9.
    EXPECT_FLOAT_EQ(GetParam().secondLineLeft, text->glyphs()[2].quad.origin.x);
    EXPECT_FLOAT_EQ(8, text->glyphs()[2].quad.origin.y);  // second line: top 30
    EXPECT_FLOAT_EQ(38, text->glyphs()[0].quad.origin.y); // first line: top 60
}

INSTANTIATE_TEST_SUITE_P(Alignment, AlignmentTest,
                         ::testing::Values(AlignmentCase{kCCTextAlignmentLeft, 1}, AlignmentCase{kCCTextAlignmentCenter, 5},
                                           AlignmentCase{kCCTextAlignmentRight, 9}));

TEST_F(FontTest, AWidthWrapsBetweenWords)
{
    CCLabelBMFont* text = label("AB AB A");
    text->setWidth(25);
    // "AB" is 20 wide; "AB AB" would be 46: every word gets a line.
    EXPECT_EQ(CCSize(20, 90), text->getContentSize());
    std::vector<int> lines;
    for (const auto& glyph : text->glyphs()) lines.push_back(glyph.line);
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1, 2}), lines);
    EXPECT_FLOAT_EQ(1, text->glyphs()[2].quad.origin.x); // a wrapped line starts at the left again

    text->setWidth(kCCLabelAutomaticWidth);
    // Back at automatic width the text fits one line again.
    EXPECT_FLOAT_EQ(30, text->getContentSize().height);
}

TEST_F(FontTest, AWordWiderThanTheWidthBreaksOnlyWhenAllowed)
{
    CCLabelBMFont* text = label("ABAB");
    text->setWidth(25);
    EXPECT_FLOAT_EQ(30, text->getContentSize().height); // kept whole
    text->setLineBreakWithoutSpace(true);
    // With breaks inside words allowed, ABAB splits into two lines of 30.
    EXPECT_FLOAT_EQ(60, text->getContentSize().height);
}

TEST_F(FontTest, Utf8TextAndUnknownCharactersAndEmptyText)
{
    CCLabelBMFont* text = label("A\xC3\xA9?B");
    ASSERT_EQ(3u, text->glyphs().size()); // "?" has no glyph: skipped, no advance
    // The two bytes yield one glyph, code 233, placed at A's advance 12 with no x offset.
    EXPECT_EQ(233u, text->glyphs()[1].code);
    EXPECT_FLOAT_EQ(12, text->glyphs()[1].quad.origin.x);
    text->setString("");
    EXPECT_TRUE(text->glyphs().empty());
    // Empty text keeps one line of height and zero width.
    EXPECT_EQ(CCSize(0, 30), text->getContentSize());
    text->setString("A\xC3"); // cut short: the lone byte has no glyph
    EXPECT_EQ(1u, text->glyphs().size());
}

TEST_F(FontTest, UnreadableFontsAndPagesGiveNoLabel)
{
    testing_support::LogCapture log;
    // A missing font file gives null and logs its path.
    EXPECT_EQ(nullptr, CCLabelBMFont::create("0", "fonts/missing.fnt"));
    EXPECT_TRUE(log.contains("fonts/missing.fnt"));

    m_dir.write("fonts/garbage.fnt", "this is not a font\n\x01\x02");
    EXPECT_EQ(nullptr, CCLabelBMFont::create("0", "fonts/garbage.fnt"));

    m_dir.write("fonts/nopage.fnt", "common lineHeight=30\npage id=0 file=\"gone.png\"\n");
    EXPECT_EQ(nullptr, CCLabelBMFont::create("0", "fonts/nopage.fnt"));
    // A page image that fails to load also fails creation, and the log names the page file.
    EXPECT_TRUE(log.contains("gone.png"));

    m_dir.write("fonts/escape.fnt", "common lineHeight=30\npage id=0 file=\"../../../etc/passwd\"\n");
    // A page path that steps out of the font folder with .. gives no label either.
    EXPECT_EQ(nullptr, CCLabelBMFont::create("0", "fonts/escape.fnt"));
}

TEST_F(FontTest, DrawsOneBatchOfPremultipliedGlyphQuadsPerPage)
{
    HeadlessRenderer renderer;
    renderer.setRecordVertices(true);
    // The headless renderer is current only for this draw and is cleared afterwards, so later
    // tests never draw into it.
    Renderer::setCurrent(&renderer);
    CCLabelBMFont* text = label("AB A");
    text->setColor(ccc3(200, 100, 0));
    text->setOpacity(128);
    text->draw();
    renderer.flush();
    Renderer::setCurrent(nullptr);

    // All three glyphs use page 0, so one call carries them all.
    ASSERT_EQ(1u, renderer.calls().size());
    const auto& call = renderer.calls()[0];
    EXPECT_EQ(text->pageTexture(0), call.texture);
    ASSERT_EQ(3u * 4u, call.vertices.size()); // the space draws nothing
    // Colour is multiplied by opacity: 200 * 128 / 255 is about 100.4, giving 100, and 100 gives
    // 50; alpha stays 128.
    const ccVertexColor4B& c = call.vertices[0].colors;
    EXPECT_EQ(100, c.r); // 200 * 128 / 255
    EXPECT_EQ(50, c.g);
    EXPECT_EQ(0, c.b);
    EXPECT_EQ(128, c.a);
}
