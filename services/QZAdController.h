#pragma once

#include "services/QZPServiceCallbacks.h"

#include <string>

class QZAdObject;

// Chooses the ad networks that the screens ask for by key. There is no ad
// service on this desktop: every network only logs what it would show, and a
// rewarded video completes inside the call that asked for it, so the game
// flows that wait for an ad (rewards, going on after a video) go on as if it
// had been watched.
class QZAdController {
public:
    static QZAdController* shared();

    void initAdNetworks();
    // "kNoAds" and unknown keys give none (exact, case-sensitive keys).
    static QZAdObject* createBannerNetwork(const std::string& key);
    // "kCustom" asks the platform for its custom interstitial and gives none.
    static QZAdObject* createInterstitialNetwork(const std::string& key);

    void showBanner(const std::string& key);
    void hideBanner();
    void showInterstitial(const std::string& key);
    void hideInterstitial();
    bool isBannerShown() const;
    bool isRewardedVideoAvailable() const;

    // Set the completion first, then ask for the video: it runs inside
    // showRewardedVideo. The owner of the target clears it in its destructor.
    void setRewardedVideoCallback(engine::CCObject* target, QZRewardedVideoCallback callback);
    // Clears the stored completion when it belongs to this target.
    void clearRewardedVideoCallback(const engine::CCObject* target);
    void showRewardedVideo();
    void rewardedVideoDidFinish();

    QZAdObject* bannerNetwork() const { return m_bannerNetwork; }
    QZAdObject* interstitialNetwork() const { return m_interstitialNetwork; }
    QZAdObject* rewardedNetwork() const { return m_rewardedNetwork; }

    // Forgets the current networks and the completion (tests).
    void resetForTesting();

private:
    QZAdController() = default;

    QZAdObject* m_bannerNetwork = nullptr; // networks are singletons: not owned
    QZAdObject* m_interstitialNetwork = nullptr;
    QZAdObject* m_rewardedNetwork = nullptr;
    engine::CCObject* m_rewardedTarget = nullptr;
    QZRewardedVideoCallback m_rewardedCallback = nullptr;
};
