/*
 * Tests the shared sprite frame cache against plist atlases that the helpers below build as text
 * and write into the fixture's resource folder. It covers metadata formats 0 to 3 with their
 * differing field names, rotation, trim offsets and aliases. It also checks the texture loaded
 * from the atlas's own folder, logging with nothing added on missing or malformed input, skipping
 * of bad sizes, and replacement and removal by name. SetUp writes the 128 x 64 sheet that every
 * atlas names by default.
 */
#include <gtest/gtest.h>

#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using render_test::RenderFixture;

namespace {

// Builds a whole plist: the caller's frame entries inside the frames dict, then a metadata dict
// carrying the format integer and the texture file name.
std::string plist(const std::string& frames, int format, const std::string& texture = "sheet.png")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>" +
           frames + "</dict>\n<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string></dict>\n</dict></plist>\n";
}

// One frame: its name as the key, followed by a dict of its fields.
std::string entry(const std::string& name, const std::string& body)
{
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// Rects are written as "{{x,y},{w,h}}" and points and sizes as "{a,b}", all as plist strings.
std::string str(const std::string& key, const std::string& value)
{
    return "<key>" + key + "</key><string>" + value + "</string>";
}

class SpriteFrameCacheTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        // Written under atlases/ because an atlas's texture name is looked up in the atlas's own
        // folder.
        writeSolidPng("atlases/sheet.png", 128, 64, {255, 0, 0, 255});
    }
    CCSpriteFrameCache* cache() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }
};

struct Expected {
    CCRect rect;
    bool rotated;
    CCPoint offset;
    CCSize original;
};

// A null frame makes this helper return at the ASSERT, so its field checks are skipped; the
// caller's later checks still run.
void expectFrame(const CCSpriteFrame* frame, const Expected& e)
{
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), e.rect);
    EXPECT_EQ(frame->isRotated(), e.rotated);
    EXPECT_EQ(frame->getOffset(), e.offset);
    EXPECT_EQ(frame->getOriginalSize(), e.original);
}

TEST_F(SpriteFrameCacheTest, Format2RotatedAndTrimmedFrames)
{
    dir.write("atlases/a.plist",
              plist(entry("plain", str("frame", "{{0,0},{32,16}}") + str("offset", "{0,0}") +
                                       str("sourceSize", "{32,16}") + "<key>rotated</key><false/>") +
                        entry("turned", str("frame", "{{40,0},{20,30}}") + str("offset", "{0,0}") +
                                            str("sourceSize", "{20,30}") + "<key>rotated</key><true/>") +
                        entry("trimmed", str("frame", "{{0,20},{10,12}}") + str("offset", "{2,-3}") +
                                             str("sourceSize", "{24,20}") + "<key>rotated</key><false/>"),
                    2));
    // All three entries are added.
    cache()->addSpriteFramesWithFile("atlases/a.plist");
    EXPECT_EQ(cache()->count(), 3u);
    expectFrame(cache()->spriteFrameByName("plain"), {{0, 0, 32, 16}, false, {0, 0}, {32, 16}});
    expectFrame(cache()->spriteFrameByName("turned"), {{40, 0, 20, 30}, true, {0, 0}, {20, 30}});
    expectFrame(cache()->spriteFrameByName("trimmed"), {{0, 20, 10, 12}, false, {2, -3}, {24, 20}});
    // The texture comes from next to the atlas and is known without GL.
    CCTexture2D* texture = cache()->spriteFrameByName("plain")->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 128u);
    EXPECT_EQ(texture->getPixelsHigh(), 64u);
}

