/*
 * Tests the ad controller, the purchase bridge and the platform services, each run against a
 * user-default file in a fresh temporary directory and a reset ad controller. Parameterised cases
 * check which shared network object the controller picks for each banner or interstitial key, and
 * which networks initAdNetworks sets up for a given list of per-screen ad choices. Other tests
 * register completions on a Buyer owner and check that they run inside the triggering call and
 * reach nobody once the owner is released. Alerts, exit and window-mode changes are checked
 * through dialog and window objects the tests install and remove themselves.
 */
#include "engine/base/CCObject.h"
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCUserDefault.h"
#include "services/QZAdAdMob.h"
#include "services/QZAdAppLovin.h"
#include "services/QZAdChartboost.h"
#include "services/QZAdController.h"
#include "services/QZAdFacebook.h"
#include "services/QZAdHeyzap.h"
#include "services/QZAdIAd.h"
#include "services/QZAdLeadBolt.h"
#include "services/QZAdRevMob.h"
#include "services/QZAdVungle.h"
#include "services/QZPAlertDialog.h"
#include "services/QZPSettingsController.h"
#include "services/QZPWindowRequests.h"
#include "services/QZPlatformServices.h"
#include "services/QZPurchaseBridge.h"
#include "tests/services/support/FakeProjectFacts.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class ServicesTest : public ::testing::Test {
protected:
    // The store path is set before the shared store is purged, so the next use of the store reads
    // this test's file; the ad controller is reset so an earlier test's networks and completions
    // do not carry over.
    void SetUp() override
    {
        engine::CCUserDefault::setFilePath(dir.file("UserDefault.xml"));
        engine::CCUserDefault::purgeSharedUserDefault();
        QZAdController::shared()->resetForTesting();
    }
    // Undoes what a test may have created in the shared controllers, the director and the user
    // store, and finalizes the pool manager so later tests start without them.
    void TearDown() override
    {
        QZAdController::shared()->resetForTesting();
        QZPSettingsController::purge();
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        engine::CCUserDefault::purgeSharedUserDefault();
    }

    // Holds the UserDefault.xml that SetUp points the user store at.
    testing_support::TempDir dir;
    // Its ads list gives the per-screen banner and interstitial keys that AdInitTest expects
    // initAdNetworks to act on.
    FakeProjectFacts facts;
};

// A null banner or interstitial means the key gives no network in that role.
struct NetworkCase {
    const char* key;
    QZAdObject* banner;
    QZAdObject* interstitial;
};

class AdNetworkChoiceTest : public ServicesTest, public ::testing::WithParamInterface<NetworkCase> {};

// Both factories return the networks' shared instances, so the cases compare pointers; the key is
// streamed so a failure names its case.
TEST_P(AdNetworkChoiceTest, KeyGivesNetwork)
{
    EXPECT_EQ(QZAdController::createBannerNetwork(GetParam().key), GetParam().banner) << GetParam().key;
    EXPECT_EQ(QZAdController::createInterstitialNetwork(GetParam().key), GetParam().interstitial) << GetParam().key;
}

// Chartboost and Vungle exist only as interstitials; kNoAds, kCustom, the wrongly cased "kadmob"
// and the empty key give no network in either role, so matching is exact and case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Keys, AdNetworkChoiceTest,
    ::testing::Values(NetworkCase{"kAdMob", QZAdAdMob::shared(), QZAdAdMob::shared()},
                      NetworkCase{"kChartboost", nullptr, QZAdChartboost::shared()},
                      NetworkCase{"kiAd", QZAdIAd::shared(), QZAdIAd::shared()},
                      NetworkCase{"kRevMob", QZAdRevMob::shared(), QZAdRevMob::shared()},
                      NetworkCase{"kAppLovin", QZAdAppLovin::shared(), QZAdAppLovin::shared()},
                      NetworkCase{"kLeadBolt", QZAdLeadBolt::shared(), QZAdLeadBolt::shared()},
                      NetworkCase{"kFacebook", QZAdFacebook::shared(), QZAdFacebook::shared()},
                      NetworkCase{"kVungle", nullptr, QZAdVungle::shared()},
                      NetworkCase{"kHeyzap", QZAdHeyzap::shared(), QZAdHeyzap::shared()},
                      NetworkCase{"kNoAds", nullptr, nullptr}, NetworkCase{"kCustom", nullptr, nullptr},
                      NetworkCase{"kadmob", nullptr, nullptr}, NetworkCase{"", nullptr, nullptr}));

