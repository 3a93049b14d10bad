#pragma once

#include "services/QZAdObject.h"

// The "kLeadBolt" banner and interstitial network.
class QZAdLeadBolt : public QZAdObject {
public:
    // Made on first use, kept for the run.
    static QZAdLeadBolt* shared()
    {
        static QZAdLeadBolt network;
        return &network;
    }
    void hideInterstitial() override { m_interstitialVisible = false; }
};
