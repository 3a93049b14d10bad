#pragma once
// Plugs the display objects into the screens: screen labels become text
// objects, and animation objects get their image parts from the screens'
// image class. Installed once by the composition root; the uninstall puts
// the screens back as they were (tests).

namespace display_objects {

void install();
void uninstall();
bool installed();

} // namespace display_objects
