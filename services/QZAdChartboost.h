#pragma once

#include "services/QZAdObject.h"

// The "kChartboost" interstitial network.
class QZAdChartboost : public QZAdObject {
public:
    // Made on first use, kept for the run.
    static QZAdChartboost* shared()
    {
        static QZAdChartboost network;
        return &network;
    }
};
