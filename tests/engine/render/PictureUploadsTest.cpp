// Pictures decoded on use on their way to a renderer's copies: decoded in
// bands (on a worker, or synchronously for a fixed order), sent within a
// budget of time on the engine's clock read before each band, every storage
// made with its picture's first good band and ahead of the rest of any other
// picture, a draw of a picture not yet up finishing it then.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/platform/Clock.h"
#include "engine/render/BandDecoder.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/DecodeMemory.h"
#include "engine/render/PictureUploads.h"
#include "tests/engine/render/PngForms.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/WholeJob.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Seconds a pixel costs to send: a power of two, so sums stay exact.
constexpr double kSecondsPerPixel = 1.0 / (1 << 20);

// Copies in memory whose rows take time on the manual clock, with a record
// of the calls that made them, by the picture's name.
class KeptCopies : public HeadlessRenderer {
public:
    enum class Kind { Storage, Rows, Complete, Drop };

    KeptCopies() { setMakesCopies(true); }

    void makeStorage(CCTexture2D* texture) override
    {
        HeadlessRenderer::makeStorage(texture);
        calls.emplace_back(Kind::Storage, texture->path());
    }
    void sendRows(CCTexture2D* texture, unsigned int firstRow, unsigned int rowCount, const uint8_t* rgba) override
    {
        HeadlessRenderer::sendRows(texture, firstRow, rowCount, rgba);
        calls.emplace_back(Kind::Rows, texture->path());
        Clock::advance(static_cast<double>(rowCount) * texture->getPixelsWide() * kSecondsPerPixel);
    }
    void copyComplete(CCTexture2D* texture) override
    {
        HeadlessRenderer::copyComplete(texture);
        calls.emplace_back(Kind::Complete, texture->path());
    }
    void dropCopy(CCTexture2D* texture) override
    {
        HeadlessRenderer::dropCopy(texture);
        calls.emplace_back(Kind::Drop, texture->path());
    }

    // The calls of one kind, by path.
    std::vector<std::string> paths(Kind kind) const
    {
        std::vector<std::string> found;
        for (const auto& call : calls)
            if (call.first == kind) found.push_back(call.second);
        return found;
    }

    std::vector<std::pair<Kind, std::string>> calls;
};
using Kind = KeptCopies::Kind;

using render_test::wholeJob;

class PictureUploadsTest : public render_test::RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        PictureUploads::purge();
        PictureUploads::setSynchronous(true);
        Clock::useManualTime(0);
        Renderer::setCurrent(&copies);
    }
    void TearDown() override
    {
        PictureUploads::purge();
        PictureUploads::setSynchronous(false);
        Clock::useSystemTime();
        RenderFixture::TearDown();
    }

    // A sheet decoded on use, handed to the uploads.
    CCTexture2D* sheet(const std::string& name, int width, int height, render_test::Rgba color = {10, 20, 30, 255})
    {
        writeSolidPng(name, width, height, color);
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(name);
        PictureUploads::shared().add(texture);
        return texture;
    }

    static double secondsFor(size_t pixels) { return static_cast<double>(pixels) * kSecondsPerPixel; }

    static bool sentWhole(const CCTexture2D* texture, render_test::Rgba color)
    {
        const std::vector<uint8_t>* copy = HeadlessRenderer::copyOf(texture);
        if (!copy) return false;
        const std::vector<uint8_t>& p = *copy;
        if (p.size() != static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * 4) return false;
        for (size_t i = 0; i < p.size(); i += 4)
            if (p[i] != color.r || p[i + 1] != color.g || p[i + 2] != color.b || p[i + 3] != color.a) return false;
        return true;
    }

    KeptCopies copies;
};

} // namespace

