// A screen's advertisements, music, overlays, rewards and the press handlers
// of its power-up and purchase buttons.
#include "screens/QZPScreen.h"

#include "screens/QZPObjectButton.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/QZPShopButtons.h"
#include "screens/ScreenModelAccess.h"

#include "engine/base/CCPoolManager.h"
#include "engine/base/RefPtr.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/scene/CCMenu.h"
#include "engine/scene/CCScene.h"
#include "engine/scene/CCSprite.h"
#include "services/QZAdController.h"
#include "services/QZPProgressTables.h"
#include "services/QZPurchaseBridge.h"
#include "services/QZPSettingsController.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelObjectButtonPowerup.h"
#include "model/catalogue/QZModelObjectButtonPurchase.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/catalogue/QZModelSound.h"
#include "model/catalogue/QZSoundBackend.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeSound.h"
#include "model/framework/QZPAttributeString.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenStateTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using engine::CCDirector;
using engine::CCScene;
using testing_support::LogCapture;

namespace {

// One frame at 30 frames a second; 15 of them add up to half a second, the interstitial's hiding
// time.
constexpr float kFrame = 1.0f / 30.0f;

// Records what reaches the music player.
class MusicRecorder : public QZSoundBackend {
public:
    // Installs itself as the sound backend for its lifetime and removes itself on destruction, so
    // no later call reaches a destroyed recorder. Only background music requests are recorded;
    // every other call does nothing.
    MusicRecorder() { install(this); }
    ~MusicRecorder() override { install(nullptr); }
    int play2d(const std::string&, bool, float) override { return -1; }
    void stop(int) override {}
    bool isLoop(int) const override { return false; }
    void setLoop(int, bool) override {}
    void setVolume(int, float) override {}
    float volume(int) const override { return 0; }
    void setFinishCallback(int, FinishCallback) override {}
    void uncache(const std::string&) override {}
    void stopBackgroundMusic(bool) override {}
    void playBackgroundMusic(const std::string& path, bool loop) override { played.push_back({path, loop}); }

    struct Piece {
        std::string path;
        bool loop;
    };
    std::vector<Piece> played;
};

// The runtime side of a power-up or purchase button, as the screen's handlers see it.
class FakeShopButton : public QZPObjectButton, public QZPPowerupButtonHandle, public QZPPurchaseButtonHandle {
public:
    // Builds the button on an empty sprite and autoreleases it, so the pool holds the new
    // reference until the screen that asked for it takes its own.
    static FakeShopButton* make()
    {
        auto* button = new FakeShopButton();
        button->initWithNormalSprite(engine::CCSprite::create(), nullptr, nullptr, nullptr, nullptr);
        button->autorelease();
        return button;
    }
    // asset starts null and is set by a test after the screen builds the button, because the
    // factory that makes buttons receives no model.
    QZModelAssetPowerup* powerupAsset() const override { return asset; }
    // Each handler the screen may call appends its name to events, so a test can compare the whole
    // sequence of calls in order.
    void registerRefill() override { events.push_back("refill"); }
    void buy() override { events.push_back("buy"); }
    void purchaseCompleted(const std::string& productId) override { events.push_back("completed " + productId); }

    QZModelAssetPowerup* asset = nullptr;
    std::vector<std::string> events;
};

// A screen that plays the game-field part for the overlays above it.
class FakeField : public QZPScreen {
public:
    // Reporting itself as a game field is what lets an overlay added to it find it as
    // parentGameField; resume calls and given power-ups are recorded instead of acted on.
    bool isGameField() const override { return true; }
    void resume() override { ++resumed; }
    void givePowerup(QZModel* powerup, bool above) override
    {
        given.push_back(powerup);
        aboveCharacters = above;
    }
    int resumed = 0;
    std::vector<QZModel*> given;
    bool aboveCharacters = false;
};

class ScreenServicesTest : public testing_support::ScreenStateTest {
protected:
    void SetUp() override
    {
        // Both special button classes get a factory that returns a FakeShopButton, so a screen
        // built from such a model holds a button whose handler calls can be seen.
        ScreenStateTest::SetUp();
        for (const char* cls : {"QZModelObjectButtonPowerup", "QZModelObjectButtonPurchase"})
            registerButtonClass(cls, {[](engine::CCNode*, engine::CCNode*, engine::CCNode*) -> QZPObjectButton* {
                                          return FakeShopButton::make();
                                      },
                                      false});
    }

