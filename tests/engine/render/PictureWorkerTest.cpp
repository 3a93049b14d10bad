// The picture decoder's worker beside the main thread: log lines the worker
// writes (a sheet it cannot read) while the main thread logs come whole and
// once each; a decode that fails on the worker, before or after the sheet's
// storage, drops the sheet once and leaves nothing to wait for, also when a
// draw waits for it; the end of the run while the worker decodes, or while
// it waits with its bands ahead untaken, also just as it lets go of the
// picture it holds, stops it and leaves nothing behind (the sanitizers
// watch); and every picture form arrives whole through it, its job let go
// and begun again from its file as the order changes; two pictures of one
// name whose file is damaged are each dropped once, the file read once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/render/BandDecoder.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/PictureUploads.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/render/StorageRecord.h"
#include "tests/engine/render/DecodedPictures.h"
#include "tests/engine/render/PictureForms.h"
#include "tests/engine/render/PngForms.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/WholeJob.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

class PictureWorker : public render_test::RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        PictureUploads::purge();
        PictureUploads::setSynchronous(false);
        copies.setMakesCopies(true);
        Renderer::setCurrent(&copies);
    }
    void TearDown() override
    {
        PictureUploads::purge();
        RenderFixture::TearDown();
    }

    CCTexture2D* sheet(const std::string& name, int width, int height)
    {
        writeSolidPng(name, width, height, {10, 20, 30, 255});
        return CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(name);
    }

    // Pumps as frames do until every picture is complete (at most `frames`).
    static bool pumpUntilComplete(int frames = 20000)
    {
        PictureUploads& uploads = PictureUploads::shared();
        for (int f = 0; f < frames; ++f) {
            if (uploads.pump(Clock::seconds() + 0.003)) return true;
            ::usleep(500);
        }
        return uploads.allComplete();
    }

    HeadlessRenderer copies;
};

// Waits for a child process to end, at most two minutes (then it is ended):
// whether it ended by itself; `status` is its wait status.
bool endsWithinTwoMinutes(pid_t child, int& status)
{
    pid_t ended = 0;
    for (int i = 0; i < 1200 && ended == 0; ++i) {
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0) ::usleep(100 * 1000);
    }
    if (ended != 0) return ended == child;
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}

} // namespace

TEST_F(PictureWorker, LinesFromTheWorkerAndTheMainThreadComeWholeAndOnceEach)
{
    constexpr int kSheets = 300;
    constexpr int kMainLines = 3000;
    std::vector<CCTexture2D*> gone;
    for (int i = 0; i < kSheets; ++i) {
        const std::string name = "gone/s" + std::to_string(i) + ".png";
        CCTexture2D* texture = sheet(name, 64, 64);
        ASSERT_NE(texture, nullptr);
        std::filesystem::remove(dir.file(name));
        gone.push_back(texture);
    }
    testing_support::LogCapture log;
    PictureUploads& uploads = PictureUploads::shared();
    for (CCTexture2D* texture : gone) uploads.add(texture);
    uploads.pump(Clock::seconds()); // the worker starts on them
    for (int i = 0; i < kMainLines; ++i) {
        debugLog("main line %d of the frame loop", i);
        if (i % 100 == 0) uploads.pump(Clock::seconds() + 0.001);
    }
    ASSERT_TRUE(pumpUntilComplete());

    std::set<int> mainLines;
    std::map<std::string, int> reasons;
    std::map<std::string, int> notDrawn;
    for (const std::string& line : log.lines()) {
        int n = -1;
        char tail[64] = {};
        if (std::sscanf(line.c_str(), "main line %d of the frame %63s", &n, tail) == 2 && std::string(tail) == "loop") {
            EXPECT_TRUE(mainLines.insert(n).second) << "twice: " << line;
            continue;
        }
        const std::string image = "[CCTexture2D] cannot read image \"";
        const std::string pixels = "[CCTexture2D] cannot read the pixels of \"";
        if (line.rfind(image, 0) == 0) {
            const std::string rest = line.substr(image.size());
            ++reasons[rest.substr(0, rest.find('"'))];
            EXPECT_NE(line.find("\": No such file or directory"), std::string::npos) << line;
            EXPECT_EQ(line.find("main line"), std::string::npos) << "lines mixed: " << line;
        } else if (line.rfind(pixels, 0) == 0) {
            const std::string rest = line.substr(pixels.size());
            ++notDrawn[rest.substr(0, rest.find('"'))];
            EXPECT_NE(line.find("\": its file cannot be read; it is not drawn"), std::string::npos) << line;
        } else {
            ADD_FAILURE() << "a line neither thread wrote whole: " << line;
        }
    }
    EXPECT_EQ(mainLines.size(), static_cast<size_t>(kMainLines));
    for (CCTexture2D* texture : gone) {
        EXPECT_TRUE(texture->decodeFailed()) << texture->path();
        EXPECT_EQ(reasons[texture->path()], 1) << texture->path();
        EXPECT_EQ(notDrawn[texture->path()], 1) << texture->path();
    }
}

