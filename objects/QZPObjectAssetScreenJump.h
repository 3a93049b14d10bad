#pragma once
// Opens another screen when a live character touches it: the screen reached
// by the scene's output named like this object. The touch only sets a
// request (the world is stepping, and the jump may tear the field down);
// the next update makes the jump.

#include "objects/QZPObjectAssetTrigger.h"

class QZModelObjectAssetScreenJump;

class QZPObjectAssetScreenJump : public QZPObjectAssetTrigger {
public:
    static QZPObjectAssetScreenJump* create(QZModelObjectAsset* model, bool ownsModel = false);
    QZPObjectAssetScreenJump(QZModelObjectAssetScreenJump* model, bool ownsModel);

    void beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener) override;
    void update(float dt) override;

    bool isJumpRequested() const { return m_jumpRequested; }

private:
    QZModelObjectAssetScreenJump* m_jumpModel;
    bool m_jumpRequested = false;
};
