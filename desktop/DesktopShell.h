#pragma once

// The program: prepares the model store, the progress store, the window
// and the keyboard before it hands control to the engine's main loop.
namespace DesktopShell {

// Runs the game in the current folder; answers the process exit code.
int run();

} // namespace DesktopShell
