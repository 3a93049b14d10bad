// An atlas sheet of any form whose file cannot be decoded after all (cut
// short, its data ending before its last row, or a header that declares more
// than the file holds) is dropped whichever way it first goes to the backend,
// sent ahead while a loading screen shows or by the first draw of a sprite
// made of it: one log line, no copy kept, its frames hidden as for a missing
// sheet, and a sprite made of it before draws nothing from then on. The good
// sheet beside it stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/CCSprite.h"
#include "tests/engine/render/PictureForms.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

struct Sheet {
    std::string name;
    std::string bytes;
};

// Sheets of every form that cannot be decoded, each of at least 16 x 16 pixels declared.
std::vector<Sheet> undecodableSheets()
{
    std::vector<Sheet> sheets;
    for (const render_test::PictureForm& form : render_test::everyOtherForm()) {
        const std::string bytes = form.write(64, 64).bytes;
        sheets.push_back({std::string("cut ") + form.name, bytes.substr(0, bytes.size() * 6 / 10)});
    }
    render_test::GifOptions shortData;
    shortData.declaredWidth = 64;
    shortData.declaredHeight = 80;
    sheets.push_back({"GIF whose data ends 16 rows early", render_test::gifPicture(64, 64, 16, shortData).bytes});
    for (const render_test::LyingFile& lying : render_test::lyingFiles(8192)) sheets.push_back({lying.name, lying.bytes});
    for (Sheet& sheet : sheets) sheet.name += ".png";
    return sheets;
}

// An atlas of one 16 x 16 frame named `frame` on `sheet`.
std::string atlas(const std::string& frame, const std::string& sheet)
{
    return "<plist><dict><key>frames</key><dict><key>" + frame + "</key><dict><key>frame</key>"
           "<string>{{0,0},{16,16}}</string></dict></dict><key>metadata</key><dict>"
           "<key>format</key><integer>2</integer><key>textureFileName</key>"
           "<string>" + sheet + "</string></dict></dict></plist>";
}

class DroppedSheetsTest : public render_test::RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        renderer.setMakesCopies(true);
        dir.write("good.png", render_test::jpegPicture(32, 32, {}).bytes);
        dir.write("good.plist", atlas("good", "good.png"));
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("good.plist");
    }

    // Draws the sprite alone; the draw calls made with its sheet.
    size_t drawsOf(CCSprite* sprite)
    {
        renderer.clearCalls();
        sprite->visit();
        Renderer::current()->flush();
        size_t calls = 0;
        for (const auto& call : renderer.calls())
            if (call.texture == sprite->getTexture()) ++calls;
        return calls;
    }
};

} // namespace

TEST_F(DroppedSheetsTest, AnUndecodableSheetOfAnyFormIsDroppedWhicheverWayItFirstGoesUp)
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    int atlases = 0;
    for (const Sheet& sheet : undecodableSheets()) {
        for (const bool ahead : {true, false}) {
            SCOPED_TRACE(sheet.name + (ahead ? ", sent ahead" : ", sent by its first draw"));
            CCTextureCache::sharedTextureCache()->removeTextureForKey(sheet.name);
            const std::string name = "frame" + std::to_string(++atlases);
            dir.write(sheet.name, sheet.bytes);
            dir.write(name + ".plist", atlas(name, sheet.name));
            frames->addSpriteFramesWithFile(name + ".plist");
            CCSpriteFrame* frame = frames->spriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << "its frames stand until it is found undecodable";
            CCSprite* sprite = CCSprite::createWithSpriteFrame(frame);
            ASSERT_NE(sprite, nullptr);
            sprite->retain();
            testing_support::LogCapture log;
            if (ahead) {
                EXPECT_TRUE(CCTextureCache::sharedTextureCache()->uploadAheadUntil(Clock::seconds() + 3600));
            } else {
                drawsOf(sprite); // the draw that finds it out
            }
            EXPECT_TRUE(sprite->getTexture()->decodeFailed());
            EXPECT_EQ(frames->spriteFrameByName(name), nullptr) << "hidden as for a missing sheet";
            EXPECT_EQ(drawsOf(sprite), 0u) << "a sprite made of it before draws nothing";
            EXPECT_EQ(sprite->getTexture()->backendResource(), nullptr) << "no copy kept";
            EXPECT_EQ(log.count("cannot read the pixels of \"" + sheet.name + "\""), 1);
            EXPECT_NE(frames->spriteFrameByName("good"), nullptr) << "the good sheet stays";
            sprite->release();
        }
    }
}