TEST_F(PictureUploadsTest, AFramesBudgetSendsBandsUntilTheClockReachesItsEnd)
{
    // A band of a 256-pixel sheet is 256 rows: 64K pixels.
    const unsigned int bandRows = BandDecoder::bandRows(256);
    ASSERT_EQ(bandRows, 256u);
    CCTexture2D* big = sheet("big.png", 256, 16 * 256);
    ASSERT_NE(big, nullptr);
    const double band = secondsFor(256 * bandRows);
    PictureUploads& uploads = PictureUploads::shared();
    struct Case {
        double bands; // the frame's time, in bands' worth
        unsigned int sent;
    };
    unsigned int rows = 0;
    for (const Case& c : {Case{2.5, 3}, Case{1, 1}, Case{0.25, 1}, Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.bands);
        EXPECT_FALSE(uploads.pump(Clock::seconds() + band * c.bands));
        rows += c.sent * bandRows;
        EXPECT_EQ(HeadlessRenderer::rowsCopied(big), rows);
    }
    EXPECT_TRUE(uploads.pump(Clock::seconds() + band * 100));
    EXPECT_TRUE(uploads.complete(big));
    EXPECT_EQ(copies.paths(Kind::Storage), std::vector<std::string>{"big.png"}) << "one storage";
    EXPECT_EQ(copies.paths(Kind::Complete), std::vector<std::string>{"big.png"});
    EXPECT_TRUE(sentWhole(big, {10, 20, 30, 255}));
}

// Every storage is one call of its picture's size that no budget splits: the
// first band of each picture goes before the rest of any picture but those
// asked for first (which the first of them needs anyway).
TEST_F(PictureUploadsTest, EveryStorageComesBeforeTheRestOfAnyPictureNotAskedForFirst)
{
    // Four bands each.
    CCTexture2D* a = sheet("a.png", 256, 1024);
    CCTexture2D* b = sheet("b.png", 256, 1024);
    CCTexture2D* c = sheet("c.png", 256, 1024);
    ASSERT_TRUE(a && b && c);
    PictureUploads& uploads = PictureUploads::shared();
    uploads.putFirst({c});
    EXPECT_FALSE(uploads.storageMadeForAll());
    while (!uploads.pump(Clock::seconds() + 1)) {
    }
    std::vector<std::string> order;
    for (const auto& call : copies.calls) {
        const std::string step = call.second + (call.first == Kind::Storage ? " storage" : "");
        if (order.empty() || order.back() != step) order.push_back(step);
    }
    // a and b: storage and their first band; then c whole; then the rest of a and b.
    EXPECT_EQ(order, (std::vector<std::string>{"a.png storage", "a.png", "b.png storage", "b.png", "c.png storage",
                                               "c.png", "a.png", "b.png"}));
    EXPECT_EQ(copies.paths(Kind::Storage).size(), 3u);
    EXPECT_EQ(copies.storageRecord().entries().size(), 3u) << "each recorded";
    EXPECT_TRUE(uploads.storageMadeForAll());
    for (CCTexture2D* t : {a, b, c}) EXPECT_TRUE(sentWhole(t, {10, 20, 30, 255})) << t->path();
}

// A header that declares far more than its data holds: no storage is made,
// nothing is sent in its place, the picture is dropped after one line.
TEST_F(PictureUploadsTest, ASheetWhoseHeaderLiesGetsNoStorageAndIsDropped)
{
    dir.write("lying.png", render_test::lyingPng(8192, 8192));
    CCTexture2D* lying = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse("lying.png");
    PictureUploads::shared().add(lying);
    CCTexture2D* good = sheet("good.png", 32, 32);
    ASSERT_TRUE(lying && good);
    testing_support::LogCapture log;
    PictureUploads& uploads = PictureUploads::shared();
    EXPECT_TRUE(uploads.pump(Clock::seconds() + 1));
    EXPECT_EQ(copies.paths(Kind::Storage), std::vector<std::string>{"good.png"});
    ASSERT_EQ(copies.storageRecord().entries().size(), 1u);
    EXPECT_EQ(copies.storageRecord().entries()[0].texture, good);
    EXPECT_EQ(copies.paths(Kind::Drop), std::vector<std::string>{"lying.png"});
    EXPECT_TRUE(lying->decodeFailed());
    EXPECT_EQ(HeadlessRenderer::rowsCopied(lying), 0u);
    EXPECT_EQ(log.count("lying.png"), 1);
    EXPECT_TRUE(uploads.storageMadeForAll());
    EXPECT_TRUE(uploads.complete(lying)) << "nothing left to send";
}

