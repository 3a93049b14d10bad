// The bundled demo with its atlas sheets written as JPEG, progressive JPEG
// and 32-bit BMP (their names unchanged), loaded by its splash frame by frame
// as the player loads it, with a backend that makes its copies of the
// pictures as the GL backend does: the pictures the first screen draws go up
// before it shows, in bands as PNG's do, so its first frames make no copy
// for a draw; every sheet goes up once and none is dropped.
#include "desktop/QZPAppDelegate.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/StorageRecord.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "model/framework/QZModelController.h"
#include "tests/desktop/DemoLoadingTest.h"
#include "tests/engine/render/PictureForms.h"
#include "tests/engine/render/RenderTestImages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Copies as the GL backend makes them; the pictures a draw had to make a copy for.
class DrawCopies : public engine::HeadlessRenderer {
public:
    DrawCopies() { setMakesCopies(true); }

    std::vector<std::string> madeByDraws;
    bool shown = false;

protected:
    void drawBatch(const BatchKey& key, const engine::ccV3F_C4B_T2F* vertices, size_t quadCount) override
    {
        if (shown && key.texture && !key.texture->path().empty() && !copyOf(key.texture))
            madeByDraws.push_back(key.texture->path());
        HeadlessRenderer::drawBatch(key, vertices, quadCount);
    }
};

class FirstScreenForms : public DemoLoadingTest {
protected:
    void SetUp() override
    {
        DemoLoadingTest::SetUp();
        std::filesystem::copy(kDemo, game.path(), std::filesystem::copy_options::recursive);
        int index = 0;
        for (const auto& entry : std::filesystem::directory_iterator(game.file("data/atlases"))) {
            if (entry.path().extension() != ".png") continue;
            int width = 0;
            int height = 0;
            std::vector<uint8_t> rgba;
            ASSERT_TRUE(render_test::readPng(entry.path().string(), width, height, rgba));
            const std::string name = "data/atlases/" + entry.path().filename().string();
            sheets.push_back(name);
            game.write(name, written(index++, unsigned(width), unsigned(height), rgba));
        }
        ASSERT_GT(sheets.size(), 10u);
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(game.path());
        loadWith(renderer, application);
    }

    // A sheet's straight RGBA written in the index'th of the forms.
    static std::string written(int index, unsigned int width, unsigned int height, const std::vector<uint8_t>& rgba)
    {
        render_test::BmpOptions bmp;
        bmp.bits = 32;
        render_test::JpegOptions progressive;
        progressive.progressive = true;
        std::vector<uint8_t> rgb;
        for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        switch (index % 3) {
        case 0: return render_test::jpegBytes(width, height, rgb, {});
        case 1: return render_test::jpegBytes(width, height, rgb, progressive);
        default: return render_test::bmpBytes(width, height, {}, rgba, bmp);
        }
    }

    testing_support::TempDir game;
    std::vector<std::string> sheets;
    DrawCopies renderer;
    QZPAppDelegate application;
};

} // namespace

TEST_F(FirstScreenForms, TheFirstScreenOfSheetsInOtherFormsWaitsForNoPicture)
{
    QZModelController::sharedInstance()->clean();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->runWithScene(QZPScreenNavigator::shared()->currentScene());
    for (int f = 0; f < 20000 && application.loadingState() == LoadingSequence::State::Loading; ++f)
        director->stepFrame(1.0f / 60);
    ASSERT_EQ(application.loadingState(), LoadingSequence::State::Opened);
    renderer.shown = true;
    // Ten seconds of the menu, and on until every sheet went up (a few
    // milliseconds of each frame go to them, however fast this machine is).
    const auto allUp = [this] {
        return std::all_of(sheets.begin(), sheets.end(), [](const std::string& name) {
            engine::CCTexture2D* sheet = engine::CCTextureCache::sharedTextureCache()->textureForKey(name);
            return sheet && (sheet->decodeFailed() || engine::HeadlessRenderer::copyOf(sheet));
        });
    };
    for (int f = 0; f < 600 || (f < 100000 && !allUp()); ++f) director->stepFrame(1.0f / 60);
    EXPECT_EQ(QZPScreenNavigator::shared()->currentUiKey(), "QZPScreenMainMenu");
    EXPECT_EQ(renderer.madeByDraws, std::vector<std::string>{}) << "a draw of the first screen waited for a picture";

    std::map<const engine::CCTexture2D*, int> storage;
    for (const engine::StorageRecord::Entry& entry : renderer.storageRecord().entries()) ++storage[entry.texture];
    for (const std::string& name : sheets) {
        engine::CCTexture2D* sheet = engine::CCTextureCache::sharedTextureCache()->textureForKey(name);
        ASSERT_NE(sheet, nullptr) << name;
        EXPECT_FALSE(sheet->decodeFailed()) << name;
        EXPECT_NE(engine::HeadlessRenderer::copyOf(sheet), nullptr) << name << " never went up";
        EXPECT_EQ(storage[sheet], 1) << name;
    }
}
