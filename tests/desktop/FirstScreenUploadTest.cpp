// The bundled demo loaded by its splash, frame by frame, as the player loads
// it: the atlas sheets go to the GPU during the loading frames, a bounded
// part per frame, so the first screen's first frames decode and upload
// nothing. A renderer keeps, as the GL backend does, which textures have
// their copy: made ahead a part at a time, or whole when first drawn.
#include "desktop/QZPAppDelegate.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "objects/QZPObjectAsset.h"
#include "tests/screens/field/DemoGameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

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
        m_frameUpload += rows * width;
        madeNow(texture);
        return copy.rows == texture->getPixelsHigh();
    }

    unsigned int textureName(engine::CCTexture2D* texture) override
    {
        if (texture && m_copies[texture].rows != texture->getPixelsHigh()) {
            m_copies[texture].rows = texture->getPixelsHigh();
            madeNow(texture);
        }
        return 0;
    }

    // A new frame: its uploads are counted afresh.
    void nextFrame() { m_frameUpload = 0; }
    // From now on every copy made is counted as made after the loading.
    void loadingOver() { m_loadingOver = true; }

    std::vector<std::string> madeAfterLoading; // the textures' paths ("" for pictures made in memory)
    std::set<std::string> drawnFiles;
    size_t largestFrameUpload = 0;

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

    void madeNow(const engine::CCTexture2D* texture)
    {
        if (m_loadingOver) madeAfterLoading.push_back(texture->path());
        largestFrameUpload = std::max(largestFrameUpload, m_frameUpload);
    }

    std::map<const engine::CCTexture2D*, Copy> m_copies;
    size_t m_frameUpload = 0;
    bool m_loadingOver = false;
};

class FirstScreenUpload : public DemoGameTest {
protected:
    void SetUp() override
    {
        DemoGameTest::SetUp();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::Renderer::setCurrent(&renderer);
        QZPScreenUi::setLoadingStep([this] { application.loadGameData(); });
    }
    void TearDown() override
    {
        QZPScreenUi::setLoadingStep(nullptr);
        DemoGameTest::TearDown();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::Renderer::setCurrent(nullptr);
    }

    CopyKeeper renderer;
    QZPAppDelegate application;
};

} // namespace

TEST_F(FirstScreenUpload, TheFirstScreenFindsEveryPictureItDrawsOnTheGpu)
{
    QZModelController::sharedInstance()->clean();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->runWithScene(QZPScreenNavigator::shared()->currentScene());
    for (int frame = 0; frame < 5000 && application.loadingState() == LoadingSequence::State::Loading; ++frame) {
        renderer.nextFrame();
        director->stepFrame(1.0f / 60);
    }
    ASSERT_EQ(application.loadingState(), LoadingSequence::State::Opened);
    EXPECT_LE(renderer.largestFrameUpload, QZPAppDelegate::kUploadPixelsPerFrame + 1024)
        << "a loading frame decoded and uploaded more than its share";

    renderer.loadingOver();
    for (int frame = 0; frame < 60; ++frame) director->stepFrame(1.0f / 60);

    EXPECT_EQ(QZPScreenNavigator::shared()->currentUiKey(), "QZPScreenMainMenu");
    EXPECT_TRUE(std::any_of(renderer.drawnFiles.begin(), renderer.drawnFiles.end(), [](const std::string& path) {
        return path.find("/data/atlases/") != std::string::npos;
    })) << "the menu drew no atlas sheet";
    EXPECT_EQ(renderer.madeAfterLoading, std::vector<std::string>{});
}
