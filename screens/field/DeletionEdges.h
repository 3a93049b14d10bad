#pragma once
// The removal test of the game field: an object whose rectangle lies wholly
// beyond a side edge or the back edge of the play area goes. The play area is
// the window grown by the deletion margins and turned with the game
// direction; the front edge never removes anything.

#include "engine/base/CCGeometry.h"

struct DeletionArea {
    engine::CCSize window;
    engine::CCPoint worldPosition;   // the world node's position
    float gameDirectionDegrees = 0;  // the gameplay angle
    float sidesMargin = 550;         // -1 switches the side test off
    float backMargin = 300;          // -1 switches the back test off

    // True when `objectRect` (world-node space) lies beyond a tested edge.
    bool isBeyond(const engine::CCRect& objectRect) const;
};
