// A picture of any form whose copy in memory was let go once a backend had
// it is read again from its file when asked for (a new GL context, a
// picture decoded on use sent again): unchanged, the same pixels; a file
// that now holds a picture of another size, went, or became a link out of
// the game folder gives nothing after one log line, however often asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/render/CCTexture2D.h"
#include "engine/render/DecodeMemory.h"
#include "tests/engine/render/PictureForms.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/SentToBackend.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// One form of each way of reading.
std::vector<render_test::PictureForm> forms()
{
    return render_test::formsNamed({"JPEG", "progressive JPEG", "GIF", "interlaced GIF", "24-bit BMP", "32-bit BMP",
                                    "8-bit BMP in run lengths"});
}

enum class Change { None, OtherSize, Removed, LinkOut };

class PictureReadAgainTest : public render_test::RenderFixture {
protected:
    // The form's picture of 31 x 20 written afresh as "picture" and loaded,
    // decoded now or on use; null where it does not load.
    CCTexture2D* loaded(const render_test::PictureForm& form, bool onUse)
    {
        std::remove(dir.file("picture").c_str());
        dir.write("picture", form.write(31, 20).bytes);
        auto* texture = new CCTexture2D();
        if (onUse ? texture->initWithImageFileDecodedOnUse("picture") : texture->initWithImageFile("picture"))
            return texture;
        texture->release();
        return nullptr;
    }

    void change(Change how, const render_test::PictureForm& form)
    {
        switch (how) {
        case Change::None: break;
        case Change::OtherSize: dir.write("picture", form.write(20, 31).bytes); break;
        case Change::Removed: ASSERT_EQ(std::remove(dir.file("picture").c_str()), 0); break;
        case Change::LinkOut:
            outside.write("picture", form.write(31, 20).bytes);
            ASSERT_EQ(std::remove(dir.file("picture").c_str()), 0);
            ASSERT_EQ(::symlink(outside.file("picture").c_str(), dir.file("picture").c_str()), 0);
            break;
        }
    }

    testing_support::TempDir outside;
};

struct Case {
    const char* name;
    Change change;
};

const Case kCases[] = {
    {"unchanged", Change::None},
    {"another size", Change::OtherSize},
    {"removed", Change::Removed},
    {"a link out of the game folder", Change::LinkOut},
};

} // namespace

TEST_F(PictureReadAgainTest, APictureDecodedNowIsReadAgainAfterItsUpload)
{
    for (const render_test::PictureForm& form : forms()) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(form.name) + ", " + c.name);
            CCTexture2D* texture = loaded(form, false);
            ASSERT_NE(texture, nullptr);
            const std::vector<uint8_t> first = texture->pixels();
            ASSERT_EQ(first.size(), size_t(31) * 20 * 4);
            const size_t held = DecodeMemory::held();
            texture->pixelsUploaded();
            EXPECT_EQ(held - DecodeMemory::held(), first.size()) << "its copy in memory goes";
            ASSERT_NO_FATAL_FAILURE(change(c.change, form));
            testing_support::LogCapture log;
            for (int ask = 0; ask < 3; ++ask) {
                const std::vector<uint8_t>& again = texture->pixels();
                if (c.change == Change::None) {
                    EXPECT_EQ(again, first) << "ask " << ask;
                } else {
                    EXPECT_TRUE(again.empty()) << "ask " << ask;
                }
            }
            EXPECT_EQ(log.count("cannot read the pixels of \"picture\""), c.change == Change::None ? 0 : 1);
            texture->release();
        }
    }
}

TEST_F(PictureReadAgainTest, APictureDecodedOnUseIsSentAgainFromItsFile)
{
    for (const render_test::PictureForm& form : forms()) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(form.name) + ", " + c.name);
            CCTexture2D* texture = loaded(form, true);
            ASSERT_NE(texture, nullptr);
            std::vector<uint8_t> first;
            render_test::sentLikeABackend(*texture, first);
            ASSERT_EQ(first.size(), size_t(31) * 20 * 4);
            EXPECT_EQ(DecodeMemory::held(), 0u) << "nothing held once sent";
            ASSERT_NO_FATAL_FAILURE(change(c.change, form));
            testing_support::LogCapture log;
            for (int send = 0; send < 3; ++send) {
                std::vector<uint8_t> again;
                render_test::sentLikeABackend(*texture, again);
                if (c.change == Change::None) {
                    EXPECT_EQ(again, first) << "send " << send;
                } else {
                    EXPECT_TRUE(again.empty()) << "send " << send;
                }
            }
            EXPECT_EQ(log.count("cannot read the pixels of \"picture\""), c.change == Change::None ? 0 : 1);
            EXPECT_EQ(DecodeMemory::held(), 0u);
            texture->release();
        }
    }
}
