#pragma once
// The control event of a move or iso-jump component: a token
// "<prefix>-<control name>-<index>" naming an on-screen control button
// ("kButton"), a side of a switch ("kSwitch", index 0 or 1) or a swipe
// direction ("kSwipe", index 0 to 3). It knows which input actions the
// component hears and whether a sender is the named control. A control name
// holding "-" never matches: the name ends at the first "-".

#include "objects/gameplay/QZPInputController.h"

#include <string>

namespace engine {
class CCObject;
}

class ControlEvent {
public:
    explicit ControlEvent(const std::string& token);

    const std::string& prefix() const { return m_prefix; }
    const std::string& controlName() const { return m_name; }
    const std::string& index() const { return m_index; }

    // Buttons and switch side A start on "on" (action 11) and stop on "off"
    // (12); any other index the other way round. A swipe hears its one
    // direction (13 to 16) with `pressed` only. Anything else hears nothing.
    void subscribe(engine::CCObject* target, QZPInputSelector pressed, QZPInputSelector released) const;
    // Whether the sender's model is a control of the right kind with the
    // token's name (exact class and name).
    bool isSentBy(const engine::CCObject* sender) const;

private:
    std::string m_prefix;
    std::string m_name;
    std::string m_index;
};
