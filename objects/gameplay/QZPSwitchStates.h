#pragma once
// The on / off state of every switch button that was pressed, by the
// switch's button model (its identity, never dereferenced here). Switch
// buttons write it; move components read it; a new scene, a restart and a
// game over empty it.

#include <unordered_map>

class QZModel;

using QZPSwitchStateTable = std::unordered_map<const QZModel*, bool>;

extern QZPSwitchStateTable gSwitchStates;
