/*
 * Holds a reference to the health model and spends its lives left. The fresh flag is read once, at
 * capture, to decide whether the counter is refilled.
 */
#include "screens/field/LivesCounter.h"

#include "model/catalogue/QZModelComponentHealth.h"

void LivesCounter::capture(QZModel* healthComponent)
{
    m_health.reset(dynamic_cast<QZModelComponentHealth*>(healthComponent));
    // Only the first capture after a fresh start refills; a later capture in the same game keeps
    // what is left.
    if (!m_fresh) return;
    m_fresh = false;
    if (m_health) m_health->setLivesLeft(m_health->lives());
}

LivesCounter::Outcome LivesCounter::takeLife()
{
    if (m_health) {
        const int left = m_health->livesLeft();
        // A count of 1 or less ends the game, and 0 or below is set back to 0.
        if (left > 1) {
            m_health->setLivesLeft(left - 1);
            return Outcome::Restart;
        }
        m_health->setLivesLeft(0);
    }
    // The game is over: play after it starts a new one.
    m_fresh = true;
    return Outcome::GameOver;
}
