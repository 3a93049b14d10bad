#include "desktop/DesktopShell.h"

// Plays the exported game in the current folder: the game's settings and the
// player's progress are all it reads; there are no options.
int main()
{
    return DesktopShell::run();
}
