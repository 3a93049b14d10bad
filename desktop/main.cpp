#include "desktop/CommandLine.h"
#include "desktop/DesktopShell.h"

#include <iostream>

// Plays the exported game in the current folder, or in the one folder given
// as the argument (entered first, as if the player had been started there).
int main(int argc, char** argv)
{
    if (const auto stop = CommandLine::apply(argc, argv, std::cout, std::cerr)) return *stop;
    return DesktopShell::run();
}
