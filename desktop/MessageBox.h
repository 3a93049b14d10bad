#pragma once

// The desktop's modal message boxes (SDL's, over the player's window when it
// has one): the alerts that the game asks (reset: Yes/No; not enough
// currency: OK) and the errors that end a start. Each call returns when the
// player has answered. Installed as the services' alert dialog by the
// desktop shell only, so tests and headless runs never block on a box. The
// box may be shown by a child process (SDL's on X11): it never outlives the
// player.
#include "services/QZPAlertDialog.h"

#include <functional>
#include <string>

struct SDL_Window;

class MessageBox : public QZPAlertDialog {
public:
    // Box titles, also how tests find the box on the display.
    static constexpr const char* kQuestionTitle = "Player: please confirm";
    static constexpr const char* kNoticeTitle = "Player: notice";
    static constexpr const char* kErrorTitle = "Player: error";

    // `parent` gives the window the box belongs to (null: none), asked when a box is shown.
    explicit MessageBox(std::function<SDL_Window*()> parent) : m_parent(std::move(parent)) {}

    // Yes (Return) / No (Escape) for a question, OK otherwise. A question
    // whose box cannot be shown is answered no.
    bool show(Kind kind, const std::string& message) override;

private:
    std::function<SDL_Window*()> m_parent;
};
