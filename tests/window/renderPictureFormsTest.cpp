// Pictures of every form in a real GL context, decoded now or on use (sent
// ahead or by their first draw): the window shows each picture as decoded;
// in a second context (the first one gone with its window) each is read
// again from its file and shown the same; a file cut short meanwhile shows
// nothing there, after one log line.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/CCSprite.h"
#include "tests/engine/render/DecodedPictures.h"
#include "tests/engine/render/PictureForms.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/window/DrawnFrame.h"
#include "tests/window/GoldenWindowTest.h"

using namespace engine;

namespace {

// Every picture and both windows are 48 x 32, so a drawn frame and a decoded picture compare byte
// for byte.
constexpr int kWidth = 48;
constexpr int kHeight = 32;

struct Form {
    const char* name;
    // Returns the whole file as bytes, in that form's own encoding.
    std::function<std::string()> write; // an opaque kWidth x kHeight picture
};

std::string pngBytes()
{
    // All bytes start at 255, so every fourth byte (alpha) stays opaque; the others take the low
    // byte of i * 7, for example i = 37 gives 259, stored as 3.
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4, 255);
    for (size_t i = 0; i < rgba.size(); ++i)
        if (i % 4 != 3) rgba[i] = uint8_t(i * 7);
    // The PNG is written into a scratch directory that goes away on return, after its bytes have
    // been read back.
    testing_support::TempDir scratch;
    EXPECT_TRUE(render_test::writeRgbaPng(scratch.file("p.png"), kWidth, kHeight, rgba));
    std::ifstream in(scratch.file("p.png"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Form> opaqueForms()
{
    // The lambda copies form, so its write still works after the loop has moved on.
    std::vector<Form> forms = {{"PNG", [] { return pngBytes(); }}};
    for (const render_test::PictureForm& form :
         render_test::formsNamed({"JPEG", "progressive JPEG", "grey JPEG", "GIF", "interlaced GIF", "24-bit BMP",
                                  "8-bit BMP in run lengths", "4-bit BMP"}))
        forms.push_back({form.name, [form] { return form.write(kWidth, kHeight).bytes; }});
    return forms;
}

// Now loads with addImage; both OnUse ways use addImageDecodedOnUse, and OnUseSentAhead also calls
// uploadAhead before any draw.
enum class Way { Now, OnUseSentAhead, OnUseByDraw };

class RenderPictureForms : public GoldenWindowTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openWindow("picture forms", kWidth, kHeight, dir.path())); }

    // The window shows the texture pixel for pixel over green.
    std::vector<uint8_t> drawn(CCTexture2D* texture)
    {
        CCSprite* sprite = CCSprite::createWithTexture(texture);
        // Centred, a 48 x 32 sprite covers the window exactly, and any pixel it leaves undrawn
        // shows the green clear colour.
        sprite->setPosition(CCPoint(kWidth / 2.0f, kHeight / 2.0f));
        return drawn_frame::draw(view, sprite, kWidth, kHeight, {0.0f, 1.0f, 0.0f});
    }

    static std::vector<uint8_t> green()
    {
        std::vector<uint8_t> pixels;
        // The frame of a window in which nothing was drawn: green at every pixel.
        for (int i = 0; i < kWidth * kHeight; ++i) pixels.insert(pixels.end(), {0, 255, 0, 255});
        return pixels;
    }

    // The first context goes with its window; a second one is made for a new window.
    void newContext()
    {
        // Purging the view drops the first window and its context; the new shared view gets a
        // window of the same size with a show-all design.
        CCEGLView::purgeSharedOpenGLView();
        view = CCEGLView::sharedOpenGLView();
        ASSERT_TRUE(view->createWindow("picture forms again", kWidth, kHeight));
        view->setFrameSize(kWidth, kHeight);
        view->setDesignResolutionSize(kWidth, kHeight, kResolutionShowAll);
    }

    CCTexture2D* load(const std::string& name, Way way)
    {
        CCTextureCache* cache = CCTextureCache::sharedTextureCache();
        CCTexture2D* texture = way == Way::Now ? cache->addImage(name) : cache->addImageDecodedOnUse(name);
        if (texture && way == Way::OnUseSentAhead) {
            // budget is set inside the loop, so each call starts from 384; after 100 calls without
            // success the texture is returned anyway.
            for (int call = 0; call < 100; ++call) {
                size_t budget = 8 * kWidth;
                if (Renderer::current()->uploadAhead(texture, budget)) break;
            }
        }
        return texture;
    }

    testing_support::TempDir dir;
};

} // namespace

TEST_F(RenderPictureForms, EveryFormIsShownAndShownAgainInANewContext)
{
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> pictures;
    // Every file is named with .png whatever its form; its expected pixels come from decodedWhole,
    // which must give 48 * 32 * 4 = 6144 bytes.
    for (const Form& form : opaqueForms()) {
        names.push_back(std::string(form.name) + ".png");
        dir.write(names.back(), form.write());
        pictures.push_back(render_test::decodedWhole(names.back()));
        ASSERT_EQ(pictures.back().size(), size_t(kWidth) * kHeight * 4) << names.back();
    }
    for (const Way way : {Way::Now, Way::OnUseSentAhead, Way::OnUseByDraw}) {
        // Emptying the cache for each way means every way loads the files again instead of finding
        // the last way's textures.
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        std::vector<CCTexture2D*> textures;
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i] + " in the first context, way " + std::to_string(int(way)));
            textures.push_back(load(names[i], way));
            ASSERT_NE(textures.back(), nullptr);
            EXPECT_EQ(drawn(textures.back()), pictures[i]);
        }
        ASSERT_NO_FATAL_FAILURE(newContext());
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i] + " in a second context, way " + std::to_string(int(way)));
            // The textures kept from the first context are drawn as they are, with no new load.
            EXPECT_EQ(drawn(textures[i]), pictures[i]) << "read again from its file";
        }
    }
}

TEST_F(RenderPictureForms, AFileCutShortBeforeANewContextShowsNothingThere)
{
    for (const Form& form : opaqueForms()) {
        const std::string name = std::string(form.name) + ".png";
        const std::string bytes = form.write();
        dir.write(name, bytes);
        for (const Way way : {Way::Now, Way::OnUseSentAhead}) {
            SCOPED_TRACE(name + ", way " + std::to_string(int(way)));
            // The cache is emptied and the whole file written again, so each way starts from an
            // intact file even after the previous way cut it short.
            CCTextureCache::sharedTextureCache()->removeAllTextures();
            dir.write(name, bytes);
            CCTexture2D* texture = load(name, way);
            ASSERT_NE(texture, nullptr);
            // This reference is held until the release at the end of the iteration, across the new
            // context.
            texture->retain();
            EXPECT_NE(drawn(texture), green());
            // Only the first 60 percent stays, in whole bytes: a file of 10000 bytes keeps 6000.
            dir.write(name, bytes.substr(0, bytes.size() * 6 / 10));
            ASSERT_NO_FATAL_FAILURE(newContext());
            testing_support::LogCapture log;
            // Drawn twice, but the read failure is expected in the log only once.
            EXPECT_EQ(drawn(texture), green()) << "nothing in its place";
            EXPECT_EQ(drawn(texture), green());
            EXPECT_EQ(log.count("cannot read the pixels of \"" + name + "\""), 1);
            texture->release();
        }
    }
}
