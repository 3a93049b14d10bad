// A picture decoded on use goes to the GPU ahead of its first draw a part a
// call (whole rows within a budget of pixels), in a real GL context: once
// complete, its first draw reads and uploads nothing (its file may even be
// gone); begun and not finished, the draw finishes it; either way the
// window shows the whole picture, from one GL storage of its size. The same
// for pictures PictureUploads sends, decoded on its worker: made ahead, or
// finished by the first draw while the worker decodes.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/PictureUploads.h"
#include "engine/render/Renderer.h"
#include "engine/render/StorageRecord.h"
#include "engine/scene/CCSprite.h"
#include "tests/engine/render/PngForms.h"
#include "tests/engine/render/RenderTestImages.h"
#include "tests/support/TempDir.h"
#include "tests/window/DrawnFrame.h"
#include "tests/window/GoldenWindowTest.h"

using namespace engine;
using render_test::Rgba;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 40;
constexpr size_t kEightRows = 8 * kWidth;

Rgba pixelAt(int x, int y)
{
    return {uint8_t(x * 4), uint8_t(y * 6), uint8_t(255 - x * 2), 255};
}

class RenderUploadAhead : public GoldenWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openWindow("upload ahead", kWidth, kHeight, dir.path()));
        ASSERT_TRUE(render_test::writePng(dir.file("sheet.png"), kWidth, kHeight, pixelAt));
        Renderer::current()->storageRecord().clear();
    }

    // The GL storage calls made for `texture` since the test began: their sizes.
    static std::vector<std::pair<unsigned int, unsigned int>> storageOf(const CCTexture2D* texture)
    {
        std::vector<std::pair<unsigned int, unsigned int>> sizes;
        for (const StorageRecord::Entry& entry : Renderer::current()->storageRecord().entries())
            if (entry.texture == texture) sizes.emplace_back(entry.width, entry.height);
        return sizes;
    }

    // The window showing the texture pixel for pixel.
    std::vector<uint8_t> drawn(CCTexture2D* texture)
    {
        CCSprite* sprite = CCSprite::createWithTexture(texture);
        sprite->setPosition(CCPoint(kWidth / 2.0f, kHeight / 2.0f));
        return drawn_frame::draw(view, sprite, kWidth, kHeight);
    }

    static std::vector<uint8_t> picture()
    {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgba p = pixelAt(x, y);
                rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
            }
        return rgba;
    }

    testing_support::TempDir dir;
};

} // namespace

TEST_F(RenderUploadAhead, ACompleteCopyIsAllTheFirstDrawUses)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse("sheet.png");
    ASSERT_NE(texture, nullptr);
    std::vector<bool> complete;
    for (int call = 0; call < 10 && (complete.empty() || !complete.back()); ++call) {
        size_t budget = kEightRows;
        complete.push_back(Renderer::current()->uploadAhead(texture, budget));
        EXPECT_EQ(budget, 0u) << "call " << call << " sends eight rows";
    }
    EXPECT_EQ(complete, (std::vector<bool>{false, false, false, false, true}));
    const BackendResource* copy = texture->backendResource();
    ASSERT_NE(copy, nullptr);

    size_t budget = kEightRows;
    EXPECT_TRUE(Renderer::current()->uploadAhead(texture, budget));
    EXPECT_EQ(budget, kEightRows) << "a complete copy takes nothing more";
    ASSERT_EQ(std::remove(dir.file("sheet.png").c_str()), 0);
    EXPECT_EQ(drawn(texture), picture()) << "drawn from the copy made ahead, not from the file";
    EXPECT_EQ(texture->backendResource(), copy);
    EXPECT_EQ(storageOf(texture), (std::vector<std::pair<unsigned int, unsigned int>>{{kWidth, kHeight}}));
}

TEST_F(RenderUploadAhead, ACopyBegunAndNotFinishedIsFinishedByTheFirstDraw)
{
    struct Case {
        const char* name;
        size_t budget; // pixels a call
        int calls;
        size_t rowsSent;
    };
    for (const Case& c : {Case{"nothing ahead", kEightRows, 0, 0}, Case{"sixteen rows ahead", kEightRows, 2, 16},
                          Case{"less than a row: one row", 5, 1, 1}}) {
        SCOPED_TRACE(c.name);
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse("sheet.png");
        ASSERT_NE(texture, nullptr);
        size_t sent = 0;
        for (int call = 0; call < c.calls; ++call) {
            size_t budget = c.budget;
            EXPECT_FALSE(Renderer::current()->uploadAhead(texture, budget));
            sent += c.budget - budget;
        }
        EXPECT_EQ(sent, std::min(c.budget * c.calls, c.rowsSent * kWidth));
        EXPECT_EQ(drawn(texture), picture());
        size_t budget = kEightRows;
        EXPECT_TRUE(Renderer::current()->uploadAhead(texture, budget)) << "the draw left it complete";
        EXPECT_EQ(budget, kEightRows);
        EXPECT_EQ(storageOf(texture), (std::vector<std::pair<unsigned int, unsigned int>>{{kWidth, kHeight}}));
    }
}

