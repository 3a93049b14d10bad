#include "screens/field/LivesCounter.h"

#include "model/catalogue/QZModelComponentHealth.h"

void LivesCounter::capture(QZModel* healthComponent)
{
    m_health.reset(dynamic_cast<QZModelComponentHealth*>(healthComponent));
}

void LivesCounter::refill()
{
    if (m_health) m_health->setLivesLeft(m_health->lives());
}

LivesCounter::Outcome LivesCounter::takeLife()
{
    if (!m_health) return Outcome::GameOver;
    const int left = m_health->livesLeft();
    if (left < 1) {
        m_health->setLivesLeft(0);
        return Outcome::GameOver;
    }
    m_health->setLivesLeft(left - 1);
    return left - 1 >= 1 ? Outcome::Restart : Outcome::GameOver;
}
