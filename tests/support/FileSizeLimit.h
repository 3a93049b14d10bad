#pragma once

#include <cstddef>

namespace testing_support {

// Files this process writes may not grow past `bytes` from now on, as on a
// full disk: a larger write fails with "File too large", or, when
// `killedAtTheLimit`, the process is killed the hard way right there, in the
// middle of the write. For a child process of a test only: it is never undone.
void limitFileSize(size_t bytes, bool killedAtTheLimit = false);

} // namespace testing_support
