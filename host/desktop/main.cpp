#include "host/desktop/DesktopShell.h"

// QZPlayer [project folder]: plays the exported game in that folder (by
// default the current one).
int main(int argc, char** argv)
{
    return DesktopShell::run(argc > 1 ? argv[1] : nullptr);
}
