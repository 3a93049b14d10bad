// The bundled demo loaded by its splash, frame by frame, as the player loads
// it, on the engine's manual clock: a renderer keeps, as the GL backend does,
// which textures have their copy (made ahead a part at a time, or whole when
// first drawn), and each copy takes time on the clock, as decoding does. The
// pictures the first screen draws go up within a budget of time a frame, so
// the first screen comes a few frames after the loading, not after a fixed
// count of pixels a frame; its frames then decode and upload nothing for
// their draws, and the pictures it does not draw go up after it a small part
// of a frame at a time.
#include "desktop/QZPAppDelegate.h"
#include "engine/platform/Clock.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPObjectAsset.h"
#include "tests/desktop/DemoLoadingTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// What decoding and sending a pixel costs: about 15 ns, a power of two so that sums stay exact.
constexpr double kSecondsPerPixel = 1.0 / (1 << 26);
constexpr double kFrame = 1.0 / 60;

class CopyKeeper : public engine::HeadlessRenderer {
public:
    bool uploadAhead(engine::CCTexture2D* texture, size_t& budget) override
    {
        if (!texture) return true;
        Copy& copy = m_copies[texture];
        if (copy.rows == texture->getPixelsHigh()) return true;
        const size_t width = texture->getPixelsWide();
        const auto rows = static_cast<unsigned int>(
            std::min<size_t>(std::max<size_t>(1, budget / width), texture->getPixelsHigh() - copy.rows));
        copy.rows += rows;
        budget -= std::min(budget, rows * width);
        engine::Clock::advance(static_cast<double>(rows * width) * kSecondsPerPixel);
        return copy.rows == texture->getPixelsHigh();
    }

    unsigned int textureName(engine::CCTexture2D* texture) override
    {
        if (texture && m_copies[texture].rows != texture->getPixelsHigh()) {
            const size_t left = static_cast<size_t>(texture->getPixelsHigh() - m_copies[texture].rows) *
                                texture->getPixelsWide();
            m_copies[texture].rows = texture->getPixelsHigh();
            engine::Clock::advance(static_cast<double>(left) * kSecondsPerPixel);
            if (m_shown) madeByDraws.push_back(texture->path());
        }
        return 0;
    }

    bool complete(engine::CCTexture2D* texture) { return m_copies[texture].rows == texture->getPixelsHigh(); }
    // From now on a copy a draw has to make is counted.
    void firstScreenShown() { m_shown = true; }

    std::vector<std::string> madeByDraws; // the textures' paths ("" for pictures made in memory)
    std::set<std::string> drawnFiles;

protected:
    void drawBatch(const BatchKey& key, const engine::ccV3F_C4B_T2F* vertices, size_t quadCount) override
    {
        if (key.texture) {
            if (!key.texture->path().empty()) drawnFiles.insert(key.texture->path());
            textureName(key.texture);
        }
        HeadlessRenderer::drawBatch(key, vertices, quadCount);
    }

private:
    struct Copy {
        unsigned int rows = 0;
    };

    std::map<const engine::CCTexture2D*, Copy> m_copies;
    bool m_shown = false;
};

class FirstScreenUpload : public DemoLoadingTest {
protected:
    void SetUp() override
    {
        DemoLoadingTest::SetUp();
        engine::Clock::useManualTime(100);
        loadWith(renderer, application);
    }
    void TearDown() override
    {
        DemoLoadingTest::TearDown();
        engine::Clock::useSystemTime();
    }

    // One frame; the seconds the clock moved in it (the copies' time).
    double frame()
    {
        const double start = engine::Clock::seconds();
        engine::CCDirector::sharedDirector()->stepFrame(1.0f / 60);
        return engine::Clock::seconds() - start;
    }

    // The keys of the project's atlas sheets in the texture cache.
    static std::vector<std::string> sheetKeys()
    {
        std::vector<std::string> keys;
        for (QZModel* atlas : QZModelController::sharedInstance()->modelsOfClass("QZModelAtlas"))
            keys.push_back("data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".png");
        return keys;
    }

    // The pixels of every atlas sheet the cache holds.
    static size_t sheetPixels()
    {
        size_t pixels = 0;
        for (const std::string& key : sheetKeys())
            if (engine::CCTexture2D* sheet = engine::CCTextureCache::sharedTextureCache()->textureForKey(key))
                pixels += static_cast<size_t>(sheet->getPixelsWide()) * sheet->getPixelsHigh();
        return pixels;
    }

    CopyKeeper renderer;
    QZPAppDelegate application;
};

} // namespace

TEST_F(FirstScreenUpload, TheFirstScreenComesWithinItsPicturesTimeAndItsFramesWaitForNoPicture)
{
    QZModelController::sharedInstance()->clean();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->runWithScene(QZPScreenNavigator::shared()->currentScene());
    QZModelController* store = QZModelController::sharedInstance();
    bool reading = false;
    int framesAfterLoading = -1; // -1 while files are still read
    double longestLoadingFrame = 0;
    for (int f = 0; f < 5000 && application.loadingState() == LoadingSequence::State::Loading; ++f) {
        const double seconds = frame();
        longestLoadingFrame = std::max(longestLoadingFrame, seconds);
        // The store's refresh is off while files are read, on again once the last one is in.
        if (!store->autoRefresh()) reading = true;
        else if (reading && framesAfterLoading < 0) framesAfterLoading = 0;
        else if (framesAfterLoading >= 0) ++framesAfterLoading;
    }
    ASSERT_EQ(application.loadingState(), LoadingSequence::State::Opened);
    ASSERT_GE(framesAfterLoading, 0) << "the end of loading was never seen";
    const size_t pixels = sheetPixels();
    ASSERT_GT(pixels, size_t(1) << 20) << "the demo's atlas sheets";

    // A loading frame spends at most about a frame on pictures...
    EXPECT_LE(longestLoadingFrame, kFrame) << "a loading frame decoded and uploaded more than a frame's time";
    // ... and most of one while they wait: all the sheets would take this many frames at half a frame each.
    const int bound = 2 + static_cast<int>(std::ceil(static_cast<double>(pixels) * kSecondsPerPixel / (kFrame / 2)));
    EXPECT_LE(framesAfterLoading, bound) << "frames from the end of loading to the first screen";

    renderer.firstScreenShown();
    double longestLaterFrame = 0;
    for (int f = 0; f < 600; ++f) longestLaterFrame = std::max(longestLaterFrame, frame());

    EXPECT_EQ(QZPScreenNavigator::shared()->currentUiKey(), "QZPScreenMainMenu");
    EXPECT_TRUE(std::any_of(renderer.drawnFiles.begin(), renderer.drawnFiles.end(), [](const std::string& path) {
        return path.rfind("data/atlases/", 0) == 0; // the sheets are named below the game folder
    })) << "the menu drew no atlas sheet";
    EXPECT_EQ(renderer.madeByDraws, std::vector<std::string>{}) << "a draw of the first screen waited for a picture";
    EXPECT_LE(longestLaterFrame, kFrame / 4) << "the pictures left went up in more than a small part of a frame";
    ASSERT_FALSE(sheetKeys().empty());
    for (const std::string& key : sheetKeys()) {
        engine::CCTexture2D* sheet = engine::CCTextureCache::sharedTextureCache()->textureForKey(key);
        ASSERT_NE(sheet, nullptr) << key;
        EXPECT_TRUE(renderer.complete(sheet)) << key << " never went up";
    }
}
