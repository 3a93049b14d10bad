/*
 * Implements the hub's character interface over public fields: commands that change state or flags
 * are appended as text to calls, in call order, while the movement, analog and position setters
 * write point fields that tests read back. The object reports itself as its character object, and
 * every getter returns a field a test can set beforehand.
 */
#pragma once
// A character as the input hub sees it, recording what the hub asks of it.

#include "engine/base/CCObject.h"
#include "objects/gameplay/QZPCharacterHandle.h"

// Only a pointer to QZModel is stored and returned, so a forward declaration is enough.
class QZModel;

#include <string>
#include <vector>

class FakeCharacter : public engine::CCObject, public QZPCharacterHandle {
public:
    engine::CCObject* characterObject() override { return this; }
    int characterState() const override { return state; }
    // Each state change is both stored and logged: setCharacterState(3) makes state 3 and appends
    // "state 3".
    void setCharacterState(int s) override
    {
        state = s;
        calls.push_back("state " + std::to_string(s));
    }
    void setInvulnerable(bool v) override { calls.push_back(v ? "invulnerable" : "vulnerable"); }
    void jump() override { calls.push_back("jump"); }
    void releaseJump() override { calls.push_back("releaseJump"); }
    void pressRotateLeft() override { calls.push_back("pressRotateLeft"); }
    void releaseRotateLeft() override { calls.push_back("releaseRotateLeft"); }
    void pressRotateRight() override { calls.push_back("pressRotateRight"); }
    void releaseRotateRight() override { calls.push_back("releaseRotateRight"); }
    void setShooting(bool s) override { calls.push_back(s ? "shoot" : "stopShooting"); }
    // A held move overwrites both axes of input, while the analog setters below change one axis
    // each; after setMovementDirection((1, 0)) then setAnalogInputY(0.5), input is (1, 0.5).
    void setMovementDirection(const engine::CCPoint& d) override { input = direction = d; }
    void drive(float x, float y) override { driven = engine::CCPoint(x, y); }
    void setAnalogInputX(float x) override { input.x = analog.x = x; }
    void setAnalogInputY(float y) override { input.y = analog.y = y; }
    bool isFixedPosition() const override { return fixed; }
    engine::CCPoint anchorPosition() const override { return anchor; }
    void setAnchorPosition(const engine::CCPoint& p) override { anchor = p; }
    engine::CCPoint nodePosition() const override { return position; }
    void setBodyPosition(const engine::CCPoint& p) override { position = p; }
    void updateNow(float) override { calls.push_back("update"); }
    int characterZOrder() const override { return zOrder; }
    // Always reports success, copying the preset bounds, which start as the unit box from (0, 0)
    // to (1, 1).
    bool physicsAABB(engine::CCPoint& lower, engine::CCPoint& upper) const override
    {
        lower = aabbLower;
        upper = aabbUpper;
        return true;
    }
    QZModel* characterAssetModel() const override { return asset; }

    int state = 0;
    int zOrder = 0;
    bool fixed = false;
    engine::CCPoint direction{0, 0}, driven{0, 0}, analog{0, 0}, anchor{0, 0}, position{0, 0};
    // The one input direction of a real character, which the held moves
    // (setMovementDirection) and the stick (setAnalogInput) both write.
    engine::CCPoint input{0, 0};
    engine::CCPoint aabbLower{0, 0}, aabbUpper{1, 1};
    QZModel* asset = nullptr;
    std::vector<std::string> calls;
};
