#pragma once

// How the C library hands freed memory back, around start-up. While the game
// loads, large blocks (decoded pictures and their copies on the way to the
// GPU, megabytes each) go back to the system as soon as they are freed, so
// the peak holds each picture about once; once the first screen is open,
// large blocks stay with the process for reuse, as the library's adaptive
// setting would have it after the first large block, so that frames pay no
// system calls. Without glibc both do nothing.
namespace MemorySettings {

// At the start of the run, before anything large is made.
void whileLoading();
// Once the first screen is open; hands back what the loading left free.
void afterLoading();

} // namespace MemorySettings
