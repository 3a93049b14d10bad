// Atlases and images named by a game that lead out of its folder through
// links, or are not regular files, are refused without waiting; a picture
// read again later (sent ahead while the splash shows, or after its upload) is
// walked from the game folder again, never read by a path made earlier.
#include <gtest/gtest.h>

#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "tests/engine/render/PngForms.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/SentToBackend.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using render_test::RenderFixture;

namespace {

class HostileResourcesTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        writeSolidPng("atlases/sheet.png", 16, 16, {255, 0, 0, 255});
        ASSERT_TRUE(render_test::writePng(outside.file("picture.png"), 4, 4,
                                          [](int, int) { return render_test::Rgba{0, 0, 255, 255}; }));
        outside.write("atlas.plist", "<plist><dict><key>frames</key><dict><key>x</key><dict><key>frame</key>"
                                     "<string>{{0,0},{4,4}}</string></dict></dict><key>metadata</key><dict>"
                                     "<key>format</key><integer>2</integer><key>textureFileName</key>"
                                     "<string>sheet.png</string></dict></dict></plist>");
        std::filesystem::create_directories(dir.file("images"));
        link(outside.file("picture.png"), "images/outside.png");
        link(outside.file("atlas.plist"), "atlases/outside.plist");
        link("/etc/passwd", "atlases/passwd.plist");
        ASSERT_EQ(::mkfifo(dir.file("images/pipe.png").c_str(), 0600), 0);
        ASSERT_EQ(::mkfifo(dir.file("atlases/pipe.plist").c_str(), 0600), 0);
    }
    void link(const std::string& target, const std::string& name)
    {
        ASSERT_EQ(::symlink(target.c_str(), dir.file(name).c_str()), 0) << name;
    }

    testing_support::TempDir outside;
};

TEST_F(HostileResourcesTest, ImagesOutsideOrNotRegularAreNotLoaded)
{
    for (const char* name : {"images/outside.png", "images/pipe.png"}) {
        testing_support::LogCapture log;
        EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage(name), nullptr) << name;
        EXPECT_TRUE(log.contains(std::string("cannot load image \"") + name + "\"")) << name;
    }
}

TEST_F(HostileResourcesTest, AtlasesOutsideOrNotRegularAddNoFrames)
{
    for (const char* name : {"atlases/outside.plist", "atlases/passwd.plist", "atlases/pipe.plist"}) {
        testing_support::LogCapture log;
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(name);
        EXPECT_TRUE(log.contains(std::string("cannot read atlas \"") + name + "\"")) << name;
    }
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->count(), 0u);
}

// A sheet of about 200 bytes whose header declares far more pixels than its
// data holds: on its way to the backend nothing of the declared size is made,
// nothing is sent in its place (no blank picture), and the sheet is dropped:
// its frames are absent, as for a missing sheet, after one log line, and
// nothing tries to decode it again.
TEST_F(HostileResourcesTest, ASheetWhoseHeaderLiesIsDroppedWithoutItsDeclaredSizeBeingMade)
{
    for (unsigned int side : {16384u, 8192u}) {
        SCOPED_TRACE(side);
        const std::string png = render_test::lyingPng(side, side);
        ASSERT_LT(png.size(), 300u);
        dir.write("atlases/lying.png", png);
        dir.write("atlases/lying.plist", "<plist><dict><key>frames</key><dict><key>x</key><dict><key>frame</key>"
                                         "<string>{{0,0},{4,4}}</string></dict></dict><key>metadata</key><dict>"
                                         "<key>format</key><integer>2</integer><key>textureFileName</key>"
                                         "<string>lying.png</string></dict></dict></plist>");
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("atlases/lying.plist");
        CCTexture2D* sheet = CCTextureCache::sharedTextureCache()->textureForKey("atlases/lying.png");
        ASSERT_NE(sheet, nullptr) << "its header alone is read at load";
        testing_support::LogCapture log;
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::vector<uint8_t> sent;
            EXPECT_LT(render_test::sentLikeABackend(*sheet, sent), size_t(4) << 20) << "attempt " << attempt;
            EXPECT_TRUE(sent.empty()) << "attempt " << attempt;
        }
        EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("x"), nullptr);
        EXPECT_EQ(log.count("lying.png"), 1) << "logged once";
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
    }
}

