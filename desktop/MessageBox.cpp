#include "desktop/MessageBox.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <atomic>
#include <csignal>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int kYes = 1;
constexpr int kNo = 0;

// SDL shows a box on X11 from a child process of its own (it sets the
// locale there, away from the player's). That child must go with the player:
// one forked while a box is shown is ended by the system when the player
// ends, however it ends (SIGTERM, a crash, SIGKILL). SIGKILL, since the child
// inherits the player's handlers, which may catch SIGTERM.
std::atomic<pid_t> g_showingIn{0}; // the player's process while a box shows

void goWithThePlayer()
{
    const pid_t player = g_showingIn.load();
    if (player == 0) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The player may have ended before that was set: then nobody waits for the box.
    if (::getppid() != player) ::_exit(1);
}

// While it lives, children forked go with the player.
class BoxChildrenGoWithThePlayer {
public:
    BoxChildrenGoWithThePlayer()
    {
        static const bool registered = ::pthread_atfork(nullptr, nullptr, &goWithThePlayer) == 0;
        if (registered) g_showingIn.store(::getpid());
    }
    ~BoxChildrenGoWithThePlayer() { g_showingIn.store(0); }
    BoxChildrenGoWithThePlayer(const BoxChildrenGoWithThePlayer&) = delete;
    BoxChildrenGoWithThePlayer& operator=(const BoxChildrenGoWithThePlayer&) = delete;
};

} // namespace

bool MessageBox::show(Kind kind, const std::string& message)
{
    SDL_MessageBoxButtonData question[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
    };
    SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kYes, "OK"},
    };
    SDL_MessageBoxData box{};
    box.window = m_parent ? m_parent() : nullptr;
    box.message = message.c_str();
    switch (kind) {
    case Kind::Question:
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.title = kQuestionTitle;
        box.buttons = question;
        box.numbuttons = SDL_arraysize(question);
        break;
    case Kind::Notice:
    case Kind::Error:
        box.flags = kind == Kind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        box.title = kind == Kind::Error ? kErrorTitle : kNoticeTitle;
        box.buttons = ok;
        box.numbuttons = SDL_arraysize(ok);
        break;
    }
    int pressed = kYes;
    const BoxChildrenGoWithThePlayer goWithThePlayer;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        debugLog("[MessageBox] cannot show \"%s\": %s", box.title, SDL_GetError());
        // Unasked, a question is answered no: nothing is wiped without consent.
        return kind != Kind::Question;
    }
    // Closing the box without a button (-1) counts as its escape button.
    if (pressed < 0) pressed = kind == Kind::Question ? kNo : kYes;
    return pressed == kYes;
}
