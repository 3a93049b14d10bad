#pragma once
// Lets "Passed Amount" character contacts through; every later character
// contact removes the character (no death animation). Repeated contacts of
// one character count again.

#include "objects/QZPObjectAssetTrigger.h"

class QZModelObjectAssetGatekeeper;

class QZPObjectAssetGatekeeper : public QZPObjectAssetTrigger {
public:
    static QZPObjectAssetGatekeeper* create(QZModelObjectAsset* model, bool ownsModel = false);
    QZPObjectAssetGatekeeper(QZModelObjectAssetGatekeeper* model, bool ownsModel);

    void beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener) override;

    int passedCount() const { return m_passed; }

private:
    QZModelObjectAssetGatekeeper* m_gatekeeperModel;
    int m_passed = 0;
};