// A draw of a picture whose copy is not complete finishes it then, whole;
// a complete copy's draw sends nothing.
TEST_F(PictureUploadsTest, ADrawOfAPictureNotUpFinishesItThen)
{
    CCTexture2D* texture = sheet("drawn.png", 64, 2048, {200, 100, 50, 255});
    ASSERT_NE(texture, nullptr);
    PictureUploads& uploads = PictureUploads::shared();
    uploads.pump(Clock::seconds() + secondsFor(64 * BandDecoder::bandRows(64)) / 2);
    ASSERT_GT(HeadlessRenderer::rowsCopied(texture), 0u);
    ASSERT_LT(HeadlessRenderer::rowsCopied(texture), 2048u);
    const ccV3F_C4B_T2F_Quad quad{};
    copies.drawQuads(texture, nullptr, kCCBlendFuncDisable, &quad, 1);
    copies.flush();
    EXPECT_EQ(HeadlessRenderer::rowsCopied(texture), 2048u);
    EXPECT_TRUE(uploads.complete(texture));
    EXPECT_TRUE(sentWhole(texture, {200, 100, 50, 255}));
    const size_t calls = copies.calls.size();
    copies.drawQuads(texture, nullptr, kCCBlendFuncDisable, &quad, 1);
    copies.flush();
    EXPECT_EQ(copies.calls.size(), calls);
    EXPECT_EQ(copies.paths(Kind::Storage).size(), 1u);
}

// The decoder holds at most its bands ahead of the main thread: a big sheet
// no one takes stops it there.
TEST_F(PictureUploadsTest, TheDecoderStopsOnceItsBandsAheadAreDecoded)
{
    writeSolidPng("wide.png", 2048, 2048, {1, 2, 3, 255});
    DecodeMemory::resetPeak();
    const size_t before = DecodeMemory::held();
    BandDecoder decoder(BandDecoder::Mode::Synchronous);
    decoder.setJobs({wholeJob(7, "wide.png", 2048, 2048)});
    int bands = 0;
    while (decoder.work() && bands < 1000) ++bands;
    const size_t bandBytes = static_cast<size_t>(BandDecoder::bandRows(2048)) * 2048 * 4;
    EXPECT_EQ(static_cast<size_t>(bands), BandDecoder::kBytesAhead / bandBytes);
    EXPECT_LE(DecodeMemory::held() - before, BandDecoder::kBytesAhead + (1 << 20)) << "bands and the file";
    BandDecoder::Band band;
    ASSERT_TRUE(decoder.take(band));
    EXPECT_EQ(band.firstRow, 0u);
    decoder.recycle(band);
    EXPECT_TRUE(decoder.work()) << "a band taken makes room for one more";
    EXPECT_FALSE(decoder.work());
}

// The main thread sets the decoder's jobs again whenever a picture comes or
// goes, often before it has taken the bands of a job the worker finished:
// such a job is not decoded again, and a picture found undecodable is not
// opened again under its other job (one line for it, not one a job), which
// is told all the same.
TEST_F(PictureUploadsTest, AJobOverIsNotDoneAgainWhenSetBeforeItsBandsAreTaken)
{
    writeSolidPng("small.png", 64, 64, {1, 2, 3, 255});
    testing_support::TempDir outside;
    ASSERT_TRUE(render_test::writePng(outside.file("far.png"), 64, 64, [](int, int) {
        return render_test::Rgba{0, 0, 255, 255};
    }));
    ASSERT_EQ(::symlink(outside.file("far.png").c_str(), dir.file("swapped.png").c_str()), 0);
    const auto job = [](uint64_t id, const char* path, unsigned int untilRow) {
        BandDecoder::Job made;
        made.id = id;
        made.path = path;
        made.width = made.height = 64;
        made.untilRow = untilRow;
        return made;
    };
    // The first band, then the whole, as PictureUploads asks for a sheet.
    const std::vector<BandDecoder::Job> jobs{job(1, "small.png", 16), job(2, "swapped.png", 16),
                                             job(3, "small.png", 64), job(4, "swapped.png", 64)};
    testing_support::LogCapture log;
    BandDecoder decoder(BandDecoder::Mode::Synchronous);
    decoder.setJobs(jobs);
    while (decoder.work()) decoder.setJobs(jobs); // set again after every band, none taken yet
    std::map<uint64_t, unsigned int> rows;
    std::map<uint64_t, int> failures;
    BandDecoder::Band band;
    while (decoder.take(band)) {
        if (band.kind == BandDecoder::Band::Kind::Failed) ++failures[band.id];
        rows[band.id] += band.rowCount;
        decoder.recycle(band);
    }
    EXPECT_EQ(rows[1], 16u);
    EXPECT_EQ(rows[3], 64u) << "the whole picture, once";
    EXPECT_EQ(failures, (std::map<uint64_t, int>{{2, 1}, {4, 1}})) << "each job of the picture from outside, once";
    EXPECT_EQ(log.count("cannot read image \"swapped.png\""), 1);
    EXPECT_TRUE(decoder.idle());
}

