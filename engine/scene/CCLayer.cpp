/*
 * Keeps a layer's touch, tilt and keypad registrations in step with whether it is on a running
 * scene. Each enable flag is stored at once, but registration with the director's dispatchers
 * happens only while running. onEnter registers whatever is enabled, onExit removes it, and the
 * setters register or unregister directly only when isRunning() is true.
 */
#include "engine/scene/CCLayer.h"

#include "engine/input/CCAccelerometer.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/input/InputServices.h"
#include "engine/platform/CCDirector.h"

namespace engine {

CCLayer::CCLayer()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer::~CCLayer()
{
    // Not retained by the accelerometer: make sure it forgets us.
    CCAccelerometer* accelerometer = InputServices::accelerometer();
    // Cleared only if this layer is still the delegate, since another layer may have taken the
    // single slot in the meantime.
    if (accelerometer->getDelegate() == this) accelerometer->setDelegate(nullptr);
}

CCLayer* CCLayer::create()
{
    auto* layer = new CCLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CCLayer::init()
{
    if (!CCNode::init()) return false;
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

void CCLayer::onEnter()
{
    // Touch registration happens before the node and its children enter; tilt and keypad
    // registration come after.
    if (m_touchEnabled) registerWithTouchDispatcher();
    CCNode::onEnter();
    CCDirector* director = CCDirector::sharedDirector();
    if (m_accelerometerEnabled) director->getAccelerometer()->setDelegate(this);
    if (m_keypadEnabled) director->getKeypadDispatcher()->addDelegate(this);
}

void CCLayer::onExit()
{
    CCDirector* director = CCDirector::sharedDirector();
    if (m_touchEnabled) unregisterFromTouchDispatcher();
    // Tilt is released only if no other layer has replaced this one as delegate.
    if (m_accelerometerEnabled && director->getAccelerometer()->getDelegate() == this)
        director->getAccelerometer()->setDelegate(nullptr);
    if (m_keypadEnabled) director->getKeypadDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

void CCLayer::stopTouches()
{
    // Only a registered layer unregisters. m_touchEnabled stays true, so leaving and entering
    // again registers it once more.
    if (m_touchEnabled && isRunning()) unregisterFromTouchDispatcher();
}

void CCLayer::registerWithTouchDispatcher()
{
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (m_touchMode == kCCTouchesAllAtOnce)
        dispatcher->addStandardDelegate(this, 0);
    else
        dispatcher->addTargetedDelegate(this, m_touchPriority, true);
}

void CCLayer::unregisterFromTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}

void CCLayer::setTouchEnabled(bool enabled)
{
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    // Off the scene only the flag changes, and onEnter registers from it later.
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterFromTouchDispatcher();
}

void CCLayer::setTouchMode(int mode)
{
    if (m_touchMode == mode) return;
    m_touchMode = mode;
    // A registered layer is removed and added again so the dispatcher sees the new mode.
    if (m_touchEnabled && isRunning()) {
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void CCLayer::setTouchPriority(int priority)
{
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    if (m_touchEnabled && isRunning()) {
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void CCLayer::setAccelerometerEnabled(bool enabled)
{
    if (m_accelerometerEnabled == enabled) return;
    m_accelerometerEnabled = enabled;
    if (!isRunning()) return;
    CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer();
    if (enabled)
        accelerometer->setDelegate(this);
    else if (accelerometer->getDelegate() == this)
        accelerometer->setDelegate(nullptr);
}

void CCLayer::setAccelerometerInterval(double interval)
{
    // With tilt disabled the interval is dropped, not kept for later.
    if (m_accelerometerEnabled)
        CCDirector::sharedDirector()->getAccelerometer()->setAccelerometerInterval(static_cast<float>(interval));
}

void CCLayer::setKeypadEnabled(bool enabled)
{
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    if (enabled)
        dispatcher->addDelegate(this);
    else
        dispatcher->removeDelegate(this);
}

} // namespace engine
