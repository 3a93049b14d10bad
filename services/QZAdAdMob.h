#pragma once

#include "engine/base/Log.h"
#include "services/QZAdObject.h"

// The "kAdMob" banner and interstitial network; logs what it would show.
class QZAdAdMob : public QZAdObject {
public:
    // Made on first use, kept for the run.
    static QZAdAdMob* shared()
    {
        static QZAdAdMob network;
        return &network;
    }
    void showBanner() override { debugLog("[QZAdAdMob] show banner"); }
    void hideBanner() override { debugLog("[QZAdAdMob] hide banner"); }
    void showInterstitial() override { debugLog("[QZAdAdMob] show interstitial"); }
};
