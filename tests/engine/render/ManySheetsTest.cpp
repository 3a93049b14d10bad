// A big game's many atlas sheets, of every form, decoded on use: loading
// them all holds no picture memory and no open file; sent to a backend one
// after the other, or ahead a band a call as a loading screen sends them,
// each gets one storage of its size and its file is open only while its
// picture goes up; the record of storage calls stays bounded over a long
// session.
#include <gtest/gtest.h>

#include <dirent.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/DecodeMemory.h"
#include "engine/render/PictureUploads.h"
#include "engine/render/Renderer.h"
#include "engine/render/StorageRecord.h"
#include "tests/engine/render/PictureForms.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {

constexpr int kSheets = 210;
constexpr unsigned int kWidth = 256;
constexpr unsigned int kHeight = 192; // one band of sending ahead

int openFiles()
{
    int count = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (::readdir(fds)) ++count;
        ::closedir(fds);
    }
    return count;
}

// Copies made as the GL backend makes them, each band sent ahead taking a
// second on the engine's manual clock: a frame's budget of time sends one.
class SlicedCopies : public HeadlessRenderer {
public:
    void sendRows(CCTexture2D* texture, unsigned int firstRow, unsigned int rowCount, const uint8_t* rgba) override
    {
        HeadlessRenderer::sendRows(texture, firstRow, rowCount, rgba);
        Clock::advance(1);
    }
};

class ManySheetsTest : public render_test::RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        std::vector<std::string> files;
        for (const render_test::PictureForm& form :
             render_test::formsNamed({"JPEG", "progressive JPEG", "GIF", "interlaced GIF", "24-bit BMP",
                                      "8-bit BMP in run lengths"}))
            files.push_back(form.write(kWidth, kHeight).bytes);
        for (int i = 0; i < kSheets; ++i) {
            names.push_back("atlases/sheet" + std::to_string(i) + ".png");
            dir.write(names.back(), files[i % files.size()]);
        }
        writeSolidPng("atlases/plain.png", kWidth, kHeight, {200, 100, 50, 255});
        names.push_back("atlases/plain.png");
        // The file walk keeps the game folder open once it began: open before the counts start.
        auto* first = new CCTexture2D();
        EXPECT_TRUE(first->initWithImageFileDecodedOnUse("atlases/plain.png"));
        first->release();
    }

    // Every sheet loaded as the loading sequence loads atlases; what the decoders held meanwhile at most.
    size_t loadAll()
    {
        const size_t before = DecodeMemory::held();
        DecodeMemory::resetPeak();
        for (const std::string& name : names) {
            CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(name);
            EXPECT_NE(texture, nullptr) << name;
            if (texture) sheets.push_back(texture);
        }
        return DecodeMemory::peak() - before;
    }

    std::vector<std::string> names;
    std::vector<CCTexture2D*> sheets;
};

} // namespace

TEST_F(ManySheetsTest, LoadingThemAllHoldsNoPictureAndNoFile)
{
    const int files = openFiles();
    const size_t heldBefore = DecodeMemory::held();
    const size_t peak = loadAll();
    EXPECT_LT(peak, size_t(kWidth) * kHeight * 4) << "at most a header's read at a time, never a picture";
    EXPECT_EQ(DecodeMemory::held(), heldBefore);
    EXPECT_EQ(openFiles(), files);
}

TEST_F(ManySheetsTest, SentAheadABandACallEachGetsOneStorageWithItsFileOpenOnlyMeanwhile)
{
    SlicedCopies sliced;
    sliced.setMakesCopies(true);
    Renderer::setCurrent(&sliced);
    Clock::useManualTime(0);
    // Decoded on this thread, so that what is open is counted between two calls.
    PictureUploads::purge();
    PictureUploads::setSynchronous(true);
    const int files = openFiles();
    loadAll();
    int mostOpen = 0;
    int calls = 0;
    while (!CCTextureCache::sharedTextureCache()->uploadAheadUntil(Clock::seconds() + 0.5) && calls < 100000) {
        ++calls;
        mostOpen = std::max(mostOpen, openFiles() - files);
    }
    Clock::useSystemTime();
    EXPECT_GE(calls, kSheets) << "a band a call (a sheet is one)";
    EXPECT_LE(mostOpen, 1) << "files open at once while the sheets went up";
    EXPECT_EQ(openFiles(), files);
    EXPECT_EQ(DecodeMemory::held(), 0u) << "the copies are the backend's";
    std::map<const CCTexture2D*, int> storage;
    for (const StorageRecord::Entry& entry : sliced.storageRecord().entries()) {
        EXPECT_EQ(entry.width, kWidth);
        EXPECT_EQ(entry.height, kHeight);
        ++storage[entry.texture];
    }
    for (CCTexture2D* sheet : sheets) {
        EXPECT_EQ(storage[sheet], 1) << sheet->path();
        EXPECT_FALSE(sheet->decodeFailed()) << sheet->path();
        EXPECT_NE(HeadlessRenderer::copyOf(sheet), nullptr) << sheet->path();
    }
    CCTextureCache::purgeSharedTextureCache(); // the copies go while their backend stands
    PictureUploads::setSynchronous(false);
    Renderer::setCurrent(&renderer);
}

// A long session makes many storage calls (render textures made again,
// pictures sent again): the record keeps the last few thousand, the newest last.
TEST_F(ManySheetsTest, TheStorageRecordStaysBoundedOverALongSession)
{
    renderer.setMakesCopies(true);
    renderer.storageRecord().clear();
    constexpr int kCalls = 20000;
    size_t most = 0;
    const CCTexture2D* last = nullptr;
    for (int i = 0; i < kCalls; ++i) {
        auto* target = new CCTexture2D();
        ASSERT_TRUE(target->initAsRenderTarget(4, 4));
        renderer.textureName(target);
        last = target;
        target->release();
        most = std::max(most, renderer.storageRecord().entries().size());
    }
    EXPECT_LE(most, size_t(4096));
    ASSERT_FALSE(renderer.storageRecord().entries().empty());
    EXPECT_EQ(renderer.storageRecord().entries().back().texture, last);
}
