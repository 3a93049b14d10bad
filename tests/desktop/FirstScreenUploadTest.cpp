// The bundled demo loaded by its splash with copies that take time (see
// DemoLoadingTest.h). The pictures the first screen draws go up within a
// budget of time a frame, and the storage of every other picture is made
// while the splash shows, so the first screen comes a few frames after the
// loading; no storage is made after it. Its frames then decode and upload
// nothing for their draws, and the pictures it does not draw go up after it
// a small part of a frame at a time. A game field asked for before they are
// all up is built unseen and shows once they are; the menu stays on show
// meanwhile, animated and taking no new press.
#include "desktop/DesktopInputSink.h"
#include "engine/render/StorageRecord.h"
#include "tests/desktop/DemoLoadingTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

using demo_loading::kFrame;
using demo_loading::kSecondsPerPixel;

namespace {

class FirstScreenUpload : public demo_loading::DemoLoadingTest {
protected:
    // The pixels of every atlas sheet the cache holds.
    static size_t sheetPixels()
    {
        size_t pixels = 0;
        for (const std::string& key : sheetKeys())
            if (engine::CCTexture2D* texture = sheet(key))
                pixels += static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh();
        return pixels;
    }

    // Every sheet has its one storage of its size.
    void expectOneStorageEach()
    {
        for (const std::string& key : sheetKeys()) {
            const engine::CCTexture2D* texture = sheet(key);
            int made = 0;
            for (const engine::StorageRecord::Entry& entry : copies.storageRecord().entries())
                if (entry.texture == texture && entry.width == texture->getPixelsWide() &&
                    entry.height == texture->getPixelsHigh())
                    ++made;
            EXPECT_EQ(made, 1) << key;
        }
    }

    void expectEverySheetUp()
    {
        ASSERT_FALSE(sheetKeys().empty());
        for (const std::string& key : sheetKeys()) {
            engine::CCTexture2D* texture = sheet(key);
            ASSERT_NE(texture, nullptr) << key;
            EXPECT_EQ(engine::HeadlessRenderer::rowsCopied(texture), texture->getPixelsHigh()) << key << " never went up";
            EXPECT_TRUE(copies.hasCopy(texture)) << key;
        }
    }
};

} // namespace

TEST_F(FirstScreenUpload, TheFirstScreenComesWithinItsPicturesTimeAndItsFramesWaitForNoPicture)
{
    double longestLoadingFrame = 0;
    int framesAfterLoading = -1;
    ASSERT_TRUE(loadUntilShown(&longestLoadingFrame, &framesAfterLoading));
    ASSERT_EQ(application.loadingState(), LoadingSequence::State::Opened);
    ASSERT_GE(framesAfterLoading, 0) << "the end of loading was never seen";
    const size_t pixels = sheetPixels();
    ASSERT_GT(pixels, size_t(1) << 20) << "the demo's atlas sheets";

    // A loading frame spends at most about a frame on pictures...
    EXPECT_LE(longestLoadingFrame, kFrame) << "a loading frame uploaded more than a frame's time";
    // ... and most of one while they wait: all the sheets would take this many frames at half a frame each.
    const int bound = 2 + static_cast<int>(std::ceil(static_cast<double>(pixels) * kSecondsPerPixel / (kFrame / 2)));
    EXPECT_LE(framesAfterLoading, bound) << "frames from the end of loading to the first screen";
    expectOneStorageEach();
    EXPECT_TRUE(engine::PictureUploads::shared().storageMadeForAll());

    double longestLaterFrame = 0;
    for (int f = 0; f < 600; ++f) longestLaterFrame = std::max(longestLaterFrame, frame());

    EXPECT_EQ(QZPScreenNavigator::shared()->currentUiKey(), "QZPScreenMainMenu");
    EXPECT_TRUE(std::any_of(copies.drawnFiles.begin(), copies.drawnFiles.end(), [](const std::string& path) {
        return path.rfind("data/atlases/", 0) == 0; // the sheets are named below the game folder
    })) << "the menu drew no atlas sheet";
    EXPECT_EQ(copies.madeByDraws, std::set<std::string>{}) << "a draw of the first screen waited for a picture";
    EXPECT_EQ(copies.storageAfterShow, std::vector<std::string>{}) << "a storage after the first screen";
    EXPECT_LE(longestLaterFrame, kFrame / 4) << "the pictures left went up in more than a small part of a frame";
    expectEverySheetUp();
    expectOneStorageEach();
}

