#pragma once

// What going to an overlay screen does to the game field under it. The
// values are the ones the event observers and buttons have always passed.
enum class FieldPause {
    Pause = 0,  // the field pauses
    Resume = 1, // the field runs
    Keep = 2,   // the field stays as it is
};