// The worker gives the same copies as the synchronous decoder, and a sheet
// swapped for a link out of the game folder after loading is never sent.
TEST_F(PictureUploadsTest, TheWorkerSendsEveryPictureWholeAndNothingFromOutside)
{
    PictureUploads::purge();
    PictureUploads::setSynchronous(false);
    Clock::useSystemTime();
    std::vector<CCTexture2D*> sheets;
    for (int i = 0; i < 6; ++i)
        sheets.push_back(
            sheet("game/s" + std::to_string(i) + ".png", 300 + 64 * i, 700, {uint8_t(40 * i), 20, 30, 255}));
    // The same size as the sheet it replaces: only where it lies keeps it out.
    testing_support::TempDir outside;
    ASSERT_TRUE(render_test::writePng(outside.file("s5.png"), 300 + 64 * 5, 700, [](int, int) {
        return render_test::Rgba{0, 0, 255, 255};
    }));
    ASSERT_EQ(::unlink(dir.file("game/s5.png").c_str()), 0);
    ASSERT_EQ(::symlink(outside.file("s5.png").c_str(), dir.file("game/s5.png").c_str()), 0);
    PictureUploads& uploads = PictureUploads::shared();
    uploads.putFirst({sheets[3]});
    while (!uploads.pump(Clock::seconds() + 0.01)) ::usleep(1000);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(sentWhole(sheets[static_cast<size_t>(i)], {uint8_t(40 * i), 20, 30, 255})) << i;
    EXPECT_TRUE(sheets[5]->decodeFailed());
    EXPECT_EQ(HeadlessRenderer::copyOf(sheets[5]), nullptr);
    const std::vector<std::string> sent = copies.paths(Kind::Rows);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "game/s5.png"), 0) << "the sheet from outside was sent";
}

// A big game's sheets on the worker: every storage is made before the
// second band of any sheet not asked for first, and every sheet arrives
// whole from one storage.
TEST_F(PictureUploadsTest, ABigGamesSheetsGetEveryStorageFirstFromTheWorker)
{
    PictureUploads::purge();
    PictureUploads::setSynchronous(false);
    Clock::useSystemTime();
    constexpr int kSheets = 220;
    // Two bands each: 256 rows, then 4.
    std::vector<CCTexture2D*> sheets;
    for (int i = 0; i < kSheets; ++i) {
        sheets.push_back(sheet("many/s" + std::to_string(i) + ".png", 256, 260, {uint8_t(i), 20, 30, 255}));
        ASSERT_NE(sheets.back(), nullptr);
    }
    PictureUploads& uploads = PictureUploads::shared();
    uploads.putFirst({sheets[100], sheets[7]});
    for (int frame = 0; frame < 100000 && !uploads.pump(Clock::seconds() + 0.005); ++frame) ::usleep(1000);
    ASSERT_TRUE(uploads.allComplete());
    std::map<std::string, int> rowsCalls;
    size_t storages = 0;
    for (const auto& call : copies.calls) {
        if (call.first == Kind::Storage) ++storages;
        if (call.first != Kind::Rows) continue;
        const bool askedFirst = call.second == "many/s100.png" || call.second == "many/s7.png";
        if (++rowsCalls[call.second] == 2 && !askedFirst) {
            EXPECT_EQ(storages, static_cast<size_t>(kSheets)) << call.second << ": its rest before every storage";
        }
    }
    EXPECT_EQ(copies.paths(Kind::Storage).size(), static_cast<size_t>(kSheets));
    for (int i = 0; i < kSheets; ++i)
        EXPECT_TRUE(sentWhole(sheets[static_cast<size_t>(i)], {uint8_t(i), 20, 30, 255})) << i;
}

