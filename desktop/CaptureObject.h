#pragma once

#include "engine/base/CCObject.h"

class OisInput;

// Captures keyboard and gamepad once a frame (scheduled at priority 0), so
// their events reach the listener inside the engine's frame update.
class CaptureObject : public engine::CCObject {
public:
    explicit CaptureObject(OisInput& input) : m_input(input) {}
    void update(float dt) override;

private:
    OisInput& m_input;
};
