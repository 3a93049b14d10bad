#pragma once

#include "services/QZAdController.h"
#include "services/QZAdObject.h"

// The "kVungle" interstitial and rewarded-video network; a video completes at once.
class QZAdVungle : public QZAdObject {
public:
    // Made on first use, kept for the run.
    static QZAdVungle* shared()
    {
        static QZAdVungle network;
        return &network;
    }
    void showRewardedVideo() override { QZAdController::shared()->rewardedVideoDidFinish(); }
    bool isRewardedVideoAvailable() const override { return true; }
};
