#pragma once
// The bundled demo (or a copy of it) loaded by its splash frame by frame as
// the player loads it, through the application delegate's loading step, with
// a renderer of the test's own; the picture and frame caches start and end
// empty.
#include "desktop/QZPAppDelegate.h"
#include "engine/platform/CCScheduler.h"
#include "engine/platform/Clock.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/PictureUploads.h"
#include "engine/render/Renderer.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "model/framework/QZModelController.h"
#include "screens/ScenePresenter.h"
#include "screens/ui/QZPScreenUi.h"
#include "tests/engine/render/RenderTestImages.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

class DemoLoadingTest : public DemoGameTest {
protected:
    // From the test's SetUp, after DemoGameTest::SetUp: `application` loads,
    // and everything draws with `renderer`.
    void loadWith(engine::Renderer& renderer, QZPAppDelegate& application)
    {
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::Renderer::setCurrent(&renderer);
        QZPScreenUi::setLoadingStep([&application] { application.loadGameData(); });
    }
    void TearDown() override
    {
        QZPScreenUi::setLoadingStep(nullptr);
        DemoGameTest::TearDown();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::Renderer::setCurrent(nullptr);
    }
};

// The same with a renderer that makes the pictures' copies as the GL
// backend does (storage with a picture's first good band, then its rows),
// keeps a record of every storage and rows call, and takes time on the
// engine's manual clock for each: a storage a little, a pixel sent more. The
// pictures are decoded synchronously, so the bands come in a fixed order.
namespace demo_loading {

// What sending a pixel costs: about 15 ns; storage a quarter of that.
// Powers of two, so that sums stay exact.
constexpr double kSecondsPerPixel = 1.0 / (1 << 26);
constexpr double kStorageSecondsPerPixel = 1.0 / (1 << 28);
constexpr double kFrame = 1.0 / 60;

class TimedCopies : public engine::HeadlessRenderer {
public:
    TimedCopies() { setMakesCopies(true); }

    void makeStorage(engine::CCTexture2D* texture) override
    {
        HeadlessRenderer::makeStorage(texture);
        const double pixels = static_cast<double>(texture->getPixelsWide()) * texture->getPixelsHigh();
        engine::Clock::advance(pixels * kStorageSecondsPerPixel);
        if (shown) storageAfterShow.push_back(texture->path());
    }
    void sendRows(engine::CCTexture2D* texture, unsigned int firstRow, unsigned int rowCount,
                  const uint8_t* rgba) override
    {
        HeadlessRenderer::sendRows(texture, firstRow, rowCount, rgba);
        engine::Clock::advance(static_cast<double>(rowCount) * texture->getPixelsWide() * kSecondsPerPixel);
        if (drawing && shown) madeByDraws.insert(texture->path());
    }

    bool shown = false;   // the first screen is on show
    bool drawing = false; // the frame's scene walk (after its updates)
    std::vector<std::string> storageAfterShow;
    std::set<std::string> madeByDraws;
    std::set<std::string> drawnFiles;

protected:
    void drawBatch(const BatchKey& key, const engine::ccV3F_C4B_T2F* vertices, size_t quadCount) override
    {
        if (key.texture && !key.texture->path().empty()) drawnFiles.insert(key.texture->path());
        HeadlessRenderer::drawBatch(key, vertices, quadCount);
    }
};

// Marks where a frame's updates end and its scene walk begins (the last
// update of the frame).
class DrawingFollows : public engine::CCObject {
public:
    explicit DrawingFollows(TimedCopies& copies) : m_copies(copies) {}
    void update(float) override { m_copies.drawing = true; }

private:
    TimedCopies& m_copies;
};

class DemoLoadingTest : public ::DemoLoadingTest {
protected:
    void SetUp() override
    {
        ::DemoLoadingTest::SetUp();
        engine::Clock::useManualTime(100);
        engine::PictureUploads::setSynchronous(true);
        loadWith(copies, application);
        engine::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(updatesOver.get(), INT_MAX,
                                                                                      false);
    }
    void TearDown() override
    {
        engine::CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(updatesOver.get());
        ScenePresenter::purge();
        ::DemoLoadingTest::TearDown();
        engine::PictureUploads::setSynchronous(false);
        engine::Clock::useSystemTime();
    }

    // One frame; the seconds the clock moved in it (the copies' time).
    double frame()
    {
        const double start = engine::Clock::seconds();
        copies.drawing = false; // the frame's updates first
        engine::CCDirector::sharedDirector()->stepFrame(1.0f / 60);
        return engine::Clock::seconds() - start;
    }

    // Runs the splash from the start for one frame: the splash's scene.
    engine::CCScene* runSplash()
    {
        QZModelController::sharedInstance()->clean();
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        director->runWithScene(QZPScreenNavigator::shared()->currentScene());
        frame();
        return director->getRunningScene();
    }

    // Runs the splash from the start until the first screen is on show;
    // false when it never came. `longestFrame` gets the longest loading frame.
    bool loadUntilShown(double* longestFrame = nullptr, int* framesAfterLoading = nullptr)
    {
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        engine::CCScene* splash = runSplash();
        QZModelController* store = QZModelController::sharedInstance();
        bool reading = false;
        int after = -1; // -1 while files are still read
        double longest = 0;
        for (int f = 0; f < 5000 && director->getRunningScene() == splash; ++f) {
            const double seconds = frame();
            if (director->getRunningScene() != splash) break;
            longest = std::max(longest, seconds);
            if (!store->autoRefresh()) reading = true;
            else if (reading && after < 0) after = 0;
            else if (after >= 0) ++after;
        }
        if (longestFrame) *longestFrame = longest;
        if (framesAfterLoading) *framesAfterLoading = after;
        copies.shown = director->getRunningScene() != splash;
        return copies.shown;
    }

    // The keys of the project's atlas sheets in the texture cache.
    static std::vector<std::string> sheetKeys()
    {
        std::vector<std::string> keys;
        for (QZModel* atlas : QZModelController::sharedInstance()->modelsOfClass("QZModelAtlas"))
            keys.push_back("data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".png");
        return keys;
    }
    static engine::CCTexture2D* sheet(const std::string& key)
    {
        return engine::CCTextureCache::sharedTextureCache()->textureForKey(key);
    }

    // Plays a copy of the demo whose atlas sheets are at least `side` x
    // `side`: a smaller one tiled over that size (its frames stay where they
    // are), so that the sheets the menu does not draw are still on their way
    // when it shows; false when the copy cannot be made.
    bool useDemoWithSheetsOf(int side)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::copy(kDemo, bigDemo.path(), fs::copy_options::recursive, error);
        if (error) return false;
        for (const fs::directory_entry& entry : fs::directory_iterator(bigDemo.file("data/atlases"))) {
            if (entry.path().extension() != ".png") continue;
            int width = 0;
            int height = 0;
            std::vector<uint8_t> rgba;
            if (!render_test::readPng(entry.path().string(), width, height, rgba)) return false;
            if (width >= side && height >= side) continue;
            const auto tiled = [&](int x, int y) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y % height) * width + x % width) * 4];
                return render_test::Rgba{p[0], p[1], p[2], p[3]};
            };
            if (!render_test::writePng(entry.path().string(), side, side, tiled)) return false;
        }
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(bigDemo.path());
        return true;
    }

    TimedCopies copies;
    testing_support::TempDir bigDemo;
    engine::RefPtr<DrawingFollows> updatesOver = engine::RefPtr<DrawingFollows>::adopt(new DrawingFollows(copies));
    QZPAppDelegate application;
};

} // namespace demo_loading