// Two shows of the same key log two show lines, so repeats are not skipped; kNoAds then hides the
// current banner once and leaves no banner network.
TEST_F(ServicesTest, NoAdsHidesTheBannerNetwork)
{
    testing_support::LogCapture log;
    QZAdController* ads = QZAdController::shared();
    ads->showBanner("kAdMob");
    ads->showBanner("kAdMob");
    EXPECT_EQ(log.count("[QZAdAdMob] show banner"), 2);
    ads->showBanner("kNoAds");
    EXPECT_EQ(log.count("[QZAdAdMob] hide banner"), 1);
    EXPECT_EQ(ads->bannerNetwork(), nullptr);
    EXPECT_FALSE(ads->isBannerShown());
}

// After a Facebook interstitial, the custom key leaves no interstitial network.
TEST_F(ServicesTest, CustomInterstitialLeavesNone)
{
    testing_support::LogCapture log;
    QZAdController* ads = QZAdController::shared();
    ads->showInterstitial("kFacebook");
    EXPECT_TRUE(log.contains("[QZAdFacebook] show interstitial"));
    ads->showInterstitial("kCustom");
    EXPECT_EQ(ads->interstitialNetwork(), nullptr);
}

// name becomes the test name; each screen is a banner and interstitial key pair; adsRemoved is
// handed to the settings before the networks are set up.
struct InitCase {
    const char* name;
    std::vector<QZPProjectFacts::ScreenAds> screens;
    bool adsRemoved;
    std::map<QZAdObject*, int> inits; // networks set up, besides Heyzap's one
};

class AdInitTest : public ServicesTest, public ::testing::WithParamInterface<InitCase> {};

// Counts are taken as differences from the values read before initAdNetworks, since the shared
// networks keep their counts from earlier tests. Heyzap gets one extra set-up in every case,
// "none" and "ads removed" included, and becomes the rewarded network.
TEST_P(AdInitTest, NetworksSetUpForTheScreens)
{
    const InitCase& c = GetParam();
    facts.ads = c.screens;
    QZPSettingsController::shared()->setAdsRemoved(c.adsRemoved);
    QZAdObject* all[] = {QZAdAdMob::shared(),    QZAdChartboost::shared(), QZAdIAd::shared(),
                         QZAdRevMob::shared(),   QZAdAppLovin::shared(),   QZAdLeadBolt::shared(),
                         QZAdFacebook::shared(), QZAdVungle::shared(),     QZAdHeyzap::shared()};
    std::map<QZAdObject*, int> before;
    for (QZAdObject* n : all) before[n] = n->initCount();
    QZAdController* ads = QZAdController::shared();
    EXPECT_FALSE(ads->isRewardedVideoAvailable());
    ads->initAdNetworks();
    EXPECT_TRUE(ads->isRewardedVideoAvailable());
    EXPECT_EQ(ads->rewardedNetwork(), QZAdHeyzap::shared());
    for (QZAdObject* n : all) {
        auto expected = c.inits.count(n) ? c.inits.at(n) : 0;
        if (n == QZAdHeyzap::shared()) expected += 1;
        EXPECT_EQ(n->initCount() - before[n], expected) << c.name;
    }
}

