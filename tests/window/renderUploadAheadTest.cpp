// A picture decoded on use goes to the GPU ahead of its first draw a part a
// call (whole rows within a budget of pixels), in a real GL context: once
// complete, its first draw reads and uploads nothing (its file may even be
// gone); begun and not finished, the draw finishes it; either way the
// window shows the whole picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/CCSprite.h"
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
    }
}