// Forgetting pictures and ending the decoder while its worker decodes
// leaves nothing behind (the sanitizers watch).
TEST_F(PictureUploadsTest, TheWorkerStopsWhileItDecodes)
{
    PictureUploads::purge();
    PictureUploads::setSynchronous(false);
    for (int i = 0; i < 3; ++i) ASSERT_NE(sheet("big" + std::to_string(i) + ".png", 1024, 1024), nullptr);
    PictureUploads::shared().pump(Clock::seconds());
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    EXPECT_TRUE(PictureUploads::shared().allComplete());
    ASSERT_NE(sheet("again.png", 1024, 1024), nullptr);
    PictureUploads::purge();
}

// A picture whose job leaves the head keeps no decoder (its file and what
// its decoder holds) while nothing else is asked for: it is begun again if
// it comes back.
TEST_F(PictureUploadsTest, APictureNoLongerAskedForKeepsNoDecoder)
{
    writeSolidPng("tall.png", 512, 2048, {1, 2, 3, 255});
    const size_t before = DecodeMemory::held();
    BandDecoder decoder(BandDecoder::Mode::Synchronous);
    BandDecoder::Job job = wholeJob(1, "tall.png", 512, 2048);
    decoder.setJobs({job});
    ASSERT_TRUE(decoder.work());
    BandDecoder::Band band;
    ASSERT_TRUE(decoder.take(band));
    decoder.recycle(band);
    ASSERT_GT(DecodeMemory::held(), before) << "the decoder holds its picture between two bands";
    decoder.setJobs({});
    EXPECT_EQ(DecodeMemory::held(), before) << "kept for a job no longer asked for";
    job.fromRow = band.firstRow + band.rowCount;
    decoder.setJobs({job});
    while (decoder.work()) {
    }
    unsigned int rows = 0;
    while (decoder.take(band)) {
        EXPECT_EQ(band.firstRow, job.fromRow + rows) << "begun again where it was";
        rows += band.rowCount;
        decoder.recycle(band);
    }
    EXPECT_EQ(job.fromRow + rows, 2048u);
    EXPECT_EQ(DecodeMemory::held(), before);
}

// Two pictures of one name on their way at once (a picture the cache let go
// of while a screen still draws it, and the name loaded again): the file
// damaged after both were loaded drops both, each after its own line, so
// that nothing waits for them; the file replaced by one of another size
// drops the older picture (its size is no longer the file's) and sends the
// newer whole.
TEST_F(PictureUploadsTest, TwoPicturesOfOneNameEachArriveOrAreDropped)
{
    const auto loaded = [this](const std::string& name) {
        auto* texture = new CCTexture2D();
        EXPECT_TRUE(texture->initWithImageFileDecodedOnUse(name)) << name;
        return texture;
    };
    struct Case {
        const char* name;
        bool damaged; // else replaced by a picture of another size
    };
    for (const Case& c : {Case{"damaged after loading", true}, Case{"replaced by another size", false}}) {
        SCOPED_TRACE(c.name);
        PictureUploads::purge();
        copies.calls.clear();
        writeSolidPng("shared.png", 64, 64, {1, 2, 3, 255});
        CCTexture2D* older = loaded("shared.png");
        if (!c.damaged) writeSolidPng("shared.png", 64, 128, {4, 5, 6, 255});
        CCTexture2D* newer = loaded("shared.png");
        if (c.damaged) dir.write("shared.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'));
        PictureUploads& uploads = PictureUploads::shared();
        uploads.add(older);
        uploads.add(newer);
        testing_support::LogCapture log;
        for (int frame = 0; frame < 50 && !uploads.allComplete(); ++frame) uploads.pump(Clock::seconds() + 1);
        EXPECT_TRUE(uploads.allComplete()) << "a picture waits for bands that never come";
        EXPECT_TRUE(uploads.complete(older));
        EXPECT_TRUE(uploads.complete(newer));
        EXPECT_TRUE(older->decodeFailed());
        if (c.damaged) {
            EXPECT_TRUE(newer->decodeFailed());
            EXPECT_EQ(copies.paths(Kind::Drop).size(), 2u);
            EXPECT_EQ(log.count("cannot read the pixels of \"shared.png\""), 2);
            EXPECT_EQ(log.count("cannot read image \"shared.png\""), 1) << "the damaged file, opened once";
        } else {
            EXPECT_FALSE(newer->decodeFailed());
            EXPECT_TRUE(sentWhole(newer, {4, 5, 6, 255}));
        }
        PictureUploads::purge();
        older->release();
        newer->release();
    }
}

// The renderer changes while pictures are on their way (a second GL
// context): the copies begun for the first go on nowhere, and the second
// gets every picture whole, each from one storage of its own, the one being
// decoded begun again from its file under its new job.
TEST_F(PictureUploadsTest, ASecondRendererMidwayGetsEveryPictureWholeFromOneStorage)
{
    CCTexture2D* a = sheet("a.png", 256, 1024, {10, 20, 30, 255});
    CCTexture2D* b = sheet("b.png", 256, 1024, {40, 50, 60, 255});
    ASSERT_TRUE(a && b);
    PictureUploads& uploads = PictureUploads::shared();
    uploads.putFirst({b});
    EXPECT_FALSE(uploads.pump(Clock::seconds() + secondsFor(256 * 256) * 3.5));
    ASSERT_GT(HeadlessRenderer::rowsCopied(b), 0u);
    ASSERT_LT(HeadlessRenderer::rowsCopied(b), 1024u) << "b is being decoded at the change";

    KeptCopies second;
    Renderer::setCurrent(&second);
    for (int frame = 0; frame < 50 && !uploads.pump(Clock::seconds() + 1); ++frame) {
    }
    EXPECT_TRUE(uploads.allComplete());
    for (CCTexture2D* t : {a, b}) {
        EXPECT_TRUE(second.hasCopy(t)) << t->path();
        EXPECT_TRUE(uploads.complete(t)) << t->path();
    }
    EXPECT_TRUE(sentWhole(a, {10, 20, 30, 255}));
    EXPECT_TRUE(sentWhole(b, {40, 50, 60, 255}));
    std::vector<std::string> made = second.paths(Kind::Storage);
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"a.png", "b.png"})) << "one storage each";
    EXPECT_EQ(second.paths(Kind::Complete).size(), 2u);
    Renderer::setCurrent(&copies);
}