// Damage the worker meets: a header that lies (no storage), a file cut short
// after its first bands (storage made, then dropped) and a file gone; each
// is dropped once, with no copy left, and nothing is left to wait for, also
// when a draw asks for it while the worker reads it.
TEST_F(PictureWorker, ADecodeThatFailsOnTheWorkerDropsTheSheetOnceAndLeavesNothingToWaitFor)
{
    for (const bool drawnAtOnce : {false, true}) {
        SCOPED_TRACE(drawnAtOnce ? "drawn at once" : "sent ahead");
        PictureUploads::purge();
        const std::string at = drawnAtOnce ? "drawn/" : "ahead/";
        dir.write(at + "lying.png", render_test::lyingPng(4096, 4096));
        CCTexture2D* lying = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(at + "lying.png");
        CCTexture2D* cut = sheet(at + "cut.png", 1024, 1024);
        CCTexture2D* gone = sheet(at + "gone.png", 256, 256);
        CCTexture2D* good = sheet(at + "good.png", 512, 512);
        ASSERT_TRUE(lying && cut && gone && good);
        const std::string cutPath = dir.file(at + "cut.png");
        std::filesystem::resize_file(cutPath, std::filesystem::file_size(cutPath) / 2);
        std::filesystem::remove(dir.file(at + "gone.png"));
        testing_support::LogCapture log;
        PictureUploads& uploads = PictureUploads::shared();
        CCTextureCache::sharedTextureCache()->sendPicturesAhead();
        if (drawnAtOnce) {
            for (CCTexture2D* texture : {cut, lying, gone, good}) uploads.finish(texture);
        }
        ASSERT_TRUE(pumpUntilComplete());
        EXPECT_TRUE(uploads.storageMadeForAll());
        for (CCTexture2D* texture : {lying, cut, gone}) {
            EXPECT_TRUE(texture->decodeFailed()) << texture->path();
            EXPECT_EQ(HeadlessRenderer::copyOf(texture), nullptr) << texture->path();
            EXPECT_EQ(HeadlessRenderer::rowsCopied(texture), 0u) << texture->path();
            EXPECT_EQ(log.count("cannot read the pixels of \"" + texture->path() + "\""), 1) << texture->path();
            EXPECT_TRUE(uploads.complete(texture)) << texture->path();
        }
        EXPECT_FALSE(good->decodeFailed());
        EXPECT_NE(HeadlessRenderer::copyOf(good), nullptr);
        for (const StorageRecord::Entry& entry : copies.storageRecord().entries())
            EXPECT_NE(entry.texture, lying) << "storage for the lying header";
        CCTextureCache::sharedTextureCache()->removeAllTextures();
    }
}

// The end of the run (what the desktop does as its loop ends: the uploads
// first, then the texture cache) while the worker decodes a big sheet, or
// while it waits with its bands ahead that no one takes.
TEST_F(PictureWorker, TheEndOfTheRunStopsTheWorkerWhereverItStands)
{
    for (const bool bandsWaiting : {false, true}) {
        SCOPED_TRACE(bandsWaiting ? "its bands ahead untaken" : "while it decodes");
        PictureUploads::purge();
        CCTexture2D* big = sheet(std::string(bandsWaiting ? "w" : "d") + "big.png", 4096, 4096);
        ASSERT_NE(big, nullptr);
        PictureUploads& uploads = PictureUploads::shared();
        uploads.putFirst({big});
        if (bandsWaiting) {
            uploads.pump(Clock::seconds()); // jobs set, nothing taken
            ::usleep(300 * 1000);           // the worker fills its bands ahead and waits
        } else {
            for (int f = 0; f < 20000 && HeadlessRenderer::rowsCopied(big) == 0; ++f) {
                uploads.pump(Clock::seconds() + 0.001);
                ::usleep(200);
            }
            ASSERT_GT(HeadlessRenderer::rowsCopied(big), 0u);
            ASSERT_LT(HeadlessRenderer::rowsCopied(big), 4096u) << "decoded whole before the end: nothing probed";
        }
        PictureUploads::purge();
        CCTextureCache::purgeSharedTextureCache();
        EXPECT_EQ(PictureUploads::sharedIfMade(), nullptr);
    }
}

