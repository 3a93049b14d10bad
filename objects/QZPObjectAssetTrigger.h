#pragma once
// Base of the placed objects that only report touches (logic, teleport,
// gatekeeper, screen jump): their body floats where it was placed (dynamic,
// no gravity) and its first fixture is a sensor, so it pushes nothing.

#include "objects/QZPObjectAsset.h"

class QZPObjectAssetTrigger : public QZPObjectAsset {
public:
    using QZPObjectAsset::QZPObjectAsset;

    void createBody(QZPPhysicsWorld& world, bool placed) override;
};