// The game in a folder of its own, beside an outside folder with pictures
// of the same names in another colour.
class SwappedSheetTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        for (const char* folder : {"game", "outside"}) {
            const bool game = folder == std::string("game");
            writeSolidPng(std::string(folder) + "/atlases/sheet.png", 16, 16,
                          game ? render_test::Rgba{255, 0, 0, 255} : render_test::Rgba{0, 0, 255, 255});
            writeSolidPng(std::string(folder) + "/fonts/page.png", 8, 8,
                          game ? render_test::Rgba{255, 0, 0, 255} : render_test::Rgba{0, 0, 255, 255});
            dir.write(std::string(folder) + "/atlases/sheet.plist",
                      "<plist><dict><key>frames</key><dict><key>x</key><dict><key>frame</key>"
                      "<string>{{0,0},{4,4}}</string></dict></dict><key>metadata</key><dict>"
                      "<key>format</key><integer>2</integer><key>textureFileName</key>"
                      "<string>sheet.png</string></dict></dict></plist>");
        }
        CCFileUtils::sharedFileUtils()->setResourceRoot(dir.file("game"));
    }
    // Loads as the splash does (the atlas's sheet is checked and waits for
    // its upload; a font's page is decoded now and let go once it is on the
    // GPU), runs `swap`, then sends both pictures as a backend does: the
    // pixels it would have sent.
    std::vector<uint8_t> sentAfter(const std::function<void()>& swap)
    {
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("atlases/sheet.plist");
        EXPECT_NE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("x"), nullptr);
        CCTexture2D* page = CCTextureCache::sharedTextureCache()->addImage("fonts/page.png");
        EXPECT_NE(page, nullptr);
        if (page) page->pixelsUploaded();
        swap();
        std::vector<uint8_t> sent;
        for (const char* name : {"atlases/sheet.png", "fonts/page.png"}) {
            CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(name);
            std::vector<uint8_t> pixels;
            if (texture) render_test::sentLikeABackend(*texture, pixels);
            sent.insert(sent.end(), pixels.begin(), pixels.end());
        }
        return sent;
    }
    // Whether a pixel of this colour is among `sent`.
    static bool holds(const std::vector<uint8_t>& sent, uint8_t r, uint8_t g, uint8_t b)
    {
        for (size_t i = 0; i + 3 < sent.size(); i += 4)
            if (sent[i] == r && sent[i + 1] == g && sent[i + 2] == b && sent[i + 3] == 255) return true;
        return false;
    }
    void swapForLink(const std::string& name, const std::string& target)
    {
        ASSERT_EQ(::unlink(dir.file("game/" + name).c_str()), 0);
        ASSERT_EQ(::symlink(target.c_str(), dir.file("game/" + name).c_str()), 0);
    }
};

} // namespace

TEST_F(SwappedSheetTest, ASheetSwappedForALinkOutsideAfterLoadingIsRefusedAndNeverSent)
{
    testing_support::LogCapture log;
    const std::vector<uint8_t> sent = sentAfter([this] {
        swapForLink("atlases/sheet.png", dir.file("outside/atlases/sheet.png"));
        swapForLink("fonts/page.png", "../../outside/fonts/page.png");
    });
    EXPECT_FALSE(holds(sent, 0, 0, 255)) << "a picture from outside the game folder was sent";
    EXPECT_FALSE(holds(sent, 255, 0, 0));
    EXPECT_TRUE(log.contains("[CCFileUtils] \"atlases/sheet.png\" leads outside the game folder"));
    EXPECT_TRUE(log.contains("[CCFileUtils] \"fonts/page.png\" leads outside the game folder"));
}

TEST_F(SwappedSheetTest, AfterTheGameFolderMovedItsPicturesAreReadWhereItWent)
{
    const std::vector<uint8_t> sent = sentAfter([this] {
        ASSERT_EQ(::rename(dir.file("game").c_str(), dir.file("moved").c_str()), 0);
        ASSERT_EQ(::symlink(dir.file("outside").c_str(), dir.file("game").c_str()), 0);
    });
    EXPECT_FALSE(holds(sent, 0, 0, 255)) << "a picture from outside the game folder was sent";
    EXPECT_TRUE(holds(sent, 255, 0, 0));
}