    void TearDown() override
    {
        // An empty entry removes the factories again, so no other suite gets fake buttons.
        registerButtonClass("QZModelObjectButtonPowerup", {});
        registerButtonClass("QZModelObjectButtonPurchase", {});
        ScreenStateTest::TearDown();
    }

    template <class T> T* create(const std::string& className)
    {
        // A model of the wrong class casts to null; the failure is reported and null is still
        // returned to the caller.
        auto* model = dynamic_cast<T*>(QZModelController::sharedInstance()->createModel(className));
        EXPECT_NE(model, nullptr);
        return model;
    }

    QZModelScreen* screenModel(const std::string& key)
    {
        // Each call adds one image object to the screen model found or created for the key, so a
        // screen built from it has an object even when it has no buttons.
        QZModelScreen* screen = QZModelScreen::findOrCreate(key);
        screen->addScreenChild(QZModelController::sharedInstance()->createModel("QZModelObjectImage"));
        return screen;
    }

    static void setAds(QZModelScreen* screen, const char* banner, float bannerFrequency, const char* interstitial,
                       float interstitialFrequency)
    {
        screen->attributeNamed<QZPAttributeEnum>("Ad Banner")->setValue(banner);
        screen->attributeNamed<QZPAttributeFloat>("Ad Banner Freq.")->setValue(bannerFrequency);
        screen->attributeNamed<QZPAttributeEnum>("Ad Interstitial")->setValue(interstitial);
        screen->attributeNamed<QZPAttributeFloat>("Ad Interstitials Freq.")->setValue(interstitialFrequency);
    }

    // A screen built for the key, not yet in a scene.
    template <class Screen = QZPScreen> static Screen* build(const std::string& key)
    {
        // The screen is autoreleased, so it lives until the pool is drained unless a scene or the
        // test retains it. Its objects are made from the model before init, and the update is
        // scheduled so it runs on each main-loop frame.
        auto* screen = new Screen();
        screen->autorelease();
        screen->createObjectsFromModel(key);
        screen->init();
        screen->scheduleUpdate();
        return screen;
    }

    static QZPScreen* run(QZPScreen* screen)
    {
        // The screen goes in at tag 0, and one main-loop pass with zero delta makes it enter the
        // running scene, which shows its ads once, as the ad tests count.
        CCScene* scene = CCScene::create();
        scene->addChild(screen, 0, 0);
        CCDirector::sharedDirector()->runWithScene(scene);
        CCDirector::sharedDirector()->mainLoop(0);
        return screen;
    }

};


} // namespace

TEST_F(ScreenServicesTest, BannerShowsOnEverySecondShowingAndInterstitialsCountSeparately)
{
    // Banner frequency 2 and interstitial frequency 3 over four showings (one on entry, three
    // here). The banner counter goes 1, 0 (shown), 1, 0 (shown), giving two banners; the
    // interstitial counter goes 1, 2, 0 at the third, then 1. Every showing logs one line, four in
    // all.
    setAds(screenModel("Menu"), "kAdMob", 2, "kNoAds", 3);
    LogCapture log;
    QZPScreen* screen = run(build("Menu")); // entering the scene shows the ads once
    for (int i = 0; i < 3; ++i) screen->showAds();
    EXPECT_EQ(log.count("[Menu] banner: kAdMob interstitial: kNoAds"), 4);
    EXPECT_EQ(log.count("[QZAdAdMob] show banner"), 2);
    const auto* model = dynamic_cast<QZModelScreen*>(screen->model());
    EXPECT_EQ(model->bannerCounter(), 0);
    EXPECT_EQ(model->interstitialCounter(), 1); // reset at the third showing
}

TEST_F(ScreenServicesTest, WithAdsRemovedNothingIsCountedOrLogged)
{
    setAds(screenModel("Menu"), "kAdMob", 1, "kAdMob", 1);
    // With ads removed, the showings on entry and here leave no log line and leave the counter
    // untouched.
    QZPSettingsController::shared()->setAdsRemoved(true);
    LogCapture log;
    QZPScreen* screen = run(build("Menu"));
    screen->showAds();
    EXPECT_FALSE(log.contains("banner:"));
    EXPECT_FALSE(log.contains("[QZAdAdMob]"));
    EXPECT_EQ(dynamic_cast<QZModelScreen*>(screen->model())->bannerCounter(), 0);
}

