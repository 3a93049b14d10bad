#pragma once

#include "services/QZAdObject.h"

// The "kiAd" banner and interstitial network.
class QZAdIAd : public QZAdObject {
public:
    // Made on first use, kept for the run.
    static QZAdIAd* shared()
    {
        static QZAdIAd network;
        return &network;
    }
};