// Play pressed at once, a fifth of a second after the menu shows, or once
// every picture is up, with the demo's sheets made 1024 x 1024 at least (so
// the ones only the field draws are still on their way when the menu shows):
// the field shows only with every picture up (none is made by a draw, no
// frame is long), the menu stays on show meanwhile, animated, and a key
// pressed then reaches nothing.
namespace {

struct PlayCase {
    const char* name;
    int menuFrames; // before Play
};

void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name; }

class PlayPressed : public FirstScreenUpload, public ::testing::WithParamInterface<PlayCase> {};

} // namespace

TEST_P(PlayPressed, AFieldAskedForBeforeThePicturesAreUpShowsOnceTheyAreWhileTheMenuStays)
{
    const PlayCase& c = GetParam();
    {
        int framesWaited = 0;
        ASSERT_TRUE(useDemoWithSheetsOf(1024));
        ASSERT_TRUE(loadUntilShown());
        for (int f = 0; f < c.menuFrames; ++f) frame();
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        engine::CCScene* menu = director->getRunningScene();
        auto* menuScreen = dynamic_cast<QZPScreen*>(menu->getChildByTag(0));
        ASSERT_NE(menuScreen, nullptr);
        const bool allUpBefore = engine::PictureUploads::shared().allComplete();
        if (c.menuFrames == 0) {
            EXPECT_FALSE(allUpBefore) << "nothing to wait for";
        }
        if (c.menuFrames >= 200) {
            EXPECT_TRUE(allUpBefore);
        }

        ASSERT_TRUE(pressMenuButton("Play"));
        DesktopInputSink sink(nullptr, [] { return QZPScreenNavigator::shared()->currentGameField() != nullptr; });
        int waited = 0;
        double longest = 0;
        for (; waited < 600 && !field()->isRunning(); ++waited) {
            const bool waiting = ScenePresenter::waiting();
            if (waiting) {
                EXPECT_FALSE(allUpBefore) << "a field whose pictures are up waits";
                EXPECT_FALSE(sink.takesPresses()) << "a press would reach the menu";
                EXPECT_FALSE(sink.gameFieldCurrent()) << "the field is not on show yet";
                ++framesWaited;
            }
            const int clockState = menuScreen->animationState();
            const float clockTime = menuScreen->clock().time();
            longest = std::max(longest, frame());
            if (ScenePresenter::waiting()) {
                EXPECT_EQ(director->getRunningScene(), menu) << "frame " << waited;
                EXPECT_TRUE(menuScreen->animationState() != clockState || menuScreen->clock().time() != clockTime)
                    << "the menu stands still, frame " << waited;
            }
        }
        ASSERT_TRUE(field()->isRunning()) << "the field never showed";
        EXPECT_TRUE(allUpBefore || framesWaited > 0) << "the field did not wait for its pictures";
        EXPECT_TRUE(engine::PictureUploads::shared().allComplete());
        EXPECT_FALSE(ScenePresenter::waiting());
        EXPECT_TRUE(sink.takesPresses());
        for (int f = 0; f < 120; ++f) longest = std::max(longest, frame());
        // A frame's budget while the field waits, and the band that may run past it.
        const double band = static_cast<double>(engine::BandDecoder::kBandBytes / 4) * kSecondsPerPixel;
        EXPECT_LE(longest, RemainingPictures::kSecondsPerFrame + ScenePresenter::kSecondsPerFrame + 2 * band)
            << "a long frame after the first screen";
        EXPECT_EQ(copies.madeByDraws, std::set<std::string>{}) << "a draw waited for a picture";
        EXPECT_EQ(copies.storageAfterShow, std::vector<std::string>{}) << "a storage after the first screen";
        expectEverySheetUp();
        expectOneStorageEach();
    }
}

INSTANTIATE_TEST_SUITE_P(FirstScreenUpload, PlayPressed,
                         ::testing::Values(PlayCase{"AtOnce", 0}, PlayCase{"AfterAFifthOfASecond", 12},
                                           PlayCase{"OnceAllAreUp", 200}),
                         [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });
