#pragma once

#include "services/QZPServiceCallbacks.h"

#include <string>

// In-app purchases. There is no store on this desktop: every purchase
// succeeds at once (the completion runs before `purchase` returns), so the
// shops, unlocks and remove-ads buttons of a project go on as after a
// purchase; restoring has nothing to restore.
class QZPurchaseBridge {
public:
    static QZPurchaseBridge* shared();

    void setCallback(engine::CCObject* target, QZPurchaseCallback callback);
    // Clears the stored completion when it belongs to this target (its
    // owner's destructor calls this).
    void clearCallback(const engine::CCObject* target);
    void purchase(const std::string& productId);
    // Restoring purchases does nothing here.
    void restorePurchases() {}

private:
    QZPurchaseBridge() = default;

    engine::CCObject* m_target = nullptr;
    QZPurchaseCallback m_callback = nullptr;
};
