#pragma once

#include "services/QZAdController.h"
#include "services/QZAdObject.h"

// The "kHeyzap" banner, interstitial and rewarded-video network; a video completes at once.
class QZAdHeyzap : public QZAdObject {
public:
    // Made on first use, kept for the run.
    static QZAdHeyzap* shared()
    {
        static QZAdHeyzap network;
        return &network;
    }
    void showRewardedVideo() override { QZAdController::shared()->rewardedVideoDidFinish(); }
    bool isRewardedVideoAvailable() const override { return true; }
};