// The worker, too, lets go of a picture no longer asked for while it waits
// (its bands ahead decoded): its file is closed and what its decoder held is
// given back, though no other job begins.
TEST_F(PictureUploadsTest, TheWorkerKeepsNoDecoderForAPictureNoLongerAskedFor)
{
    writeSolidPng("big.png", 2048, 2048, {1, 2, 3, 255}); // 16 MiB of rows: more than the bands ahead
    const std::string file = std::filesystem::canonical(dir.file("big.png")).string();
    const auto fileOpen = [&file] {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code unknown;
            if (std::filesystem::read_symlink(entry.path(), unknown).string() == file) return true;
        }
        return false;
    };
    const size_t before = DecodeMemory::held();
    BandDecoder decoder(BandDecoder::Mode::Threaded);
    const BandDecoder::Job job = wholeJob(1, "big.png", 2048, 2048);
    decoder.setJobs({job});
    // Waited for, not timed: the worker stops once its bands ahead are decoded.
    for (int look = 0; look < 1000 && DecodeMemory::held() - before < BandDecoder::kBytesAhead; ++look) ::usleep(10000);
    ASSERT_GE(DecodeMemory::held() - before, BandDecoder::kBytesAhead);
    ASSERT_TRUE(fileOpen()) << "the picture is under way";
    decoder.setJobs({});
    // The bands it queued are taken as the main thread takes them.
    BandDecoder::Band band;
    const auto heldBeyondBands = [&] {
        while (decoder.take(band)) decoder.recycle(band);
        return DecodeMemory::held() != before;
    };
    for (int look = 0; look < 500 && (fileOpen() || heldBeyondBands()); ++look) ::usleep(10000);
    EXPECT_FALSE(fileOpen()) << "the file stays open";
    EXPECT_EQ(DecodeMemory::held(), before) << "kept for a job no longer asked for";
}

namespace {

// A picture decoded on use, loaded outside the cache (as one the cache let
// go of while a screen still draws it, and its name loaded again).
CCTexture2D* loadedOnUse(const std::string& name)
{
    auto* texture = new CCTexture2D();
    EXPECT_TRUE(texture->initWithImageFileDecodedOnUse(name)) << name;
    return texture;
}

// The reason on the texture's line saying its pixels cannot be read.
std::string droppedFor(const testing_support::LogCapture& log, const std::string& path)
{
    const std::string start = "cannot read the pixels of \"" + path + "\": ";
    for (const std::string& line : log.lines())
        if (line.find(start) != std::string::npos) return line.substr(line.find(start) + start.size());
    return std::string();
}

} // namespace

