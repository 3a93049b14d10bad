#pragma once

// The one place where the program wires the seams through which a lower
// floor reaches a higher one (model -> services, objects, screens; screens
// -> the field and the UI). Every process-wide install(), set...Hook and
// set...Source of the program is made here, and nowhere else outside tests.
// To plug in a new builder or seam, add one line to the matching wire step
// in CompositionRoot.cpp and one entry to seams().
//
// Seams with a built-in production default that only tests replace (the
// sound backend and playback, the project facts, the screen-model readers,
// the loading bar's progress source) are not wired here.

#include <functional>
#include <string>
#include <vector>

namespace CompositionRoot {

// What only the running program has.
struct ProgramParts {
    // One step of the project's loading, run by the splash's draws (the
    // application delegate's loadGameData).
    std::function<void()> loadingStep;
};

// Wires every seam; calling it again wires them again.
void wire(ProgramParts parts);
// Takes every seam out again (the end of the run, tests).
void unwire();

struct Seam {
    std::string name;
    bool installed = false;
};
// Every seam the program wires, and whether it is installed now.
std::vector<Seam> seams();

} // namespace CompositionRoot
