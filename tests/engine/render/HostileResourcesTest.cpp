// Atlases and images named by a game that lead out of its folder through
// links, or are not regular files, are refused without waiting.
#include <gtest/gtest.h>

#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "tests/engine/render/PngForms.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/SentToBackend.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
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

} // namespace
