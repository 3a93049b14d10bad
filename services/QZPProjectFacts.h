#pragma once

#include "engine/base/CCGeometry.h"

#include <string>
#include <utility>
#include <vector>

// What the services read from the loaded project. The default answers come
// from the model store; tests install their own.
class QZPProjectFacts {
public:
    struct ScreenAds {
        std::string banner;       // "Ad Banner" key
        std::string interstitial; // "Ad Interstitial" key
    };
    struct PowerupRefill {
        unsigned int powerupId = 0;
        int maxRefill = 0;
    };

    virtual ~QZPProjectFacts() = default;

    // The general settings' "_jwVersion".
    virtual std::string projectVersion() const = 0;
    // The general settings' "scoreType".
    virtual std::string scoreType() const = 0;
    // "Purchase Method" of every character asset model, by character index.
    virtual std::vector<std::string> characterPurchaseMethods() const = 0;
    // Power-up buttons placed on a screen with a "Max Refill" above 0 whose
    // "Action" names an existing power-up model, in store order.
    virtual std::vector<PowerupRefill> powerupRefills() const = 0;
    // The ad keys of every screen model, in store order.
    virtual std::vector<ScreenAds> screenAds() const = 0;
    // "Position" at time 0 of the character objects of the initial level sections.
    virtual std::vector<engine::CCPoint> initialCharacterPositions() const = 0;

    // The facts in use: the installed ones, else those of the model store.
    static const QZPProjectFacts& current();
    // Installs facts (not owned) or, with null, goes back to the model store.
    static void install(const QZPProjectFacts* facts);
};
