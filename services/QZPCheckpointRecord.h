#pragma once

#include "engine/base/CCGeometry.h"

// The last checkpoint of one world.
struct QZPCheckpointRecord {
    engine::CCPoint position{0, 0};
    engine::CCPoint cameraPosition{0, 0};
    float distance = 0;
    int sectionId = -1; // -1: no level section
};
