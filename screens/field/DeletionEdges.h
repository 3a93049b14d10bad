#pragma once
// The removal test of the game field: an object whose rectangle lies wholly
// beyond a side edge or the back edge of the play area goes. The play area is
// the design area grown by the deletion margins, and as far as the window
// shows where it shows more, turned with the game direction (FieldArea); the
// front edge never removes anything.

#include "engine/base/CCGeometry.h"

struct DeletionArea {
    engine::CCSize window;           // the design area's size
    engine::CCRect shown;            // the part of the design space the window shows
    engine::CCPoint worldPosition;   // the world node's position
    float gameDirectionDegrees = 0;  // the gameplay angle
    float sidesMargin = 550;         // -1 switches the side test off
    float backMargin = 300;          // -1 switches the back test off

    // True when `objectRect` (world-node space) lies beyond a tested edge.
    bool isBeyond(const engine::CCRect& objectRect) const;
};