// A sheet whose header declares 8192 x 8192 pixels over 64 x 64 of data goes
// up as far as its first rows: no storage of its declared size is made and
// nothing (no blank picture) is sent in its place. It is dropped: it keeps no
// copy, a sprite of it draws nothing, and its frames are absent.
TEST_F(RenderUploadAhead, ASheetWhoseHeaderLiesIsDroppedAtItsFirstRows)
{
    dir.write("lying.png", render_test::lyingPng(8192, 8192));
    dir.write("lying.plist", "<plist><dict><key>frames</key><dict><key>x</key><dict><key>frame</key>"
                             "<string>{{0,0},{64,40}}</string></dict></dict><key>metadata</key><dict>"
                             "<key>format</key><integer>2</integer><key>textureFileName</key>"
                             "<string>lying.png</string></dict></dict></plist>");
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("lying.plist");
    CCTexture2D* sheet = CCTextureCache::sharedTextureCache()->textureForKey("lying.png");
    ASSERT_NE(sheet, nullptr);
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("x");
    ASSERT_NE(frame, nullptr) << "its frames stand until it is found undecodable";
    CCSprite* sprite = CCSprite::createWithSpriteFrame(frame);
    sprite->retain();

    size_t budget = kEightRows;
    EXPECT_TRUE(Renderer::current()->uploadAhead(sheet, budget)) << "nothing more to do with it";
    EXPECT_EQ(sheet->backendResource(), nullptr) << "no GL copy kept";
    EXPECT_TRUE(storageOf(sheet).empty()) << "no GL storage made";
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("x"), nullptr);

    sprite->setPosition(CCPoint(kWidth / 2.0f, kHeight / 2.0f));
    const std::vector<uint8_t> shown = drawn_frame::draw(view, sprite, kWidth, kHeight, {0.0f, 1.0f, 0.0f});
    sprite->release();
    ASSERT_EQ(shown.size(), size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < shown.size(); i += 4)
        ASSERT_EQ(std::vector<uint8_t>(shown.begin() + i, shown.begin() + i + 3), (std::vector<uint8_t>{0, 255, 0}))
            << "pixel " << i / 4 << ": the sprite drew something";
    EXPECT_EQ(sheet->backendResource(), nullptr);
    EXPECT_TRUE(storageOf(sheet).empty());
}

// Pictures PictureUploads sends: each gets one GL storage of its size and
// shows whole, sent ahead by the worker or finished by its first draw while
// the worker decodes it.
TEST_F(RenderUploadAhead, APictureSentFromTheWorkerShowsWholeFromOneStorage)
{
    ASSERT_TRUE(render_test::writePng(dir.file("other.png"), kWidth, kHeight, pixelAt));
    CCTexture2D* ahead = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse("sheet.png");
    ASSERT_NE(ahead, nullptr);
    PictureUploads& uploads = PictureUploads::shared();
    uploads.putFirst({ahead});
    for (int frame = 0; frame < 2000 && !uploads.complete(ahead); ++frame) {
        uploads.pump(Clock::seconds() + 0.005);
        ::usleep(1000);
    }
    ASSERT_TRUE(uploads.complete(ahead));
    EXPECT_TRUE(Renderer::current()->hasCopy(ahead));
    // Another one is handed over now and drawn at once, while the worker decodes it.
    CCTexture2D* drawnFirst = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse("other.png");
    ASSERT_NE(drawnFirst, nullptr);
    CCTextureCache::sharedTextureCache()->sendPicturesAhead();
    EXPECT_TRUE(uploads.sends(drawnFirst));
    EXPECT_EQ(drawn(ahead), picture());
    EXPECT_EQ(drawn(drawnFirst), picture()) << "finished by its draw";
    EXPECT_TRUE(uploads.allComplete());
    using Sizes = std::vector<std::pair<unsigned int, unsigned int>>;
    EXPECT_EQ(storageOf(ahead), (Sizes{{kWidth, kHeight}}));
    EXPECT_EQ(storageOf(drawnFirst), (Sizes{{kWidth, kHeight}}));
}