// Worked case: an AppLovin banner and a RevMob interstitial give AppLovin 1 and RevMob 2, so the
// AppLovin banner brings one RevMob set-up of its own. Facebook named twice on one screen and
// LeadBolt named on two screens are each set up once; with ads removed only Heyzap is set up.
INSTANTIATE_TEST_SUITE_P(
    Screens, AdInitTest,
    ::testing::Values(
        InitCase{"none", {}, false, {}},
        InitCase{"admob banner, chartboost interstitial",
                 {{"kAdMob", "kChartboost"}},
                 false,
                 {{QZAdAdMob::shared(), 1}, {QZAdChartboost::shared(), 1}}},
        InitCase{"applovin also sets up revmob",
                 {{"kAppLovin", "kNoAds"}, {"kNoAds", "kRevMob"}},
                 false,
                 {{QZAdAppLovin::shared(), 1}, {QZAdRevMob::shared(), 2}}},
        InitCase{"leadbolt only as interstitial",
                 {{"kLeadBolt", "kVungle"}, {"kiAd", "kLeadBolt"}, {"kFacebook", "kFacebook"}},
                 false,
                 {{QZAdVungle::shared(), 1}, {QZAdIAd::shared(), 1}, {QZAdLeadBolt::shared(), 1},
                  {QZAdFacebook::shared(), 1}}},
        InitCase{"ads removed", {{"kAdMob", "kChartboost"}}, true, {}}),
    [](const ::testing::TestParamInfo<InitCase>& info) {
        // Each character other than a letter or digit becomes '_', so "admob banner, chartboost
        // interstitial" gives "admob_banner__chartboost_interstitial"; the cast keeps isalnum away
        // from negative char values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// An owner of completions that, as every owner must, clears them when it goes.
class Buyer : public engine::CCObject {
public:
    ~Buyer() override
    {
        QZAdController::shared()->clearRewardedVideoCallback(this);
        QZPurchaseBridge::shared()->clearCallback(this);
        QZPlatformServices::shared()->clearAlertCallback(this);
    }
    void rewarded() { ++rewards; }
    void purchased(const std::string& productId) { products.push_back(productId); }
    void answered(bool yes) { answers.push_back(yes); }

    // Each completion call is recorded, in call order, so tests can check how many ran and with
    // what.
    int rewards = 0;
    std::vector<std::string> products;
    std::vector<bool> answers;
};

// Each completion runs before the call that triggers it returns, and the rewarded completion stays
// registered after use, so the second show raises rewards to 2. No dialog is installed here, and
// the alert answers true.
TEST_F(ServicesTest, CompletionsRunInsideTheCallAndStayForLaterOnes)
{
    Buyer* buyer = new Buyer();
    QZAdController::shared()->setRewardedVideoCallback(buyer, static_cast<QZRewardedVideoCallback>(&Buyer::rewarded));
    QZAdController::shared()->showRewardedVideo();
    EXPECT_EQ(buyer->rewards, 1);
    QZAdController::shared()->showRewardedVideo();
    EXPECT_EQ(buyer->rewards, 2);

    QZPurchaseBridge::shared()->setCallback(buyer, static_cast<QZPurchaseCallback>(&Buyer::purchased));
    QZPurchaseBridge::shared()->purchase("com.game.coins");
    EXPECT_EQ(buyer->products, std::vector<std::string>{"com.game.coins"});

    QZPlatformServices::shared()->showAlert("Reset?", buyer, static_cast<QZAlertCallback>(&Buyer::answered));
    EXPECT_EQ(buyer->answers, std::vector<bool>{true});
    buyer->release();
}

// The alert dialog the desktop installs, answering as a player would.
class AnsweringDialog : public QZPAlertDialog {
public:
    // The dialog installs itself on construction and removes itself on destruction, so no later
    // alert reaches a destroyed dialog.
    explicit AnsweringDialog(bool answer) : m_answer(answer) { install(this); }
    ~AnsweringDialog() override { install(nullptr); }
    // Records each request and answers with the value given at construction.
    bool show(Kind kind, const std::string& message) override
    {
        shown.emplace_back(kind, message);
        return m_answer;
    }
    std::vector<std::pair<Kind, std::string>> shown;

private:
    bool m_answer;
};

// A fresh buyer and dialog per answer; the dialog goes out of scope at the end of each round, so
// the second round sees only its own request.
TEST_F(ServicesTest, AnAlertWithACompletionIsAQuestionAnsweredInsideTheCall)
{
    for (const bool answer : {false, true}) {
        Buyer* buyer = new Buyer();
        AnsweringDialog dialog(answer);
        QZPlatformServices::shared()->showAlert("Reset?", buyer, static_cast<QZAlertCallback>(&Buyer::answered));
        EXPECT_EQ(buyer->answers, std::vector<bool>{answer});
        ASSERT_EQ(dialog.shown.size(), 1u);
        EXPECT_EQ(dialog.shown[0].first, QZPAlertDialog::Kind::Question);
        EXPECT_EQ(dialog.shown[0].second, "Reset?");
        buyer->release();
    }
}

// A null owner and callback make the alert a notice rather than a question.
TEST_F(ServicesTest, AnAlertWithoutACompletionIsANotice)
{
    AnsweringDialog dialog(true);
    QZPlatformServices::shared()->showAlert("Sorry!", nullptr, nullptr);
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].first, QZPAlertDialog::Kind::Notice);
    EXPECT_EQ(dialog.shown[0].second, "Sorry!");
}

