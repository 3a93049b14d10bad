#pragma once

// How an alert reaches the player: the desktop installs real message boxes;
// without one installed (tests, no display) every alert is answered "yes"
// at once. Either way the answer is there when `show` returns, so the caller
// gets it inside the call that asked.
#include <string>

class QZPAlertDialog {
public:
    enum class Kind {
        Question, // Yes and No
        Notice,   // OK
        Error,    // OK, shown as an error
    };

    virtual ~QZPAlertDialog() = default;
    // Shows the message until the player answers: true for Yes or OK.
    virtual bool show(Kind kind, const std::string& message) = 0;

    // The installed dialog, or null. Not owned.
    static QZPAlertDialog* current();
    static void install(QZPAlertDialog* dialog);
};