TEST_F(ScreenServicesTest, InterstitialHidesTheObjectsForHalfASecond)
{
    // Interstitial frequency 1 shows one on entry and hides the root node.
    setAds(screenModel("Menu"), "kNoAds", 100, "kAdMob", 1);
    LogCapture log;
    QZPScreen* screen = run(build("Menu"));
    EXPECT_TRUE(log.contains("[QZAdAdMob] show interstitial"));
    EXPECT_FALSE(screen->rootNode()->isVisible());
    // Fifteen frames bring the hidden time to about half a second and the objects are still
    // hidden; two more frames pass it and they show again.
    for (int i = 0; i < 15; ++i) CCDirector::sharedDirector()->mainLoop(kFrame);
    EXPECT_FALSE(screen->rootNode()->isVisible());
    for (int i = 0; i < 2; ++i) CCDirector::sharedDirector()->mainLoop(kFrame);
    EXPECT_TRUE(screen->rootNode()->isVisible());
}

TEST_F(ScreenServicesTest, NoAdsInterstitialKeepsTheObjectsAndASkippedShowingDoesNotCount)
{
    setAds(screenModel("Menu"), "kNoAds", 100, "kNoAds", 1);
    QZPScreen* screen = run(build("Menu"));
    // A kNoAds interstitial, even when it is due, leaves the objects shown.
    EXPECT_TRUE(screen->rootNode()->isVisible());
    auto* model = dynamic_cast<QZModelScreen*>(screen->model());
    // With frequency 5 the next showing counts to 1, the skipped one leaves it at 1, and the one
    // after counts to 2.
    model->attributeNamed<QZPAttributeFloat>("Ad Interstitials Freq.")->setValue(5);
    screen->showAds();
    EXPECT_EQ(model->interstitialCounter(), 1);
    screen->skipNextInterstitial();
    screen->showAds();
    EXPECT_EQ(model->interstitialCounter(), 1);
    screen->showAds();
    EXPECT_EQ(model->interstitialCounter(), 2);
}

TEST_F(ScreenServicesTest, MusicComesFromTheScreenElseFromTheFieldElseFromTheMainMenu)
{
    MusicRecorder player;
    auto* menuMusic = create<QZModelSound>("QZModelSound");
    auto* fieldMusic = create<QZModelSound>("QZModelSound");
    QZModelScreen* mainMenu = screenModel("QZPScreenMainMenu");
    mainMenu->attributeNamed<QZPAttributeSound>("Music")->setValue(menuMusic);
    QZModelScreen* field = screenModel("Field");
    screenModel("Hud");

    // The HUD is an overlay of a FakeField, which is what makes the field's music, and after it
    // the main menu's, the fallbacks it reaches.
    auto* fieldScreen = build<FakeField>("Field");
    QZPScreen* hud = build("Hud");
    fieldScreen->addOverlay(hud);
    ASSERT_EQ(hud->parentGameField(), fieldScreen);

    hud->playBackgroundMusic(); // the field has no music: the main menu's plays
    ASSERT_EQ(player.played.size(), 1u);
    EXPECT_EQ(player.played.back().path, menuMusic->path());

    // Once the field has music with looping on, the HUD plays that instead, looped.
    field->attributeNamed<QZPAttributeSound>("Music")->setValue(fieldMusic);
    field->attributeNamed<QZPAttributeBoolean>("Loop Music")->setValue(true);
    hud->playBackgroundMusic();
    ASSERT_EQ(player.played.size(), 2u);
    EXPECT_EQ(player.played.back().path, fieldMusic->path());
    EXPECT_TRUE(player.played.back().loop);

    QZPScreen* menu = build("QZPScreenMainMenu"); // not on a field: its own music only
    menu->playBackgroundMusic();
    EXPECT_EQ(player.played.back().path, menuMusic->path());
    // A plain screen on the Field key that is no overlay of a field: with the field's music
    // cleared it starts nothing, and the main menu's music is not used for it.
    QZPScreen* plain = build("Field");
    field->attributeNamed<QZPAttributeSound>("Music")->setValue(nullptr);
    const std::size_t before = player.played.size();
    plain->playBackgroundMusic();
    EXPECT_EQ(player.played.size(), before);
}

