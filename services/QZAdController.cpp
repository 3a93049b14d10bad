/*
 * Routes the screens' ad requests to per-network singletons chosen by exact string keys, and
 * remembers the current banner, interstitial and rewarded-video network. initAdNetworks sets up
 * the networks named by the project's screens. showBanner and showInterstitial swap the current
 * network and hide the previous one. A rewarded video ends in rewardedVideoDidFinish, which the
 * Heyzap network calls from inside showRewardedVideo; it refreshes a visible banner and then runs
 * the completion stored by setRewardedVideoCallback on its target.
 */
#include "services/QZAdController.h"

#include "engine/base/Log.h"
#include "services/QZAdAdMob.h"
#include "services/QZAdAppLovin.h"
#include "services/QZAdChartboost.h"
#include "services/QZAdFacebook.h"
#include "services/QZAdHeyzap.h"
#include "services/QZAdIAd.h"
#include "services/QZAdLeadBolt.h"
#include "services/QZAdRevMob.h"
#include "services/QZAdVungle.h"
#include "services/QZPSettingsController.h"
#include "services/QZPlatformServices.h"
#include "services/QZPProjectFacts.h"

QZAdController* QZAdController::shared()
{
    static QZAdController controller;
    return &controller;
}

void QZAdController::initAdNetworks()
{
    debugLog("[QZAdController] init Ad Networks");
    // The rewarded network is set up before the ads-removed check, so rewarded videos stay
    // available after the player has removed ads.
    m_rewardedNetwork = QZAdHeyzap::shared();
    m_rewardedNetwork->init();
    if (QZPSettingsController::shared()->isAdsRemoved()) return;
    // Every screen's keys are checked, so a network's init runs again for each screen that names
    // it, and initCount counts every run.
    for (const QZPProjectFacts::ScreenAds& ads : QZPProjectFacts::current().screenAds()) {
        const std::string& b = ads.banner;
        const std::string& i = ads.interstitial;
        if (i == "kChartboost") QZAdChartboost::shared()->init();
        if (i == "kVungle") QZAdVungle::shared()->init();
        if (b == "kAdMob" || i == "kAdMob") QZAdAdMob::shared()->init();
        if (b == "kiAd" || i == "kiAd") QZAdIAd::shared()->init();
        if (i == "kRevMob" || b == "kRevMob") QZAdRevMob::shared()->init();
        if (i == "kFacebook" || b == "kFacebook") QZAdFacebook::shared()->init();
        // A screen naming kAppLovin in either slot also sets up RevMob.
        if (i == "kAppLovin" || b == "kAppLovin") {
            QZAdAppLovin::shared()->init();
            QZAdRevMob::shared()->init();
        }
        if (i == "kLeadBolt") QZAdLeadBolt::shared()->init();
    }
}

QZAdObject* QZAdController::createBannerNetwork(const std::string& key)
{
    if (key == "kAdMob") return QZAdAdMob::shared();
    if (key == "kiAd") return QZAdIAd::shared();
    if (key == "kRevMob") return QZAdRevMob::shared();
    if (key == "kAppLovin") return QZAdAppLovin::shared();
    if (key == "kLeadBolt") return QZAdLeadBolt::shared();
    if (key == "kFacebook") return QZAdFacebook::shared();
    if (key == "kHeyzap") return QZAdHeyzap::shared();
    return nullptr;
}

QZAdObject* QZAdController::createInterstitialNetwork(const std::string& key)
{
    if (key == "kAdMob") return QZAdAdMob::shared();
    if (key == "kChartboost") return QZAdChartboost::shared();
    if (key == "kiAd") return QZAdIAd::shared();
    if (key == "kRevMob") return QZAdRevMob::shared();
    if (key == "kAppLovin") return QZAdAppLovin::shared();
    if (key == "kLeadBolt") return QZAdLeadBolt::shared();
    if (key == "kFacebook") return QZAdFacebook::shared();
    if (key == "kVungle") return QZAdVungle::shared();
    if (key == "kHeyzap") return QZAdHeyzap::shared();
    // kCustom shows the platform's own interstitial here and still yields null, so
    // showInterstitial calls nothing further on it.
    if (key == "kCustom") QZPlatformServices::shared()->showCustomInterstitial();
    return nullptr;
}

void QZAdController::showBanner(const std::string& key)
{
    // A banner reported visible is left as it is, whatever key is asked for.
    if (m_bannerNetwork && m_bannerNetwork->bannerVisible()) {
        debugLog("[QZAdController] banner already visible");
        return;
    }
    if (QZAdObject* network = createBannerNetwork(key)) {
        m_bannerNetwork = network;
        network->showBanner();
    } else if (m_bannerNetwork) {
        m_bannerNetwork->hideBanner();
        m_bannerNetwork = nullptr;
    }
}

void QZAdController::hideBanner()
{
    debugLog("[QZAdController] hide banner");
    if (m_bannerNetwork) m_bannerNetwork->hideBanner();
}

void QZAdController::showInterstitial(const std::string& key)
{
    // The previous interstitial is hidden before switching; an unknown key leaves no current
    // network, so hideInterstitial then does nothing.
    if (m_interstitialNetwork) m_interstitialNetwork->hideInterstitial();
    m_interstitialNetwork = createInterstitialNetwork(key);
    if (m_interstitialNetwork) m_interstitialNetwork->showInterstitial();
}

void QZAdController::hideInterstitial()
{
    if (m_interstitialNetwork) m_interstitialNetwork->hideInterstitial();
}

bool QZAdController::isBannerShown() const { return m_bannerNetwork && m_bannerNetwork->isBannerShown(); }

bool QZAdController::isRewardedVideoAvailable() const
{
    return m_rewardedNetwork && m_rewardedNetwork->isRewardedVideoAvailable();
}

void QZAdController::setRewardedVideoCallback(engine::CCObject* target, QZRewardedVideoCallback callback)
{
    m_rewardedTarget = target;
    m_rewardedCallback = callback;
}

void QZAdController::clearRewardedVideoCallback(const engine::CCObject* target)
{
    // Only the owner of the stored completion clears it, so an older target going away does not
    // remove a newer target's completion.
    if (m_rewardedTarget != target) return;
    m_rewardedTarget = nullptr;
    m_rewardedCallback = nullptr;
}

void QZAdController::showRewardedVideo()
{
    // Falls back to Heyzap before initAdNetworks or after resetForTesting; Heyzap calls
    // rewardedVideoDidFinish before this returns.
    if (!m_rewardedNetwork) m_rewardedNetwork = QZAdHeyzap::shared();
    m_rewardedNetwork->showRewardedVideo();
}

void QZAdController::rewardedVideoDidFinish()
{
    // A visible banner is hidden and shown again after the video.
    if (m_bannerNetwork && m_bannerNetwork->bannerVisible()) {
        debugLog("[QZAdController] Updating current banner");
        m_bannerNetwork->hideBanner();
        m_bannerNetwork->showBanner();
    }
    // The completion is a member function called on its target; it stays stored afterwards, so a
    // later video calls it again until it is cleared.
    if (m_rewardedTarget && m_rewardedCallback) (m_rewardedTarget->*m_rewardedCallback)();
}

void QZAdController::resetForTesting()
{
    m_bannerNetwork = nullptr;
    m_interstitialNetwork = nullptr;
    m_rewardedNetwork = nullptr;
    m_rewardedTarget = nullptr;
    m_rewardedCallback = nullptr;
}
