#pragma once
// The lives of a game: the counter lives in the first character's health
// component model, so it lasts across level resets and from one field to
// the next. The field takes hold of that model when the characters are made
// (they have all left the input hub by the time the last one has died).
//
// A game is fresh or goes on. A fresh game fills the counter with "Lives"
// when the characters are taken; a game that goes on keeps what is left.
// A game that is over is over: whatever starts play after it is fresh.

#include "engine/base/RefPtr.h"
#include "model/catalogue/QZModelComponentHealth.h"

class QZModel;
class QZModelComponentHealth;

class LivesCounter {
public:
    enum class Outcome { Restart, GameOver };

    // Whether the next play begins a fresh game (so it is at first).
    void setFreshGame(bool fresh) { m_fresh = fresh; }
    bool isFreshGame() const { return m_fresh; }
    // Takes the health component (a QZModelComponentHealth, or anything else
    // / null for none) of the characters just made: play begins with it, and
    // a fresh game fills it.
    void capture(QZModel* healthComponent);
    // A death: with lives to spare one is taken and the level restarts;
    // "Lives" 3 gives two restarts and the third death ends the game.
    // Without a health component the first death ends it.
    Outcome takeLife();

    QZModelComponentHealth* model() const { return m_health.get(); }
    void clear() { m_health.reset(); }

private:
    engine::RefPtr<QZModelComponentHealth> m_health;
    bool m_fresh = true;
};
