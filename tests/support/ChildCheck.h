#pragma once

// Checks run in a child process of their own: one that changes what the
// process holds (its rights, its file descriptors) leaves the test runner
// as it was. The tests run as root, who may search and read any folder;
// permissions matter only to the others a game is shared with.
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// What `check` says went wrong (empty when nothing), said by it in a child.
inline std::string checkInAChild(const std::function<std::string()>& check)
{
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe to a child";
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return "no child";
    }
    if (child == 0) {
        ::close(channel[0]);
        const std::string said = check();
        if (::write(channel[1], said.data(), said.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        said += " (the child could not run the check)";
    return said;
}

// The same, said by a user without root's rights (here when there are none).
inline std::string checkAsAnotherUser(const std::function<std::string()>& check)
{
    if (::getuid() != 0) return check();
    return checkInAChild([&check] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return std::string("could not give up root's rights");
        return check();
    });
}

} // namespace testing_support
