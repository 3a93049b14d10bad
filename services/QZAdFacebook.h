#pragma once

#include "engine/base/Log.h"
#include "services/QZAdObject.h"

// The "kFacebook" banner and interstitial network; logs what it would show.
class QZAdFacebook : public QZAdObject {
public:
    // Made on first use, kept for the run.
    static QZAdFacebook* shared()
    {
        static QZAdFacebook network;
        return &network;
    }
    void showBanner() override { debugLog("[QZAdFacebook] show banner"); }
    void hideBanner() override { debugLog("[QZAdFacebook] hide banner"); }
    void showInterstitial() override { debugLog("[QZAdFacebook] show interstitial"); }
};
