/*
 * Runs a test body in a forked child whose standard output and error are a pipe back to the
 * parent, optionally under a file-size rlimit. The parent reads the pipe to its end, echoing each
 * chunk to its own standard error, then reaps the child and turns its wait status into a ChildEnd.
 */
#include "tests/support/FileSizeLimit.h"

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

extern "C" void ignoreFileSizeLimit(int) {}

extern "C" void killOnFileSizeLimit(int)
{
    raise(SIGKILL);
}

// Never undone: for a child process only.
void limitFileSize(size_t bytes, bool killedAtTheLimit)
{
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the process;
    // the other handler ends it with SIGKILL, which reports 128 + 9 = 137.
    signal(SIGXFSZ, killedAtTheLimit ? killOnFileSizeLimit : ignoreFileSizeLimit);
    const rlimit limit {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
}

void writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

} // namespace

namespace testing_support {

ChildEnd runInAChild(const std::function<int()>& body, size_t fileLimit, bool killedAtTheLimit)
{
    ChildEnd end;
    int channel[2];
    if (::pipe(channel) != 0) return end;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return end;
    }
    if (child == 0) {
        ::close(channel[0]);
        if (::dup2(channel[1], STDOUT_FILENO) < 0 || ::dup2(channel[1], STDERR_FILENO) < 0) ::_exit(125);
        ::close(channel[1]);
        if (fileLimit) limitFileSize(fileLimit, killedAtTheLimit);
        ::_exit(body());
    }
    ::close(channel[1]);
    char buffer[4096];
    // Ends only at end-of-file, which arrives once every copy of the write end is closed, so the
    // parent must close its own copy first, as it does above.
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        end.output.append(buffer, static_cast<size_t>(n));
        writeAll(STDERR_FILENO, buffer, static_cast<size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != child) return end;
    if (WIFSIGNALED(status))
        end.status = 128 + WTERMSIG(status);
    else if (WIFEXITED(status))
        end.status = WEXITSTATUS(status);
    return end;
}

} // namespace testing_support