// Two pictures of one name and size whose file is cut short after their
// storage (their first bands read whole, the rest damaged): both are dropped
// once, with the same reason, their copies with them, and nothing waits,
// also when a draw of the newer meets the damage first (the older then has
// no storage and is told by the newer's failure alone).
TEST_F(PictureUploadsTest, TwoPicturesOfOneNameCutShortMidwayAreEachDroppedOnce)
{
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "the newer drawn" : "sent ahead");
        PictureUploads::purge();
        copies.calls.clear();
        // Four bands of 256 rows; rows that do not repeat, so that a cut
        // file ends near where it is cut.
        const std::string path = dir.file("cut.png");
        ASSERT_TRUE(render_test::writePng(path, 256, 1024, [](int x, int y) {
            const auto level = static_cast<uint8_t>((x * 7919 + y * 104729 + x * y) >> 3);
            return render_test::Rgba{level, static_cast<uint8_t>(level ^ y), static_cast<uint8_t>(x ^ y), 255};
        }));
        CCTexture2D* older = loadedOnUse("cut.png");
        CCTexture2D* newer = loadedOnUse("cut.png");
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        testing_support::LogCapture log;
        PictureUploads& uploads = PictureUploads::shared();
        uploads.add(older);
        uploads.add(newer);
        if (drawn) uploads.finish(newer);
        for (int frame = 0; frame < 50 && !uploads.allComplete(); ++frame) uploads.pump(Clock::seconds() + 1);
        EXPECT_TRUE(uploads.allComplete()) << "a picture waits for bands that never come";
        for (CCTexture2D* texture : {older, newer}) {
            EXPECT_TRUE(texture->decodeFailed());
            EXPECT_TRUE(uploads.complete(texture));
            EXPECT_EQ(HeadlessRenderer::copyOf(texture), nullptr) << "a half copy kept";
        }
        EXPECT_EQ(copies.paths(Kind::Storage).size(), drawn ? 1u : 2u) << "the first bands were read whole";
        EXPECT_EQ(copies.paths(Kind::Drop).size(), 2u);
        EXPECT_EQ(log.count("cannot read the pixels of \"cut.png\""), 2) << "one line each";
        const std::string why = droppedFor(log, "cut.png");
        EXPECT_NE(why.find("it is not drawn"), std::string::npos) << why;
        EXPECT_EQ(why.find("stopped coming"), std::string::npos) << "dropped for want of bands: " << why;
        for (const std::string& line : log.lines())
            if (line.find("cannot read the pixels of") != std::string::npos) {
                EXPECT_NE(line.find(why), std::string::npos) << "another reason: " << line;
            }
        PictureUploads::purge();
        older->release();
        newer->release();
    }
}

