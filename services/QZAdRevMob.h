#pragma once

#include "services/QZAdObject.h"

// The "kRevMob" banner and interstitial network.
class QZAdRevMob : public QZAdObject {
public:
    // Made on first use, kept for the run.
    static QZAdRevMob* shared()
    {
        static QZAdRevMob network;
        return &network;
    }
};
