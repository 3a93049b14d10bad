/*
 * Follows one stroke per claimed touch. A begin inside the area records the start point and time.
 * Each move first checks the time window, then the offsets, and the first offset past the distance
 * fires one swipe through the shared input hub and ends the stroke. Ending, cancelling or leaving
 * the scene clears the stroke without a swipe.
 */
#include "screens/controls/QZPObjectSwipeControl.h"

#include "engine/base/RefPtr.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/Clock.h"
#include "model/catalogue/QZModelObjectSwipeControl.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputController.h"
#include "screens/controls/TouchArea.h"

namespace {

constexpr float kSwipeDistance = 30;
// Half a second in clock ticks; a move at or after this many ticks from the begin ends the stroke
// unswiped.
constexpr int64_t kSwipeWindow = engine::Clock::kTicksPerSecond / 2;

} // namespace

QZPObjectSwipeControl* QZPObjectSwipeControl::create(QZModelObjectSwipeControl* model)
{
    auto* swipe = new QZPObjectSwipeControl();
    swipe->init();
    swipe->setModel(model);
    swipe->autorelease();
    return swipe;
}

void QZPObjectSwipeControl::setModel(QZModelObjectSwipeControl* model)
{
    m_model = model;
    setPosition(model ? model->positionAt(0, 0) : engine::CCPoint(0, 0));
    setUserObject(model);
}

void QZPObjectSwipeControl::onEnter()
{
    CCNode::onEnter();
    // Priority 0 with swallowing, so a touch this control claims in ccTouchBegan is not passed on
    // to other targeted delegates.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void QZPObjectSwipeControl::onExit()
{
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    // A stroke in progress is dropped, so re-entering the scene never continues it.
    endStroke();
    CCNode::onExit();
}

void QZPObjectSwipeControl::ccTouchCancelled(engine::CCTouch*, engine::CCEvent*)
{
    endStroke();
}

void QZPObjectSwipeControl::endStroke()
{
    m_tracking = false;
    m_startPoint = engine::CCPoint(0, 0);
    m_startTime = 0;
}

void QZPObjectSwipeControl::fireSwipe(int kind)
{
    endStroke();
    // Indexed by kind minus one: kind 2 reads kActions[1], kInputSwipeRight.
    static constexpr int kActions[] = {kInputSwipeLeft, kInputSwipeRight, kInputSwipeUp, kInputSwipeDown};
    if (kind < 1 || kind > 4) return;
    // Keeps this control referenced until every subscriber has returned.
    engine::RefPtr<engine::CCObject> keep(this);
    QZPInputController::shared()->fireSubscribers(this, kActions[kind - 1], 0);
}

bool QZPObjectSwipeControl::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!m_model || !TouchArea::contains(this, m_model, touch)) return false;
    m_tracking = true;
    m_startPoint = touch->getLocationInView();
    m_startTime = engine::Clock::ticks();
    return true;
}

void QZPObjectSwipeControl::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!m_tracking) return;
    // Time is measured from the begin: a move 0.6 s after it ends the stroke, however far the
    // touch has gone.
    if (engine::Clock::ticks() - m_startTime >= kSwipeWindow) {
        endStroke(); // too slow for a swipe
        return;
    }
    const engine::CCPoint location = touch->getLocationInView();
    const float dx = location.x - m_startPoint.x;
    const float dy = location.y - m_startPoint.y;
    // The test order settles diagonals: dx 40 with dy -50 fires right, because x is tested first.
    // An offset of exactly 30 fires nothing yet.
    if (dx > kSwipeDistance)
        fireSwipe(2);
    else if (dx < -kSwipeDistance)
        fireSwipe(1);
    else if (dy > kSwipeDistance)
        fireSwipe(4); // view y grows downward
    else if (dy < -kSwipeDistance)
        fireSwipe(3);
}

void QZPObjectSwipeControl::ccTouchEnded(engine::CCTouch*, engine::CCEvent*)
{
    endStroke();
}