// The decoder's jobs around a failure: the failed band of a job of the same
// file and size that the main thread has meanwhile taken away is taken all
// the same, costs no room in the bands ahead and leaves the decoder idle; set
// again under its id it is not done again; the file set again under a new id
// (a job made after the failure) is read again, and a job of another file
// is decoded whole among them.
TEST_F(PictureUploadsTest, AFailedBandOfAJobTakenAwayIsHarmlessAndANewJobReadsTheFileAgain)
{
    dir.write("bad.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'));
    writeSolidPng("good.png", 2048, 1024, {1, 2, 3, 255}); // 8 MiB of rows: the bands ahead, whole
    const size_t before = DecodeMemory::held();
    testing_support::LogCapture log;
    BandDecoder decoder(BandDecoder::Mode::Synchronous);
    const BandDecoder::Job good = wholeJob(9, "good.png", 2048, 1024);
    decoder.setJobs({wholeJob(1, "bad.png", 64, 64), wholeJob(2, "bad.png", 64, 64), good});
    ASSERT_TRUE(decoder.work());
    EXPECT_EQ(log.count("cannot read image \"bad.png\""), 1);
    decoder.setJobs({good}); // job 2 taken away before its band is taken
    decoder.setJobs({wholeJob(2, "bad.png", 64, 64), good}); // and set again
    int goodBands = 0;
    while (decoder.work()) ++goodBands;
    const size_t bandBytes = static_cast<size_t>(BandDecoder::bandRows(2048)) * 2048 * 4;
    EXPECT_EQ(static_cast<size_t>(goodBands), BandDecoder::kBytesAhead / bandBytes)
        << "failed bands took room in the bands ahead";
    std::map<uint64_t, int> failures;
    unsigned int goodRows = 0;
    BandDecoder::Band band;
    while (decoder.take(band)) {
        if (band.kind == BandDecoder::Band::Kind::Failed) {
            ++failures[band.id];
            EXPECT_TRUE(band.last);
            EXPECT_TRUE(band.rgba.empty());
        }
        if (band.id == good.id) goodRows += band.rowCount;
        decoder.recycle(band);
    }
    EXPECT_EQ(goodRows, 1024u);
    EXPECT_EQ(failures, (std::map<uint64_t, int>{{1, 1}, {2, 1}})) << "job 2 done again, or never told";
    EXPECT_EQ(log.count("cannot read image \"bad.png\""), 1) << "opened again for job 2";
    EXPECT_TRUE(decoder.idle());

    decoder.setJobs({wholeJob(3, "bad.png", 64, 64)});
    while (decoder.work()) {
    }
    ASSERT_TRUE(decoder.take(band));
    EXPECT_EQ(band.id, 3u);
    EXPECT_EQ(band.kind, BandDecoder::Band::Kind::Failed);
    decoder.recycle(band);
    EXPECT_EQ(log.count("cannot read image \"bad.png\""), 2) << "a job set after the failure reads the file itself";
    EXPECT_TRUE(decoder.idle());
    EXPECT_EQ(DecodeMemory::held(), before);
}

// The failed bands of a picture told by another's failure still wait when
// the renderer changes (a second GL context) or the uploads end: the newer
// renderer's jobs read the file again and drop the picture once, nothing
// waits, and ending leaves nothing held.
TEST_F(PictureUploadsTest, FailedBandsWaitingAtASecondRendererOrTheEndLeaveNothingBehind)
{
    // The frame's time ends at the first picture dropped, its fellow's bands untaken.
    class EndsTheFrameAtADrop : public KeptCopies {
    public:
        void dropCopy(CCTexture2D* texture) override
        {
            KeptCopies::dropCopy(texture);
            Clock::advance(1);
        }
    };
    for (const bool purged : {false, true}) {
        SCOPED_TRACE(purged ? "the uploads end" : "a second renderer");
        PictureUploads::purge();
        writeSolidPng("shared.png", 64, 64, {1, 2, 3, 255});
        CCTexture2D* older = loadedOnUse("shared.png");
        CCTexture2D* newer = loadedOnUse("shared.png");
        dir.write("shared.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'));
        const size_t before = DecodeMemory::held();
        EndsTheFrameAtADrop first;
        Renderer::setCurrent(&first);
        testing_support::LogCapture log;
        PictureUploads& uploads = PictureUploads::shared();
        uploads.add(older);
        uploads.add(newer);
        EXPECT_FALSE(uploads.pump(Clock::seconds() + 0.5));
        ASSERT_TRUE(older->decodeFailed());
        ASSERT_FALSE(newer->decodeFailed()) << "its failed bands were taken in the same frame";
        KeptCopies second;
        if (purged) {
            PictureUploads::purge();
            EXPECT_EQ(DecodeMemory::held(), before);
            Renderer::setCurrent(&second);
            PictureUploads::shared().add(newer); // a later start sends it anew
        } else {
            Renderer::setCurrent(&second);
        }
        PictureUploads& now = PictureUploads::shared();
        for (int frame = 0; frame < 50 && !now.allComplete(); ++frame) now.pump(Clock::seconds() + 0.5);
        EXPECT_TRUE(now.allComplete()) << "a picture waits for bands that never come";
        EXPECT_TRUE(newer->decodeFailed());
        EXPECT_TRUE(second.paths(Kind::Storage).empty());
        EXPECT_EQ(log.count("cannot read the pixels of \"shared.png\""), 2) << "one line each";
        EXPECT_EQ(log.count("cannot read image \"shared.png\""), 2) << "read again for the second renderer only";
        PictureUploads::purge();
        EXPECT_EQ(DecodeMemory::held(), before);
        Renderer::setCurrent(&copies);
        older->release();
        newer->release();
    }
}
