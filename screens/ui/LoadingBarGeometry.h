#pragma once

#include "engine/base/CCGeometry.h"

// The loading bar: a 400 x 4 outline centred on the bar's position and a
// solid part from its left end, `fraction` (0 to 1) of its width.
namespace LoadingBarGeometry {

struct Bar {
    engine::CCPoint outlineFrom, outlineTo;
    engine::CCPoint fillFrom, fillTo;
};

Bar barAt(const engine::CCPoint& position, float fraction);

} // namespace LoadingBarGeometry
