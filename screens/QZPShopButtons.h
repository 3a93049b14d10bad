#pragma once

#include <string>

class QZModelAssetPowerup;

// What a screen's press handlers need of the power-up and purchase buttons;
// their runtime button classes implement these.

class QZPPowerupButtonHandle {
public:
    virtual ~QZPPowerupButtonHandle() = default;
    // The power-up the button gives, or null.
    virtual QZModelAssetPowerup* powerupAsset() const = 0;
    // Starts the timed refill of the power-up when the button has one.
    virtual void registerRefill() = 0;
};

class QZPPurchaseButtonHandle {
public:
    virtual ~QZPPurchaseButtonHandle() = default;
    // The purchase paid with coins; also what a finished rewarded video runs.
    virtual void buy() = 0;
    // The completion of an in-app purchase.
    virtual void purchaseCompleted(const std::string& productId) = 0;
};
