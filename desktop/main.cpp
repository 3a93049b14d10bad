#include "desktop/CommandLine.h"
#include "desktop/DesktopShell.h"
#include "desktop/MessageBox.h"
#include "desktop/StartRefusal.h"

#include <iostream>
#include <string>
#include <vector>

// Plays the exported game in the current folder, or in the one folder given
// as the argument (entered first, as if the player had been started there).
int main(int argc, char** argv)
{
    std::vector<std::string> refusal;
    if (const auto stop = CommandLine::apply(argc, argv, std::cout, std::cerr, refusal)) {
        // A folder that cannot be entered is told in a box too, as every
        // folder the player cannot start from; the terminal has it already.
        MessageBox box(nullptr);
        StartRefusal::showBox(refusal, &box);
        return *stop;
    }
    return DesktopShell::run();
}
