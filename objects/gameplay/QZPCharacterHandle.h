#pragma once

#include "engine/base/CCGeometry.h"

namespace engine {
class CCObject;
}
class QZModel;

// What the input hub drives of a game-field character. The character object
// implements it; the hub keeps a reference to characterObject() while the
// character is in its list.
class QZPCharacterHandle {
public:
    virtual ~QZPCharacterHandle() = default;

    virtual engine::CCObject* characterObject() = 0;
    // The object state (4 dying, 5 removed).
    virtual int characterState() const = 0;
    virtual void setCharacterState(int state) = 0;
    virtual void setInvulnerable(bool invulnerable) = 0;

    virtual void jump() = 0;
    virtual void releaseJump() = 0;
    virtual void pressRotateLeft() = 0;
    virtual void releaseRotateLeft() = 0;
    virtual void pressRotateRight() = 0;
    virtual void releaseRotateRight() = 0;
    // How far the character leans while a rotation is pressed, 0 to 1 (tilt).
    virtual void setLeanFactor(float /*factor*/) {}
    virtual void setShooting(bool shooting) = 0;
    virtual void setMovementDirection(const engine::CCPoint& direction) = 0;
    virtual void drive(float x, float y) = 0;
    virtual void setAnalogInputX(float x) = 0;
    virtual void setAnalogInputY(float y) = 0;

    virtual bool isFixedPosition() const = 0;
    virtual engine::CCPoint anchorPosition() const = 0;
    virtual void setAnchorPosition(const engine::CCPoint& position) = 0;
    virtual engine::CCPoint nodePosition() const = 0;
    virtual void setBodyPosition(const engine::CCPoint& position) = 0;
    // The character's own per-frame update, run at once.
    virtual void updateNow(float dt) = 0;
    virtual int characterZOrder() const = 0;
    // Lower and upper corner of the body's bounding box in metres; false
    // without a body.
    virtual bool physicsAABB(engine::CCPoint& lower, engine::CCPoint& upper) const = 0;
    // The asset model of the character's placed model, or null.
    virtual QZModel* characterAssetModel() const = 0;
};
