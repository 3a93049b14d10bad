#include "tests/support/FileSizeLimit.h"

#include <csignal>
#include <sys/resource.h>

namespace {

extern "C" void ignoreFileSizeLimit(int) {}

extern "C" void killOnFileSizeLimit(int)
{
    raise(SIGKILL);
}

} // namespace

namespace testing_support {

void limitFileSize(size_t bytes, bool killedAtTheLimit)
{
    signal(SIGXFSZ, killedAtTheLimit ? killOnFileSizeLimit : ignoreFileSizeLimit);
    const rlimit limit {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace testing_support
