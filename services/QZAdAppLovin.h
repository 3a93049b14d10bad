#pragma once

#include "services/QZAdObject.h"

// The "kAppLovin" banner and interstitial network.
class QZAdAppLovin : public QZAdObject {
public:
    // Made on first use, kept for the run.
    static QZAdAppLovin* shared()
    {
        static QZAdAppLovin network;
        return &network;
    }
};