TEST_F(ScreenServicesTest, OverlayHidesTheScreenBelowAndClosingGivesItBack)
{
    screenModel("Menu");
    screenModel("Popup");
    QZPScreen* menu = run(build("Menu"));
    QZPScreen* popup = build("Popup");
    // Adding the popup makes it a child of the menu screen, hides the menu's own objects and makes
    // the popup the top screen.
    menu->addOverlay(popup);
    EXPECT_FALSE(menu->rootNode()->isVisible());
    EXPECT_EQ(popup->getParent(), menu);
    EXPECT_EQ(QZPScreen::topScreen(), popup);

    LogCapture log;
    // Closing detaches the popup, shows the menu's objects again, hides the popup's ads and shows
    // the menu's ads, which is logged as its banner line.
    popup->close();
    EXPECT_TRUE(menu->rootNode()->isVisible());
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(log.contains("[Popup] hide ads"));
    EXPECT_TRUE(log.contains("[Menu] banner:")); // the screen below shows its ads again
}

TEST_F(ScreenServicesTest, ClosingAnOverlayOfAGameFieldResumesTheField)
{
    screenModel("Field");
    screenModel("Pause");
    auto* field = build<FakeField>("Field");
    run(field);
    QZPScreen* pause = build("Pause");
    field->addOverlay(pause);
    // Closing the pause overlay of a game field resumes the field once and removes the overlay,
    // leaving only the root node as a child.
    pause->close();
    EXPECT_EQ(field->resumed, 1);
    EXPECT_EQ(field->getChildrenCount(), 1u); // the root node alone
}

TEST_F(ScreenServicesTest, CoinPowerupsRewardTheGlobalScoreAndOtherPowerupsNothing)
{
    screenModel("Menu");
    QZPScreen* screen = run(build("Menu"));
    auto* coin = create<QZModelAssetPowerup>("QZModelAssetPowerup");
    coin->attributeNamed<QZPAttributeEnum>("Powerup Type")->setValue("kPowerupCoin");
    coin->attributeNamed<QZPAttributeFloat>("Reward Coins")->setValue(5);
    coin->attributeNamed<QZPAttributeFloat>("Reward Points")->setValue(20);
    auto* magnet = create<QZModelAssetPowerup>("QZModelAssetPowerup");
    magnet->attributeNamed<QZPAttributeEnum>("Powerup Type")->setValue("kPowerupMagnet");
    magnet->attributeNamed<QZPAttributeFloat>("Reward Coins")->setValue(5);

    // The magnet carries reward coins too, yet gives nothing; only the coin type rewards.
    screen->givePowerup(magnet, false);
    EXPECT_EQ(scoreRecordFor("").coins.total, 0);
    // Two coins of 5 coins and 20 points each bring the global record (empty key) to 10 coins for
    // session, total and best, and to 40 session points.
    screen->givePowerup(coin, false);
    screen->givePowerup(coin, false);
    const QZPScoreRecord& global = scoreRecordFor("");
    EXPECT_EQ(global.coins.session, 10);
    EXPECT_EQ(global.coins.total, 10);
    EXPECT_EQ(global.coins.best, 10);
    EXPECT_EQ(global.points.session, 40);
}

// stock is the inventory before the press, givenTimes how often the field must receive the
// power-up, and stockAfter the inventory after the press.
struct PowerupPressCase {
    const char* name;
    bool onField;
    bool unlimited;
    int stock;
    int givenTimes;
    int stockAfter;
};

class PowerupPressTest : public ScreenServicesTest, public ::testing::WithParamInterface<PowerupPressCase> {};

TEST_P(PowerupPressTest, GivesFromTheInventoryOnlyOnAGameFieldAndAlwaysRegistersTheRefill)
{
    const PowerupPressCase& c = GetParam();
    auto* asset = create<QZModelAssetPowerup>("QZModelAssetPowerup");
    auto* model = create<QZModelObjectButtonPowerup>("QZModelObjectButtonPowerup");
    model->attributeNamed<QZPAttributeBoolean>("Unlimited Use")->setValue(c.unlimited);
    model->attributeNamed<QZPAttributeEnum>("Layering")->setValue("kAboveCharacter");
    // The button model is the only child of its screen, so it becomes buttons().at(0); it goes on
    // the game-field key or on a UI key, as the case says.
    QZModelScreen::findOrCreate(c.onField ? "Field" : "Menu")->addScreenChild(model);
    QZPSettingsController::shared()->setInventoryAmount(asset, c.stock);

    QZPScreen* screen = nullptr;
    FakeField* field = nullptr;
    if (c.onField) {
        field = build<FakeField>("Field");
        screen = run(field);
    } else {
        screen = run(build("Menu"));
    }
    auto* button = dynamic_cast<FakeShopButton*>(screen->buttons().at(0));
    ASSERT_NE(button, nullptr);
    // The asset is set after the build because the factory makes bare buttons; the press then runs
    // the screen's handler for it.
    button->asset = asset;
    button->activate();

    // Every case registers the refill exactly once, whether or not anything was given.
    EXPECT_EQ(button->events, std::vector<std::string>{"refill"});
    EXPECT_EQ(QZPSettingsController::shared()->inventoryAmount(asset), c.stockAfter);
    if (field) {
        EXPECT_EQ(field->given.size(), static_cast<std::size_t>(c.givenTimes));
        if (c.givenTimes > 0) {
            EXPECT_EQ(field->given[0], asset);
            // The layering set to kAboveCharacter reaches the field as the above flag.
            EXPECT_EQ(field->aboveCharacters, model->isAboveCharacter());
        }
    }
}

