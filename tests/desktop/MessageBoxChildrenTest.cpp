// Only a child forked while a message box shows is tied to the player's end:
// children forked before a box (and alive through it), after it, or after
// two boxes in a row keep no death signal of the box's, so the player's
// other children live as they did, and a question that cannot be shown is
// answered no.
#include "desktop/MessageBox.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child forked now, alive until asked for the death signal it has (as
// it sees it itself); -1 when that cannot be told.
class Child {
public:
    Child()
    {
        if (::pipe(m_go) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_go[1]);
            char byte = 0;
            if (::read(m_go[0], &byte, 1) < 0) ::_exit(255);
            int signal = 0;
            if (::prctl(PR_GET_PDEATHSIG, &signal) != 0) ::_exit(255);
            ::_exit(signal);
        }
        ::close(m_go[0]);
    }
    ~Child()
    {
        if (m_pid > 0 && !m_done) deathSignal();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    int deathSignal()
    {
        if (m_pid <= 0) return -1;
        const char byte = 1;
        if (::write(m_go[1], &byte, 1) != 1) return -1;
        ::close(m_go[1]);
        int status = 0;
        m_done = true;
        if (::waitpid(m_pid, &status, 0) != m_pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

private:
    int m_go[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_done = false;
};

// A box that cannot be shown (no display): SDL still tries, from a child.
bool showWithoutADisplay(QZPAlertDialog::Kind kind)
{
    const char* display = std::getenv("DISPLAY");
    const std::string kept = display ? display : "";
    ::unsetenv("DISPLAY");
    MessageBox box(nullptr);
    const bool answer = box.show(kind, "a box nobody sees");
    if (!kept.empty()) ::setenv("DISPLAY", kept.c_str(), 1);
    return answer;
}

} // namespace

TEST(MessageBoxChildren, ChildrenForkedOutsideABoxKeepNoDeathSignal)
{
    EXPECT_EQ(Child().deathSignal(), 0) << "before any box";
    Child throughTheBoxes;
    testing_support::LogCapture log;
    EXPECT_FALSE(showWithoutADisplay(QZPAlertDialog::Kind::Question)) << "an unseen question is answered no";
    EXPECT_TRUE(log.contains("[MessageBox] cannot show"));
    EXPECT_EQ(Child().deathSignal(), 0) << "after a box";
    EXPECT_TRUE(showWithoutADisplay(QZPAlertDialog::Kind::Error));
    EXPECT_EQ(Child().deathSignal(), 0) << "after two boxes in a row";
    EXPECT_EQ(throughTheBoxes.deathSignal(), 0) << "forked before the boxes, alive through them";
}
