// The power-up button's labels in a project with a bitmap font: the amount
// in store and the time to the next refill.
#include "screens/buttons/QZPObjectButtonPowerup.h"

#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCTextureCache.h"
#include "engine/scene/CCLabelBMFont.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelObjectButtonPowerup.h"
#include "services/QZPWallClock.h"
#include "tests/screens/buttons/ButtonTestBase.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <string>

namespace {

class PowerupLabelsTest : public ButtonTestBase {
protected:
    void SetUp() override
    {
        ButtonTestBase::SetUp();
        // The previous resource root is saved so that TearDown can restore it. Otherwise later
        // tests in the same process would resolve relative paths under this test's temporary
        // directory.
        m_oldRoot = engine::CCFileUtils::sharedFileUtils()->getResourceRoot();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(project.path());
        // The font file's name is built from the new font model's id. A model with id 7, for
        // example, gets data/fonts/QZModelFont_ID7.fnt under the project root.
        QZModel* font = QZModelController::sharedInstance()->createModel("QZModelFont");
        writeFont("data/fonts/QZModelFont_ID" + std::to_string(font->id()) + ".fnt");
        // The clock is frozen at 1000 so that the refill countdown moves only when the test calls
        // advance.
        QZPWallClock::setManual(1000);
    }
    void TearDown() override
    {
        // Teardown undoes SetUp in reverse order. The clock returns to system time, the fonts and
        // textures loaded from the temporary project are dropped from the shared caches, and only
        // then is the old root restored.
        QZPWallClock::useSystemTime();
        engine::CCLabelBMFont::purgeCachedData();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(m_oldRoot);
        ButtonTestBase::TearDown();
    }

    // Digits and the colon, each 6 points wide.
    void writeFont(const std::string& name)
    {
        std::string chars;
        // The loop runs from '0' to ':', which is 11 characters because ':' directly follows '9'.
        // That matches "chars count=11". Each glyph sits at x = (c - '0') * 6, so '0' is at 0 and
        // ':' is at 60, inside the 128-wide page.
        for (int c = '0'; c <= ':'; ++c)
            chars += "char id=" + std::to_string(c) + " x=" + std::to_string((c - '0') * 6) +
                     " y=0 width=6 height=10 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=15\n";
        project.write(name, "info face=\"Digits\" size=10\ncommon lineHeight=12 base=10 scaleW=128 scaleH=16 "
                            "pages=1\npage id=0 file=\"digits.png\"\nchars count=11\n" + chars);
        // The page image is 128 by 16 to match scaleW and scaleH in the font text. Its pixel
        // contents do not matter, because the tests only read back label strings.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 128, 16, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        // An ASSERT inside this void helper ends only writeFont, not SetUp, so a failed save still
        // lets the test body run.
        ASSERT_EQ(IMG_SavePNG(surface, project.file("data/fonts/digits.png").c_str()), 0);
        SDL_FreeSurface(surface);
    }

    // The temporary directory is the project root for the fixture's lifetime. Both the .fnt file
    // and digits.png are written into it.
    testing_support::TempDir project;
    std::string m_oldRoot;
};

} // namespace

TEST_F(PowerupLabelsTest, TheRefillLabelShowsTheTimeLeftAndTheCountTheAmount)
{
    auto* magnet = create<QZModelAssetPowerup>("QZModelAssetPowerup");
    auto* model = create<QZModelObjectButtonPowerup>("QZModelObjectButtonPowerup");
    // The button's action attribute holds the power-up asset's id as text. This links the button
    // to the asset whose inventory it shows.
    model->actionAttribute()->setValue(std::to_string(magnet->id()));
    setFloat(model, "Max Refill", 3);
    // 63 minutes times 60 is 3780 seconds.
    setFloat(model, "Refill Timeout", 63); // minutes: 3780 s
    auto* button = dynamic_cast<QZPObjectButtonPowerup*>(createButtonForModel(model, nullptr));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->countLabel(), nullptr);
    ASSERT_NE(button->refillLabel(), nullptr);
    // Nothing is in store yet, so the count starts at "0".
    EXPECT_STREQ(button->countLabel()->getString(), "0");

    // 55 seconds on, 3780 − 55 = 3725 seconds remain, which is 1 h 2 min 5 s. The label reads that
    // only after update runs.
    QZPWallClock::advance(55);
    button->update(0.1f);
    EXPECT_STREQ(button->refillLabel()->getString(), "01:02:05"); // 3725 s left
    EXPECT_TRUE(button->refillLabel()->isVisible());

    // An amount of 3 equals "Max Refill", so the store is full. The next update hides the
    // countdown.
    QZPSettingsController::shared()->setInventoryAmount(magnet, 3);
    button->update(0.1f);
    EXPECT_STREQ(button->countLabel()->getString(), "3");
    EXPECT_FALSE(button->refillLabel()->isVisible()); // full: nothing to wait for
}