// With stock 2 on a field, one is given and 1 is left; with 0, nothing is given; Unlimited gives
// with 0 and leaves the stock at 0; on a UI screen nothing is given and the stock stays at 2.
INSTANTIATE_TEST_SUITE_P(Cases, PowerupPressTest,
                         ::testing::Values(PowerupPressCase{"FromStock", true, false, 2, 1, 1},
                                           PowerupPressCase{"EmptyStock", true, false, 0, 0, 0},
                                           PowerupPressCase{"Unlimited", true, true, 0, 1, 0},
                                           PowerupPressCase{"OnAUiScreen", false, false, 2, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// events is the exact handler sequence expected from one press, and hiddenAfter says whether the
// button is hidden once pressed.
struct PurchasePressCase {
    const char* name;
    const char* method;
    const char* storeId;
    float interval;
    std::vector<std::string> events;
    bool hiddenAfter;
};

class PurchasePressTest : public ScreenServicesTest, public ::testing::WithParamInterface<PurchasePressCase> {};

TEST_P(PurchasePressTest, TakesThePurchaseMethodAndHidesIntervalButtons)
{
    const PurchasePressCase& c = GetParam();
    auto* model = create<QZModelObjectButtonPurchase>("QZModelObjectButtonPurchase");
    model->attributeNamed<QZPAttributeEnum>("Purchase Method")->setValue(c.method);
    model->attributeNamed<QZPAttributeString>("Store Identifier")->setValue(c.storeId);
    model->attributeNamed<QZPAttributeFloat>("Interval")->setValue(c.interval);
    QZModelScreen::findOrCreate("Shop")->addScreenChild(model);
    QZPScreen* screen = run(build("Shop"));
    auto* button = dynamic_cast<FakeShopButton*>(screen->buttons().at(0));
    ASSERT_NE(button, nullptr);
    // Press once and compare the handler calls with the row.
    button->activate();
    EXPECT_EQ(button->events, c.events);
    EXPECT_EQ(button->isVisible(), !c.hiddenAfter);
}

// Currency and rewarded-video methods call buy. An in-app purchase with an identifier gets its
// completion with that identifier during the press, and one without an identifier gets nothing. An
// interval of 1 hides the button after the press.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchasePressTest,
    ::testing::Values(PurchasePressCase{"Coins", "kInGameCurrency", "", 0, {"buy"}, false},
                      PurchasePressCase{"InApp", "kInAppPurchase", "com.game.coins", 0, {"completed com.game.coins"}, false},
                      PurchasePressCase{"InAppWithoutIdentifier", "kInAppPurchase", "", 0, {}, false},
                      PurchasePressCase{"RewardedVideo", "kRewardedVideos", "", 0, {"buy"}, false},
                      PurchasePressCase{"EveryOtherVisit", "kInGameCurrency", "", 1, {"buy"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenServicesTest, OnlyTheScreenThatAskedClearsThePurchaseAndVideoCompletions)
{
    struct Case {
        const char* method;
        std::function<void()> completeAgain; // what the service does when it completes once more
        const char* completion;
    };
    const Case cases[] = {
        {"kInAppPurchase", [] { QZPurchaseBridge::shared()->purchase("com.game.coins"); }, "completed com.game.coins"},
        {"kRewardedVideos", [] { QZAdController::shared()->rewardedVideoDidFinish(); }, "buy"},
    };
    screenModel("Menu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const std::string key = std::string("Shop ") + c.method;
        auto* model = create<QZModelObjectButtonPurchase>("QZModelObjectButtonPurchase");
        model->attributeNamed<QZPAttributeEnum>("Purchase Method")->setValue(c.method);
        model->attributeNamed<QZPAttributeString>("Store Identifier")->setValue("com.game.coins");
        QZModelScreen::findOrCreate(key)->addScreenChild(model);
        QZPScreen* shop = build(key);
        QZPScreen* menu = build("Menu");
        // The test retains both screens and drains the pool, so each is destroyed exactly when the
        // test releases it; the button is retained so its events can be read after the shop is
        // gone.
        shop->retain();
        menu->retain();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        auto* button = dynamic_cast<FakeShopButton*>(shop->buttons().at(0));
        ASSERT_NE(button, nullptr);
        button->retain();
        // The press triggers one completion, which is recorded on the button.
        button->activate();

        // A screen that asked for nothing leaves the shop's completion in place.
        menu->release();
        // Completing again while the shop lives adds the same event a second time.
        c.completeAgain();
        EXPECT_EQ(button->events, (std::vector<std::string>{c.completion, c.completion}));

        // The shop takes it with it: a late completion reaches nobody.
        shop->release();
        c.completeAgain();
        EXPECT_EQ(button->events.size(), 2u);
        button->release();
    }
}

TEST_F(ScreenServicesTest, PurchaseButtonsNotDueThisVisitAreLeftOut)
{
    auto* model = create<QZModelObjectButtonPurchase>("QZModelObjectButtonPurchase");
    // Interval 2 over four fresh builds of the shop: the purchase button is made on the first and
    // third visits and left out on the second and fourth.
    model->attributeNamed<QZPAttributeFloat>("Interval")->setValue(2);
    QZModelScreen::findOrCreate("Shop")->addScreenChild(model);
    std::vector<std::size_t> shown;
    for (int visit = 0; visit < 4; ++visit) shown.push_back(build("Shop")->buttons().size());
    EXPECT_EQ(shown, (std::vector<std::size_t>{1, 0, 1, 0}));
}

TEST_F(ScreenServicesTest, SpecialButtonsWithoutRuntimeClassAreLeftOut)
{
    // With the factory for the power-up class removed, the screen has no runtime class for this
    // button model.
    registerButtonClass("QZModelObjectButtonPowerup", {});
    create<QZModelObjectButtonPowerup>("QZModelObjectButtonPowerup");
    // The model is fetched back through the controller's list of its class; the screen built from
    // it has neither a button nor an object for it.
    auto* model = dynamic_cast<QZModelObjectButtonPowerup*>(
        QZModelController::sharedInstance()->modelsOfClass("QZModelObjectButtonPowerup").at(0));
    QZModelScreen::findOrCreate("Menu")->addScreenChild(model);
    QZPScreen* screen = build("Menu");
    EXPECT_TRUE(screen->buttons().empty());
    EXPECT_TRUE(screen->objects().empty());
}

TEST_F(ScreenServicesTest, TouchControlsLeaveTheDispatcherWithTheirScreen)
{
    screenModel("Menu");
    // A node that is also a touch delegate, claiming every touch that begins.
    struct Control : engine::CCNode, engine::CCTouchDelegate {
        bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    };
    auto* screen = build("Menu");
    // The screen holds the pool's reference and the test's. Releasing the test's and draining the
    // pool destroys it, and the control's registration must go with it.
    screen->retain();
    auto* control = new Control();
    control->init();
    screen->rootNode()->addChild(control); // the test keeps its own reference too
    engine::CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher();
    // Registered directly with the dispatcher, not through the screen.
    touches->addTargetedDelegate(control, 0, true);
    ASSERT_TRUE(touches->isRegistered(control));
    screen->release();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_FALSE(touches->isRegistered(control));
    // Balances new: the control lived this long only because the test kept its reference.
    control->release();
}

TEST_F(ScreenServicesTest, MuteButtonsSwitchTheStoredFlagsAndShowThemAsTheirPressedLook)
{
    for (const char* action : {"kMuteBackgroundMusic", "kMuteSoundEffects"}) {
        // Two sound-control buttons on the Options screen, one for each mute action, found again
        // by their action.
        auto* model = create<QZModelObjectButton>("QZModelObjectButtonSoundControl");
        model->actionAttribute()->setValue(action);
        QZModelScreen::findOrCreate("Options")->addScreenChild(model);
    }
    QZPScreen* screen = run(build("Options"));
    QZPObjectButton* music = screen->buttonForAction("kMuteBackgroundMusic");
    QZPObjectButton* effects = screen->buttonForAction("kMuteSoundEffects");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effects, nullptr);
    QZPSettingsController* progress = QZPSettingsController::shared();
    EXPECT_FALSE(music->isSelected());

    // Each press flips the stored flag for its own action only and shows the pressed look while
    // muted; a second press unmutes and clears that look.
    music->releaseAndActivate();
    EXPECT_TRUE(progress->isMusicMuted());
    EXPECT_FALSE(progress->isEffectsMuted());
    EXPECT_TRUE(music->isSelected());
    EXPECT_FALSE(effects->isSelected());

    music->releaseAndActivate();
    EXPECT_FALSE(progress->isMusicMuted());
    EXPECT_FALSE(music->isSelected());
}

// What the finger does to a mute button, through its menu as the mouse drives it.
enum class Gesture { Press, Hold, DragOff, DragIn, ReleaseInside, ReleaseOutside };

struct MuteGestureCase {
    const char* name;
    bool startMuted;
    std::vector<Gesture> gestures;
    bool mutedAfter;
};

// Makes failures name the case instead of dumping its bytes.
void PrintTo(const MuteGestureCase& c, std::ostream* os)
{
    *os << c.name;
}

class MuteGestureTest : public ScreenServicesTest, public ::testing::WithParamInterface<MuteGestureCase> {};

TEST_P(MuteGestureTest, TheIconAlwaysShowsTheStoredSetting)
{
    const MuteGestureCase& c = GetParam();
    auto* model = create<QZModelObjectButton>("QZModelObjectButtonSoundControl");
    model->actionAttribute()->setValue("kMuteSoundEffects");
    // Placed on the model, since the button takes the model's position every frame.
    model->setPosition(engine::CCPoint(500, 300)); // the button follows its model every frame
    QZModelScreen::findOrCreate("Options")->addScreenChild(model);
    QZPSettingsController* progress = QZPSettingsController::shared();
    progress->setEffectsMuted(c.startMuted);
    QZPScreen* screen = run(build("Options"));
    QZPObjectButton* button = screen->buttonForAction("kMuteSoundEffects");
    ASSERT_NE(button, nullptr);
    auto* menu = dynamic_cast<engine::CCMenu*>(button->getParent());
    ASSERT_NE(menu, nullptr);
    // 100 by 100, so the local point (50, 50) is the button's middle.
    button->setContentSize(engine::CCSize(100, 100));
    EXPECT_EQ(button->isSelected(), c.startMuted);

    // Touch points in window coordinates (top-left origin): the middle of the
    // button, and a point well away from it.
    const float winHeight = CCDirector::sharedDirector()->getWinSize().height;
    const engine::CCPoint inside = button->convertToWorldSpace(engine::CCPoint(50, 50));
    engine::RefPtr<engine::CCTouch> touch(new engine::CCTouch());
    touch->release(); // the holder keeps the one reference across frames
    // Sets the touch to the button's middle or to (20, 20), flipping the world y into window y
    // against the window height.
    const auto moveTo = [&](bool in) {
        touch->setTouchInfo(1, in ? inside.x : 20, in ? winHeight - inside.y : 20);
    };
    for (Gesture gesture : c.gestures) {
        switch (gesture) {
        case Gesture::Press:
            moveTo(true);
            ASSERT_TRUE(menu->ccTouchBegan(touch.get(), nullptr));
            break;
        case Gesture::Hold: CCDirector::sharedDirector()->mainLoop(1.0f / 60); break;
        case Gesture::DragOff:
            moveTo(false);
            menu->ccTouchMoved(touch.get(), nullptr);
            break;
        case Gesture::DragIn:
            moveTo(true);
            menu->ccTouchMoved(touch.get(), nullptr);
            break;
        case Gesture::ReleaseInside:
        case Gesture::ReleaseOutside:
            moveTo(gesture == Gesture::ReleaseInside);
            // The touch is moved to where the finger lifts before it ends, so the menu judges the
            // release at that point.
            menu->ccTouchMoved(touch.get(), nullptr);
            menu->ccTouchEnded(touch.get(), nullptr);
            break;
        }
        // After every gesture, not only the last, the selected look must match the stored setting,
        // so pressing or dragging alone never shows a flip that has not happened.
        EXPECT_EQ(button->isSelected(), progress->isEffectsMuted()) << "after gesture " << static_cast<int>(gesture);
    }
    EXPECT_EQ(progress->isEffectsMuted(), c.mutedAfter);
}

using G = Gesture;
// Only a release inside after a press flips the setting. Dragging off and releasing outside keeps
// it, and dragging back in restores the flip. In MutedTwoPresses the first press unmutes, the
// second is dragged off, and the third mutes again.
INSTANTIATE_TEST_SUITE_P(
    Table, MuteGestureTest,
    ::testing::Values(
        MuteGestureCase{"MutedPressRelease", true, {G::Press, G::Hold, G::ReleaseInside}, false},
        MuteGestureCase{"SoundingPressRelease", false, {G::Press, G::Hold, G::ReleaseInside}, true},
        MuteGestureCase{"MutedDragOffReleaseOutside", true, {G::Press, G::DragOff, G::Hold, G::ReleaseOutside}, true},
        MuteGestureCase{"SoundingDragOffReleaseOutside", false, {G::Press, G::DragOff, G::Hold, G::ReleaseOutside},
                        false},
        MuteGestureCase{"MutedDragOffAndBack", true, {G::Press, G::DragOff, G::DragIn, G::Hold, G::ReleaseInside},
                        false},
        MuteGestureCase{"SoundingDragOffAndBack", false, {G::Press, G::DragOff, G::DragIn, G::ReleaseInside}, true},
        MuteGestureCase{"MutedInOutInOut", true, {G::Press, G::DragOff, G::DragIn, G::DragOff, G::ReleaseOutside},
                        true},
        MuteGestureCase{"SoundingInOutInOut", false, {G::Press, G::DragOff, G::DragIn, G::DragOff, G::ReleaseOutside},
                        false},
        MuteGestureCase{"MutedTwoPresses", true,
                        {G::Press, G::ReleaseInside, G::Press, G::DragOff, G::ReleaseOutside, G::Press,
                         G::ReleaseInside},
                        true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenServicesTest, ReplacingTheSceneHidesTheAdsUnlessTheNextScreenWantsABanner)
{
    // Menu shows no banner; Shop shows one.
    setAds(screenModel("Menu"), "kNoAds", 1, "kNoAds", 100);
    setAds(screenModel("Shop"), "kAdMob", 1, "kNoAds", 100);
    QZPScreen* menu = run(build("Menu"));
    struct Case {
        const char* next;
        bool hides;
    };
    for (const Case& c : {Case{"Shop", false}, Case{"Menu", true}}) {
        CCScene* scene = CCScene::create();
        scene->addChild(build(c.next), 0, 0);
        LogCapture log;
        // Menu's ads are hidden on leaving unless the incoming screen wants a banner: going to
        // Shop hides nothing, while going to another Menu does.
        menu->replaceScene(scene);
        EXPECT_EQ(log.contains("[Menu] hide ads"), c.hides) << c.next;
    }
}

TEST_F(ScreenServicesTest, RemovingAdsHidesTheRemoveAdsPurchasesHereAndOnScreensWithin)
{
    // Shop and Inner each get a remove-ads purchase button first and a coins purchase button
    // second, which fixes their order in buttons().
    for (const char* key : {"Shop", "Inner"}) {
        for (const char* type : {"kPurchaseRemoveAds", "kPurchaseCoins"}) {
            auto* model = create<QZModelObjectButtonPurchase>("QZModelObjectButtonPurchase");
            model->attributeNamed<QZPAttributeEnum>("Type")->setValue(type);
            QZModelScreen::findOrCreate(key)->addScreenChild(model);
        }
    }
    QZPScreen* shop = run(build("Shop"));
    QZPScreen* inner = build("Inner");
    // Inner sits under Shop's root node, which is how removeAds reaches screens within it.
    shop->rootNode()->addChild(inner);
    LogCapture log;
    // Removing ads hides only the remove-ads purchases, on both screens, and hides each screen's
    // ads.
    shop->removeAds();
    for (const QZPScreen* screen : {shop, inner}) {
        const std::vector<QZPObjectButton*> buttons = screen->buttons();
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_FALSE(buttons[0]->isVisible()) << "remove-ads purchase";
        EXPECT_TRUE(buttons[1]->isVisible()) << "other purchase";
    }
    EXPECT_TRUE(log.contains("[Shop] hide ads"));
    EXPECT_TRUE(log.contains("[Inner] hide ads"));
}
