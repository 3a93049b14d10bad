/*
 * Defines the one shared switch state table that the header declares.
 */
#include "objects/gameplay/QZPSwitchStates.h"

QZPSwitchStateTable gSwitchStates;
