#include "desktop/MessageBox.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace {

constexpr int kYes = 1;
constexpr int kNo = 0;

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
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        debugLog("[MessageBox] cannot show \"%s\": %s", box.title, SDL_GetError());
        // Unasked, a question is answered no: nothing is wiped without consent.
        return kind != Kind::Question;
    }
    // Closing the box without a button (-1) counts as its escape button.
    if (pressed < 0) pressed = kind == Kind::Question ? kNo : kYes;
    return pressed == kYes;
}