// The end of the run just as the worker lets go of the picture it holds
// while its bands ahead wait (its job taken away a moment before): the stop
// must still reach it, however the two meet. Four decoders at once, many
// rounds each, the end coming a few microseconds later each round; in a child
// process, ended after two minutes, since a worker that missed the stop keeps
// its decoder's end waiting for ever.
TEST_F(PictureWorker, TheEndOfTheRunStopsTheWorkerAsItLetsGoOfAPicture)
{
    writeSolidPng("letgo.png", 2048, 2048, {1, 2, 3, 255});
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<bool> failed{false};
        const auto rounds = [&failed](int first) {
            for (int round = first; round < first + 80; ++round) {
                auto decoder = std::make_unique<BandDecoder>(BandDecoder::Mode::Threaded);
                decoder->setJobs({render_test::wholeJob(1, "letgo.png", 2048, 2048)});
                BandDecoder::Band band;
                if (!decoder->waitAndTake(band, 30)) {
                    failed = true;
                    return;
                }
                decoder->recycle(band);
                ::usleep(150 * 1000); // the worker fills its bands ahead and waits, holding the picture
                decoder->setJobs({}); // it lets go of the picture...
                const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds((round * 7) % 200);
                while (std::chrono::steady_clock::now() < until) {
                }
                decoder.reset(); // ...as the end comes
            }
        };
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) threads.emplace_back(rounds, t * 80);
        for (std::thread& thread : threads) thread.join();
        ::_exit(failed ? 2 : 0);
    }
    int status = 0;
    EXPECT_TRUE(endsWithinTwoMinutes(child, status)) << "the end of the run waited for a worker that missed the stop";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The main thread sets a new head job just as the worker, its bands ahead
// untaken, lets go of the picture it held, and then waits without a time
// limit: first for the new job's last band (the stale bands of the old job
// come first and make room), then once more with no job left, which must
// answer at once. In a child process, ended after two minutes, since a wait
// that nothing wakes never returns.
TEST_F(PictureWorker, AWaitForANewHeadAsTheWorkerLetsGoOfTheOldOneEnds)
{
    writeSolidPng("old.png", 2048, 2048, {1, 2, 3, 255});
    writeSolidPng("new.png", 64, 64, {4, 5, 6, 255});
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<int> failed{0};
        const auto rounds = [&failed](int first) {
            for (int round = first; round < first + 40; ++round) {
                const BandDecoder::Job old = render_test::wholeJob(1, "old.png", 2048, 2048);
                const BandDecoder::Job next = render_test::wholeJob(2, "new.png", 64, 64);
                BandDecoder decoder(BandDecoder::Mode::Threaded);
                decoder.setJobs({old});
                BandDecoder::Band band;
                if (!decoder.waitAndTake(band, 30)) {
                    failed = 1;
                    return;
                }
                decoder.recycle(band);
                ::usleep(100 * 1000); // its bands ahead fill and it waits, holding the picture
                decoder.setJobs({next});
                const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds((round * 7) % 200);
                while (std::chrono::steady_clock::now() < until) {
                }
                bool nextOver = false;
                while (!nextOver) {
                    if (!decoder.waitAndTake(band)) {
                        failed = 2; // the new job left nothing, yet it was never over
                        return;
                    }
                    if (band.id == 2 && (band.last || band.kind == BandDecoder::Band::Kind::Failed)) nextOver = true;
                    if (band.id == 2 && band.kind == BandDecoder::Band::Kind::Failed) failed = 3;
                    decoder.recycle(band);
                }
                if (decoder.waitAndTake(band)) {
                    failed = 4; // a band after every job was over
                    return;
                }
                if (!decoder.idle()) failed = 5;
            }
        };
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) threads.emplace_back(rounds, t * 40);
        for (std::thread& thread : threads) thread.join();
        ::_exit(failed.load());
    }
    int status = 0;
    EXPECT_TRUE(endsWithinTwoMinutes(child, status)) << "a wait of the main thread was never answered";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child ended with " << status;
}

