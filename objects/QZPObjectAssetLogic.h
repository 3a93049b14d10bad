#pragma once
// A transform trigger: a unit of the chosen asset that touches it has its
// velocities edited at once and its position and rotation edits queued for
// its next update (add, multiply or replace, per axis; empty axes are left
// alone); its scale is edited at once without rebuilding its fixture.

#include "objects/QZPObjectAssetTrigger.h"

#include <string>

class QZModelObjectAssetLogic;

class QZPObjectAssetLogic : public QZPObjectAssetTrigger {
public:
    static QZPObjectAssetLogic* create(QZModelObjectAsset* model, bool ownsModel = false);
    QZPObjectAssetLogic(QZModelObjectAssetLogic* model, bool ownsModel);

    void beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener) override;

    // value edited by `modifier` with "kAdd", "kMultiply" or "kReplace"
    // (anything else leaves it).
    static float apply(const std::string& operation, float value, float modifier);

private:
    QZModelObjectAssetLogic* m_logicModel;
};
