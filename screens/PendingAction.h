#pragma once

#include <functional>
#include <utility>

// The one action a screen keeps for the end of its close animation. The
// action is taken out of the slot before it runs, so it may store another
// action or destroy the slot's owner's state without harm.
class PendingAction {
public:
    void set(std::function<void()> action) { m_action = std::move(action); }
    bool pending() const { return static_cast<bool>(m_action); }
    void clear() { m_action = nullptr; }

    // Runs the stored action, if any; answers whether one ran.
    bool run()
    {
        std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        if (!action) return false;
        action();
        return true;
    }

private:
    std::function<void()> m_action;
};