// Releasing an owner that is not the stored one leaves the stored completion in place, so the
// first show still rewards buyer. Once buyer is released, its destructor has cleared its
// completions, and the later calls must reach nobody.
TEST_F(ServicesTest, CompletionAfterItsOwnerIsGoneReachesNobody)
{
    Buyer* buyer = new Buyer();
    Buyer* other = new Buyer();
    QZAdController::shared()->setRewardedVideoCallback(buyer, static_cast<QZRewardedVideoCallback>(&Buyer::rewarded));
    QZPurchaseBridge::shared()->setCallback(buyer, static_cast<QZPurchaseCallback>(&Buyer::purchased));
    other->release(); // not the stored owner: the stored completion stays
    QZAdController::shared()->showRewardedVideo();
    EXPECT_EQ(buyer->rewards, 1);
    buyer->release();
    // Under the address sanitizer a call into the freed buyer would fail here.
    QZAdController::shared()->showRewardedVideo();
    QZPurchaseBridge::shared()->purchase("com.game.coins");
    QZPlatformServices::shared()->showAlert("Again?", nullptr, nullptr);
}

// Installs itself for its lifetime and records each request as text, in order.
class FakeWindow : public QZPWindowRequests {
public:
    FakeWindow() { install(this); }
    ~FakeWindow() override { install(nullptr); }
    void postFullscreen(bool fullscreen) override { requests.push_back(fullscreen ? "fullscreen" : "windowed"); }
    void postClose() override
    {
        // The progress is already in the user store when the window is asked to close.
        requests.push_back(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("QZP_muteEffectsSound")
                               ? "close after save"
                               : "close");
    }
    std::vector<std::string> requests;
};

// The store is loaded and the effects muted before exit; "close after save" shows the mute flag
// was already in the user store when the close was posted.
TEST_F(ServicesTest, ExitSavesThenClosesTheWindow)
{
    FakeWindow window;
    testing_support::LogCapture log;
    QZPSettingsController* store = QZPSettingsController::shared();
    store->load();
    store->setEffectsMuted(true);
    QZPlatformServices::shared()->exitApplication();
    EXPECT_TRUE(log.contains("Exit"));
    EXPECT_EQ(window.requests, std::vector<std::string>{"close after save"});
}

// With no window installed, exit ends the director, which shows after one main-loop step of 1/60
// s.
TEST_F(ServicesTest, ExitWithoutWindowEndsTheDirector)
{
    QZPlatformServices::shared()->exitApplication();
    engine::CCDirector::sharedDirector()->mainLoop(1.0f / 60);
    EXPECT_TRUE(engine::CCDirector::sharedDirector()->isEnded());
}

// Each mode switch is posted in call order; score reporting is also checked to be off.
TEST_F(ServicesTest, WindowModeIsPosted)
{
    FakeWindow window;
    QZPlatformServices::shared()->switchWindowMode(true);
    QZPlatformServices::shared()->switchWindowMode(false);
    EXPECT_EQ(window.requests, (std::vector<std::string>{"fullscreen", "windowed"}));
    EXPECT_FALSE(QZPlatformServices::shared()->isScoreReportingEnabled());
}

} // namespace
