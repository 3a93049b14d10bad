/*
 * Keeps the hit points of a health component. It blocks hits for a timed window measured against
 * the platform clock, and it shows a hit animation as a state animation on the owner. Contact
 * damage calls damage and then startDeathTimer. After that, update counts the death delay down
 * frame by frame and asks the owner to be killed. The hit animation is added under key 0 and is
 * taken off again, either by its finish callback or when the owner starts dying.
 */
#include "objects/components/QZComponentHealth.h"

#include "engine/platform/Clock.h"
#include "model/catalogue/QZModelComponentHealth.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPObjectAsset.h"
#include "objects/components/ComponentParts.h"

#include <cmath>

namespace {

constexpr int kDamageAnimationKey = 0;
// Clock ticks are 100 ns each, so 0.5 s of invulnerability is 500 ms, which is 5,000,000 ticks.
constexpr int64_t kTicksPerMillisecond = 10000;
// About 30 years: a longer time from a project file stays this long.
constexpr double kMaxInvulnerableMilliseconds = 1e12;

// Whole milliseconds of the time (truncated); 0 for none, a negative or
// not-a-number time.
int64_t wholeMilliseconds(float seconds)
{
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (!(ms > 0)) return 0;
    // The clamp keeps the tick product within int64: 1e12 ms times 10,000 is 1e16 ticks.
    return static_cast<int64_t>(std::fmin(ms, kMaxInvulnerableMilliseconds));
}

} // namespace

void QZComponentHealth::initWithModel(QZModel* model)
{
    m_model = dynamic_cast<QZModelComponentHealth*>(model);
    if (m_model) m_health = m_model->health();
}

void QZComponentHealth::setObject(QZPObject* object)
{
    QZComponent::setObject(object);
    if (!m_model) return;
    // The animation is created hidden and is not added as a child here; a hit shows it through
    // addStateAnimation.
    m_damageAnimation = ComponentParts::makeAnimation(m_model->takingDamageAnimation(), object);
    if (m_damageAnimation)
        m_damageAnimation->setFinishCallback(this, callfunc_selector(QZComponentHealth::damageAnimationDidEnd));
}

bool QZComponentHealth::damage(int amount, float invulnerableSeconds)
{
    const int64_t now = engine::Clock::ticks();
    // A hit inside the window changes nothing, and it does not extend the window either.
    if (now < m_invulnerableUntil) return false;
    m_health = amount >= m_health ? 0 : m_health - amount; // never below 0
    // Each counted hit opens a new window that starts from now. An invulnerable time of zero, a
    // negative time or NaN gives no window at all.
    m_invulnerableUntil = now + wholeMilliseconds(invulnerableSeconds) * kTicksPerMillisecond;
    if (m_model) ComponentParts::playOnce(m_model->takingDamageSound());
    if (m_damageAnimation) {
        // Each counted hit restarts the animation from the beginning, even while an earlier one is
        // still playing.
        m_damageAnimation->start();
        if (QZPObjectAsset* asset = ComponentParts::asAsset(object()))
            asset->addStateAnimation(kDamageAnimationKey, m_damageAnimation.get());
    }
    return true;
}

void QZComponentHealth::startDeathTimer()
{
    if (m_deathTimerRunning) return;
    m_deathTimerRunning = true;
    // Without a model the delay is 0, so the next update kills the owner.
    m_deathTimeLeft = m_model ? m_model->deathDelay() : 0;
}

void QZComponentHealth::update(float dt)
{
    if (!m_deathTimerRunning) return;
    m_deathTimeLeft -= dt;
    // The NaN test ends a delay that the project file gave as NaN. requestKill is called once,
    // because the timer stops here.
    if (m_deathTimeLeft <= 0 || std::isnan(m_deathTimeLeft)) {
        m_deathTimerRunning = false;
        if (QZPObjectAsset* asset = ComponentParts::asAsset(object())) asset->requestKill();
    }
}

void QZComponentHealth::damageAnimationDidEnd()
{
    if (!m_damageAnimation) return;
    // Called from the animation's own update, inside the owner's walk over
    // its children: the owner walks a copy, so removing it here is safe.
    if (QZPObjectAsset* asset = ComponentParts::asAsset(object()))
        asset->removeStateAnimation(kDamageAnimationKey, m_damageAnimation.get());
    m_damageAnimation->setVisible(false);
}

void QZComponentHealth::stateChanged()
{
    QZPObject* owner = object();
    // This runs only for a dying owner whose hit animation has parts. An empty animation is left
    // alone.
    if (!owner || owner->state() != kObjectStateDying || !ComponentParts::hasParts(m_damageAnimation.get())) return;
    if (QZPObjectAsset* asset = ComponentParts::asAsset(owner))
        asset->removeStateAnimation(kDamageAnimationKey, m_damageAnimation.get());
    m_damageAnimation->setVisible(false);
}