// Every picture form a sheet may take, all on the worker at once, the ones
// asked for first changed again and again while it decodes (so that jobs are
// let go between bands and begun again from their files): each arrives whole,
// the same as its picture decoded at once, from one storage.
TEST_F(PictureWorker, EveryFormArrivesWholeThoughItsJobIsLetGoAndBegunAgain)
{
    constexpr unsigned int kWidth = 1024; // 64 rows a band
    constexpr unsigned int kHeight = 448; // 7 bands
    std::vector<std::pair<std::string, CCTexture2D*>> sheets;
    for (const render_test::PngForm& form : render_test::everyPngForm()) {
        const std::string name = "forms/png" + std::to_string(sheets.size()) + ".png";
        std::filesystem::create_directories(dir.file("forms"));
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(render_test::writePngForm(dir.file(name), kWidth, kHeight, form, rgba)) << form.name;
        sheets.emplace_back(form.name, CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(name));
    }
    for (const render_test::PictureForm& form : render_test::everyOtherForm()) {
        const std::string name = "forms/other" + std::to_string(sheets.size());
        dir.write(name, form.write(kWidth, kHeight).bytes);
        sheets.emplace_back(form.name, CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(name));
    }
    for (const auto& [form, texture] : sheets) ASSERT_NE(texture, nullptr) << form;
    PictureUploads& uploads = PictureUploads::shared();
    CCTextureCache::sharedTextureCache()->sendPicturesAhead();
    for (int f = 0; f < 200000 && !uploads.allComplete(); ++f) {
        if (f % 40 == 0) uploads.putFirst({sheets[(f / 40) % sheets.size()].second});
        uploads.pump(Clock::seconds() + 0.0005);
        ::usleep(200);
    }
    for (const auto& [form, texture] : sheets) EXPECT_TRUE(uploads.complete(texture)) << form << " never arrived";
    ASSERT_TRUE(uploads.allComplete());
    for (const auto& [form, texture] : sheets) {
        EXPECT_FALSE(texture->decodeFailed()) << form;
        const std::vector<uint8_t>* copy = HeadlessRenderer::copyOf(texture);
        ASSERT_NE(copy, nullptr) << form;
        EXPECT_TRUE(*copy == render_test::decodedWhole(texture->path())) << form << ": not the picture";
        int storages = 0;
        for (const StorageRecord::Entry& entry : copies.storageRecord().entries())
            if (entry.texture == texture) ++storages;
        EXPECT_EQ(storages, 1) << form;
    }
}

// Two pictures of one name and size on the worker at once (one the cache
// let go of while a screen still draws it, and the name loaded again), their
// file damaged after both were loaded: each is dropped once with the file's
// reason, the file is read once, a good sheet among them arrives, and
// nothing waits, also when a draw of the newer waits for the worker.
TEST_F(PictureWorker, TwoPicturesOfOneNameDamagedAreEachDroppedOnceWithTheFilesReason)
{
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "the newer drawn" : "sent ahead");
        PictureUploads::purge();
        const std::string name = drawn ? "drawn/shared.png" : "ahead/shared.png";
        writeSolidPng(name, 300, 700, {1, 2, 3, 255});
        const auto loaded = [&name] {
            auto* texture = new CCTexture2D();
            EXPECT_TRUE(texture->initWithImageFileDecodedOnUse(name));
            return texture;
        };
        CCTexture2D* older = loaded();
        CCTexture2D* newer = loaded();
        CCTexture2D* good = sheet(drawn ? "drawn/good.png" : "ahead/good.png", 300, 700);
        ASSERT_NE(good, nullptr);
        dir.write(name, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'));
        testing_support::LogCapture log;
        PictureUploads& uploads = PictureUploads::shared();
        for (CCTexture2D* texture : {older, newer, good}) uploads.add(texture);
        if (drawn) uploads.finish(newer);
        EXPECT_TRUE(pumpUntilComplete(2000)) << "a picture waits for bands that never come";
        for (CCTexture2D* texture : {older, newer}) {
            EXPECT_TRUE(texture->decodeFailed());
            EXPECT_TRUE(uploads.complete(texture));
            EXPECT_EQ(HeadlessRenderer::copyOf(texture), nullptr);
        }
        EXPECT_NE(HeadlessRenderer::copyOf(good), nullptr);
        EXPECT_EQ(log.count("cannot read image \"" + name + "\""), 1) << "the damaged file, read once";
        EXPECT_EQ(log.count("cannot read the pixels of \"" + name + "\": its file cannot be read; it is not drawn"), 2)
            << "one line each, with the file's reason";
        PictureUploads::purge();
        older->release();
        newer->release();
    }
}
