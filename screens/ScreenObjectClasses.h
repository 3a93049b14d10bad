#pragma once
// Plugs the runtime classes of the special buttons, the touch and tilt
// controls and the character selector into the screen base's factories
// (button classes by model class, object builders by model class). The
// program calls it once at start-up, before the first screen is built;
// calling it again changes nothing.

void installScreenObjectClasses();