TEST_F(SpriteFrameCacheTest, Format0Format1AndFormat3)
{
    // Format 0 uses separate real keys. originalWidth is given as -14 and the frame is expected to
    // report 14, so the cache takes its absolute value.
    dir.write("atlases/f0.plist",
              plist(entry("zero", "<key>x</key><real>4</real><key>y</key><real>6</real><key>width</key><real>10</real>"
                                  "<key>height</key><real>8</real><key>offsetX</key><real>1</real>"
                                  "<key>offsetY</key><real>-1</real><key>originalWidth</key><real>-14</real>"
                                  "<key>originalHeight</key><real>12</real>"),
                    0));
    dir.write("atlases/f1.plist",
              plist(entry("one", str("frame", "{{1,2},{3,4}}") + str("offset", "{0.5,0}") + str("sourceSize", "{5,4}")),
                    1));
    // Format 3 names its fields spriteSize, textureRect, spriteOffset, spriteSourceSize and
    // textureRotated, and lists aliases. An alias must give back the very same frame pointer.
    dir.write("atlases/f3.plist",
              plist(entry("three", str("spriteSize", "{12,9}") + str("textureRect", "{{50,10},{12,9}}") +
                                       str("spriteOffset", "{-1,2}") + str("spriteSourceSize", "{16,13}") +
                                       "<key>textureRotated</key><true/><key>aliases</key><array>"
                                       "<string>three-alias</string></array>"),
                    3));
    cache()->addSpriteFramesWithFile("atlases/f0.plist");
    cache()->addSpriteFramesWithFile("atlases/f1.plist");
    cache()->addSpriteFramesWithFile("atlases/f3.plist");
    expectFrame(cache()->spriteFrameByName("zero"), {{4, 6, 10, 8}, false, {1, -1}, {14, 12}});
    expectFrame(cache()->spriteFrameByName("one"), {{1, 2, 3, 4}, false, {0.5f, 0}, {5, 4}});
    expectFrame(cache()->spriteFrameByName("three"), {{50, 10, 12, 9}, true, {-1, 2}, {16, 13}});
    EXPECT_EQ(cache()->spriteFrameByName("three-alias"), cache()->spriteFrameByName("three"));
}

TEST_F(SpriteFrameCacheTest, MissingThingsLogAndAddNothing)
{
    testing_support::LogCapture log;
    // A missing atlas is logged by its path.
    cache()->addSpriteFramesWithFile("atlases/none.plist");
    EXPECT_TRUE(log.contains("atlases/none.plist"));

    // The texture name is resolved next to the atlas, which is why the log is expected to name
    // "atlases/lost.png".
    dir.write("atlases/lost.plist", plist(entry("x", str("frame", "{{0,0},{1,1}}")), 2, "lost.png"));
    cache()->addSpriteFramesWithFile("atlases/lost.plist");
    EXPECT_TRUE(log.contains("atlases/lost.png"));

    // Truncated XML; only the absence of frames is checked for it, not a log line.
    dir.write("atlases/broken.plist", "<plist><dict><key>frames</key><dict>");
    cache()->addSpriteFramesWithFile("atlases/broken.plist");

    // A format outside 0 to 3 is logged with its number.
    dir.write("atlases/future.plist", plist(entry("x", str("frame", "{{0,0},{1,1}}")), 7));
    cache()->addSpriteFramesWithFile("atlases/future.plist");
    EXPECT_TRUE(log.contains("format 7"));

    // None of the four failures adds a frame, and an empty name finds nothing.
    EXPECT_EQ(cache()->count(), 0u);
    EXPECT_EQ(cache()->spriteFrameByName("x"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName(""), nullptr);
}

TEST_F(SpriteFrameCacheTest, NegativeOrNonNumericSizesAreSkipped)
{
    testing_support::LogCapture log;
    // A negative width and a non-numeric width are each skipped on their own, while the valid
    // entry in the same file is still added.
    dir.write("atlases/bad.plist",
              plist(entry("neg", str("frame", "{{0,0},{-4,4}}")) + entry("nan", str("frame", "{{0,0},{nan,4}}")) +
                        entry("ok", str("frame", "{{0,0},{4,4}}")),
                    1));
    cache()->addSpriteFramesWithFile("atlases/bad.plist");
    EXPECT_EQ(cache()->spriteFrameByName("neg"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("nan"), nullptr);
    // A frame without a source size is its own source.
    expectFrame(cache()->spriteFrameByName("ok"), {{0, 0, 4, 4}, false, {0, 0}, {4, 4}});
}

TEST_F(SpriteFrameCacheTest, ReaddingReplacesAndRemovalForgets)
{
    dir.write("atlases/a.plist", plist(entry("f", str("frame", "{{0,0},{8,8}}")), 1));
    // Both atlases use the name "f". Loading b after a makes the lookup return b's frame, at x =
    // 8.
    dir.write("atlases/b.plist", plist(entry("f", str("frame", "{{8,0},{8,8}}")), 1));
    cache()->addSpriteFramesWithFile("atlases/a.plist");
    cache()->addSpriteFramesWithFile("atlases/b.plist");
    EXPECT_EQ(cache()->spriteFrameByName("f")->getRect().origin.x, 8);
    // Removal by name leaves nothing behind for the next lookup.
    cache()->removeSpriteFrameByName("f");
    EXPECT_EQ(cache()->spriteFrameByName("f"), nullptr);
}

} // namespace
