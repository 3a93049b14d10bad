#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace testing_support {

// How a child process of a test ended and what it logged.
struct ChildEnd {
    int status = -1;    // its exit status, 128 + the signal that ended it, or -1 when it could not be run
    std::string output; // all it wrote to its standard output and error
};

// Runs `body` in a child process whose files may not grow past `fileLimit`
// bytes (0: no limit), as on a full disk: a larger write fails with "File
// too large", or, when `killedAtTheLimit`, the child is killed the hard way
// right there, in the middle of the write. The limit is for what the child
// saves, never for where its log goes: its standard output and error reach
// this process through a pipe, which no file-size limit applies to, and are
// written on to this process's standard error, wherever that leads (a
// terminal, a pipe, a file already past the limit).
ChildEnd runInAChild(const std::function<int()>& body, size_t fileLimit = 0, bool killedAtTheLimit = false);

} // namespace testing_support
