#pragma once
// The lives of a game: the counter lives in the first character's health
// component model, so it lasts across level resets. The field takes hold of
// that model when the characters are made (they have all left the input hub
// by the time the last one has died) and fills it again for a fresh game.

#include "engine/base/RefPtr.h"
#include "model/catalogue/QZModelComponentHealth.h"

class QZModel;
class QZModelComponentHealth;

class LivesCounter {
public:
    enum class Outcome { Restart, GameOver };

    // Takes the health component (a QZModelComponentHealth, or anything else
    // / null for none) of the characters just made.
    void capture(QZModel* healthComponent);
    // "Lives" back into the counter (a fresh game).
    void refill();
    // A death: with lives to spare one is taken and the level restarts;
    // "Lives" 3 gives two restarts and the third death ends the game.
    // Without a health component the first death ends it.
    Outcome takeLife();

    QZModelComponentHealth* model() const { return m_health.get(); }
    void clear() { m_health.reset(); }

private:
    engine::RefPtr<QZModelComponentHealth> m_health;
};
