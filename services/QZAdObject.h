#pragma once

// Base of every advertisement network. There is no ad service on this
// desktop, so no network shows anything and neither visible flag is ever set
// by one; the networks exist so that the projects that name them load and
// their screens keep their ad counters and log lines.
class QZAdObject {
public:
    QZAdObject() = default;
    virtual ~QZAdObject() = default;
    QZAdObject(const QZAdObject&) = delete;
    QZAdObject& operator=(const QZAdObject&) = delete;

    virtual void init() { ++m_initCount; }
    virtual void showBanner() {}
    virtual void hideBanner() {}
    virtual void showInterstitial() {}
    virtual void hideInterstitial() {}
    virtual void showRewardedVideo() {}
    virtual bool isBannerShown() const { return false; }
    virtual bool isRewardedVideoAvailable() const { return false; }

    bool bannerVisible() const { return m_bannerVisible; }
    bool interstitialVisible() const { return m_interstitialVisible; }
    // How often `init` ran (a network may be set up more than once).
    int initCount() const { return m_initCount; }

protected:
    bool m_bannerVisible = false;
    bool m_interstitialVisible = false;

private:
    int m_initCount = 0;
};
