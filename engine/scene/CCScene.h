#pragma once

#include "engine/scene/CCNode.h"

namespace engine {

// The root of what the director shows: the size of the window, anchored in
// its middle, positioned by its lower-left corner.
class CCScene : public CCNode {
public:
    static CCScene* create();
    bool init() override;
};

} // namespace engine
