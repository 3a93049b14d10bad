// The storage a backend makes for a picture, seen through the record of its
// storage calls (the headless backend making its copies as a backend with
// textures makes them): a good picture of any form gets exactly one storage
// of its size, whether it goes up ahead of its first draw, a part a call, or
// with that draw; a file whose header declares more than it holds gets none,
// however it is asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/StorageRecord.h"
#include "tests/engine/render/DecodedPictures.h"
#include "tests/engine/render/PictureForms.h"
#include "tests/engine/render/PngForms.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

class PictureStorageTest : public render_test::RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        renderer.setMakesCopies(true);
    }

    // Sends the texture ahead eight rows' worth a call, as a loading screen does; the calls it took.
    int sendAhead(CCTexture2D* texture)
    {
        int calls = 0;
        for (bool complete = false; !complete && calls < 1000; ++calls) {
            size_t budget = 8 * size_t(texture->getPixelsWide());
            complete = renderer.uploadAhead(texture, budget);
        }
        return calls;
    }

    const std::vector<StorageRecord::Entry>& storage() { return renderer.storageRecord().entries(); }

    // Every form a picture may take, PNG's included, each written as a file of its own.
    std::vector<std::string> writeEveryForm(unsigned int width, unsigned int height)
    {
        std::vector<std::string> names;
        for (const render_test::PngForm& form : render_test::everyPngForm()) {
            std::vector<uint8_t> rgba;
            names.push_back(std::string(form.name) + ".png");
            EXPECT_TRUE(render_test::writePngForm(dir.file(names.back()), width, height, form, rgba));
        }
        for (const render_test::PictureForm& form : render_test::everyOtherForm()) {
            names.push_back(form.name);
            dir.write(names.back(), form.write(width, height).bytes);
        }
        return names;
    }
};

bool sameEntry(const StorageRecord::Entry& entry, const CCTexture2D* texture, unsigned int width, unsigned int height)
{
    return entry.texture == texture && entry.width == width && entry.height == height;
}

} // namespace

TEST_F(PictureStorageTest, AGoodPictureOfEveryFormGetsOneStorageOfItsSize)
{
    for (const std::string& name : writeEveryForm(37, 29)) {
        SCOPED_TRACE(name);
        for (const bool ahead : {true, false}) {
            SCOPED_TRACE(ahead ? "sent ahead" : "sent by its first draw");
            renderer.storageRecord().clear();
            CCTextureCache::sharedTextureCache()->removeAllTextures();
            CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(name);
            ASSERT_NE(texture, nullptr);
            EXPECT_TRUE(storage().empty()) << "nothing made at load";
            if (ahead) {
                EXPECT_GT(sendAhead(texture), 3) << "a part a call";
            }
            renderer.textureName(texture);
            ASSERT_EQ(storage().size(), 1u);
            EXPECT_TRUE(sameEntry(storage()[0], texture, 37, 29));
            const std::vector<uint8_t>* copy = HeadlessRenderer::copyOf(texture);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(*copy, render_test::decodedWhole(name));
        }
    }
    // A picture decoded now goes up whole, with its storage.
    renderer.storageRecord().clear();
    CCTexture2D* now = CCTextureCache::sharedTextureCache()->addImage("JPEG");
    ASSERT_NE(now, nullptr);
    ASSERT_EQ(storage().size(), 1u);
    EXPECT_TRUE(sameEntry(storage()[0], now, 37, 29));
}

// Files of every form whose headers declare 8192 x 8192 or 16384 x 16384
// pixels over 64 x 64 of data: sent ahead, drawn, or decoded now, they get
// no storage at all and are dropped.
TEST_F(PictureStorageTest, AFileWhoseHeaderLiesGetsNoStorage)
{
    for (unsigned int side : {8192u, 16384u}) {
        for (const render_test::LyingFile& file : render_test::lyingFiles(side)) {
            SCOPED_TRACE(file.name + " declaring " + std::to_string(side));
            CCTextureCache::sharedTextureCache()->removeAllTextures();
            renderer.storageRecord().clear();
            dir.write(file.name, file.bytes);
            testing_support::LogCapture log;
            CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(file.name);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(sendAhead(texture), 1) << "found out at its first band";
            renderer.textureName(texture);
            EXPECT_TRUE(texture->decodeFailed());
            EXPECT_EQ(HeadlessRenderer::copyOf(texture), nullptr);
            EXPECT_EQ(texture->backendResource(), nullptr);
            dir.write("now-" + file.name, file.bytes);
            EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage("now-" + file.name), nullptr) << "decoded now";
            EXPECT_TRUE(storage().empty()) << storage().size() << " storage calls, the first of "
                                           << storage().front().width << " x " << storage().front().height;
            EXPECT_EQ(log.count("[CCTexture2D] cannot read the pixels of \"" + file.name + "\""), 1);
        }
    }
}
