#include "engine/scene/CCNode.h"

#include "engine/actions/CCAction.h"
#include "engine/actions/CCActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/MatrixStack.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
unsigned int g_globalOrderOfArrival = 1;

CCNode* asNode(CCObject* object)
{
    return static_cast<CCNode*>(object);
}
} // namespace

CCNode::CCNode()
{
    CCDirector* director = CCDirector::sharedDirector();
    assignRetained(m_scheduler, director->getScheduler());
    assignRetained(m_actionManager, director->getActionManager());
}

CCNode::~CCNode()
{
    // Nobody may call a node that is gone, even one that was never cleaned up.
    if (m_scheduler) m_scheduler->unscheduleAllForTarget(this);
    CC_SAFE_RELEASE(m_userObject);
    if (m_children) {
        for (CCObject* child : *m_children) asNode(child)->m_parent = nullptr;
        m_children->release();
    }
    CC_SAFE_RELEASE(m_actionManager);
    CC_SAFE_RELEASE(m_scheduler);
}

CCNode* CCNode::create()
{
    CCNode* node = new CCNode();
    node->init();
    node->autorelease();
    return node;
}

bool CCNode::init()
{
    return true;
}

// --- children

void CCNode::addChild(CCNode* child)
{
    if (!child) return;
    addChild(child, child->m_zOrder, child->m_tag);
}

void CCNode::addChild(CCNode* child, int zOrder)
{
    if (!child) return;
    addChild(child, zOrder, child->m_tag);
}

void CCNode::addChild(CCNode* child, int zOrder, int tag)
{
    if (!child || child == this) return;
    if (child->m_parent) {
        debugLog("CCNode::addChild: the child already has a parent");
        return;
    }
    if (!m_children) m_children = new CCArray();
    insertChild(child, zOrder);
    child->m_tag = tag;
    child->setParent(this);
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::insertChild(CCNode* child, int zOrder)
{
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = g_globalOrderOfArrival++;
    const auto& children = m_children->data();
    // After every child of the same or a lower z order.
    const auto position = std::upper_bound(children.begin(), children.end(), zOrder,
                                           [](int z, const CCObject* other) { return z < asNode(const_cast<CCObject*>(other))->m_zOrder; });
    m_children->insertObject(child, static_cast<unsigned int>(position - children.begin()));
}

CCNode* CCNode::getChildByTag(int tag) const
{
    if (!m_children) return nullptr;
    for (CCObject* child : *m_children)
        if (asNode(child)->m_tag == tag) return asNode(child);
    return nullptr;
}

unsigned int CCNode::getChildrenCount() const
{
    return m_children ? m_children->count() : 0;
}

void CCNode::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void CCNode::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child)
{
    removeChild(child, true);
}

void CCNode::removeChild(CCNode* child, bool cleanup)
{
    if (!child || !m_children || child->m_parent != this) return;
    detachChild(child, cleanup);
}

void CCNode::removeChildByTag(int tag)
{
    removeChildByTag(tag, true);
}

void CCNode::removeChildByTag(int tag, bool cleanup)
{
    if (CCNode* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void CCNode::detachChild(CCNode* child, bool doCleanup)
{
    if (child->m_beingRemoved) return;
    child->m_beingRemoved = true;
    // Alive until the frame ends, whoever walks over it now.
    child->retain();
    child->autorelease();
    // The child's own state decides: a parent in the middle of its own
    // onExit is no longer running, yet its children still are.
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->setParent(nullptr);
    child->m_beingRemoved = false;
    m_children->removeObject(child);
}

void CCNode::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void CCNode::removeAllChildrenWithCleanup(bool cleanup)
{
    if (!m_children || m_children->empty()) return;
    const std::vector<CCNode*> leaving = childrenSnapshot();
    for (CCNode* child : leaving) {
        child->retain();
        child->autorelease();
        child->m_beingRemoved = true;
    }
    for (CCNode* child : leaving) {
        if (child->m_parent != this) continue;
        if (child->m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
    }
    // Children added by the callbacks above stay.
    std::vector<RefPtr<CCNode>> keep;
    for (CCObject* object : *m_children) {
        CCNode* child = asNode(object);
        if (child->m_beingRemoved) {
            child->setParent(nullptr);
            child->m_beingRemoved = false;
        } else {
            keep.emplace_back(child);
        }
    }
    m_children->removeAllObjects();
    for (const RefPtr<CCNode>& child : keep) m_children->addObject(child.get());
}

void CCNode::reorderChild(CCNode* child, int zOrder)
{
    if (!child || !m_children || child->m_parent != this) return;
    child->retain();
    m_children->removeObject(child);
    insertChild(child, zOrder);
    child->release();
}

std::vector<CCNode*> CCNode::childrenSnapshot() const
{
    std::vector<CCNode*> nodes;
    if (!m_children) return nodes;
    nodes.reserve(m_children->count());
    for (CCObject* child : *m_children) nodes.push_back(asNode(child));
    return nodes;
}

// --- properties

void CCNode::setZOrder(int zOrder)
{
    if (m_parent)
        m_parent->reorderChild(this, zOrder);
    else
        m_zOrder = zOrder;
}

void CCNode::setPosition(const CCPoint& position)
{
    m_position = position;
    m_transformDirty = true;
}

void CCNode::setAnchorPoint(const CCPoint& anchorPoint)
{
    m_anchorPoint = anchorPoint;
    m_anchorPointInPoints = CCPoint(m_contentSize.width * anchorPoint.x, m_contentSize.height * anchorPoint.y);
    m_transformDirty = true;
}

void CCNode::ignoreAnchorPointForPosition(bool ignore)
{
    m_ignoreAnchorPointForPosition = ignore;
    m_transformDirty = true;
}

void CCNode::setContentSize(const CCSize& size)
{
    m_contentSize = size;
    m_anchorPointInPoints = CCPoint(size.width * m_anchorPoint.x, size.height * m_anchorPoint.y);
    m_transformDirty = true;
}

void CCNode::setScale(float scale)
{
    m_scaleX = m_scaleY = scale;
    m_transformDirty = true;
}

void CCNode::setScaleX(float scaleX)
{
    m_scaleX = scaleX;
    m_transformDirty = true;
}

void CCNode::setScaleY(float scaleY)
{
    m_scaleY = scaleY;
    m_transformDirty = true;
}

void CCNode::setRotation(float degrees)
{
    m_rotation = degrees;
    m_transformDirty = true;
}

void CCNode::setUserObject(CCObject* object)
{
    assignRetained(m_userObject, object);
}

// --- transforms

CCAffineTransform CCNode::nodeToParentTransform() const
{
    if (!m_transformDirty) return m_transform;
    float x = m_position.x;
    float y = m_position.y;
    if (m_ignoreAnchorPointForPosition) {
        x += m_anchorPointInPoints.x;
        y += m_anchorPointInPoints.y;
    }
    // Clockwise degrees: a positive rotation turns the node to the right.
    float c = 1, s = 0;
    if (m_rotation != 0) {
        const float radians = -CC_DEGREES_TO_RADIANS(m_rotation);
        c = std::cos(radians);
        s = std::sin(radians);
    }
    const float ax = m_anchorPointInPoints.x;
    const float ay = m_anchorPointInPoints.y;
    if (ax != 0 || ay != 0) {
        // Turn and scale about the anchor point.
        x += c * -ax * m_scaleX + -s * -ay * m_scaleY;
        y += s * -ax * m_scaleX + c * -ay * m_scaleY;
    }
    m_transform = CCAffineTransformMake(c * m_scaleX, s * m_scaleX, -s * m_scaleY, c * m_scaleY, x, y);
    m_transformDirty = false;
    return m_transform;
}

CCAffineTransform CCNode::parentToNodeTransform() const
{
    return CCAffineTransformInvert(nodeToParentTransform());
}

CCAffineTransform CCNode::nodeToWorldTransform() const
{
    CCAffineTransform transform = nodeToParentTransform();
    for (const CCNode* parent = m_parent; parent; parent = parent->m_parent)
        transform = CCAffineTransformConcat(transform, parent->nodeToParentTransform());
    return transform;
}

CCAffineTransform CCNode::worldToNodeTransform() const
{
    return CCAffineTransformInvert(nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) const
{
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) const
{
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint) const
{
    return convertToNodeSpace(worldPoint) - m_anchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint) const
{
    return convertToWorldSpace(nodePoint + m_anchorPointInPoints);
}

CCRect CCNode::boundingBox() const
{
    const CCRect rect(0, 0, m_contentSize.width, m_contentSize.height);
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

// --- life cycle

void CCNode::onEnter()
{
    for (CCNode* child : childrenSnapshot())
        if (child->m_parent == this) child->onEnter();
    resumeSchedulerAndActions();
    m_running = true;
}

void CCNode::onEnterTransitionDidFinish()
{
    for (CCNode* child : childrenSnapshot())
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
}

void CCNode::onExitTransitionDidStart()
{
    for (CCNode* child : childrenSnapshot())
        if (child->m_parent == this) child->onExitTransitionDidStart();
}

void CCNode::onExit()
{
    pauseSchedulerAndActions();
    m_running = false;
    for (CCNode* child : childrenSnapshot())
        if (child->m_parent == this) child->onExit();
}

void CCNode::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    for (CCNode* child : childrenSnapshot()) child->cleanup();
}

// --- drawing

void CCNode::visit()
{
    if (!m_visible) return;
    MatrixStack::push();
    MatrixStack::multiply(Mat4::fromAffine(nodeToParentTransform()));
    if (m_children && !m_children->empty()) {
        const std::vector<CCNode*> children = childrenSnapshot();
        size_t i = 0;
        for (; i < children.size() && children[i]->m_zOrder < 0; ++i)
            if (children[i]->m_parent == this) children[i]->visit();
        draw();
        for (; i < children.size(); ++i)
            if (children[i]->m_parent == this) children[i]->visit();
    } else {
        draw();
    }
    MatrixStack::pop();
}

// --- scheduling

void CCNode::setScheduler(CCScheduler* scheduler)
{
    if (scheduler == m_scheduler) return;
    unscheduleAllSelectors();
    assignRetained(m_scheduler, scheduler);
}

void CCNode::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void CCNode::scheduleUpdateWithPriority(int priority)
{
    m_scheduler->scheduleUpdateForTarget(this, priority, !m_running);
}

void CCNode::unscheduleUpdate()
{
    m_scheduler->unscheduleUpdateForTarget(this);
}

void CCNode::schedule(SEL_SCHEDULE selector)
{
    schedule(selector, 0.0f, kCCRepeatForever, 0.0f);
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval)
{
    schedule(selector, interval, kCCRepeatForever, 0.0f);
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
    m_scheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_running);
}

void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay)
{
    schedule(selector, 0.0f, 0, delay);
}

void CCNode::unschedule(SEL_SCHEDULE selector)
{
    m_scheduler->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors()
{
    m_scheduler->unscheduleAllForTarget(this);
}

void CCNode::pauseSchedulerAndActions()
{
    m_scheduler->pauseTarget(this);
    m_actionManager->pauseTarget(this);
}

void CCNode::resumeSchedulerAndActions()
{
    m_scheduler->resumeTarget(this);
    m_actionManager->resumeTarget(this);
}

// --- actions

void CCNode::setActionManager(CCActionManager* actionManager)
{
    if (actionManager == m_actionManager) return;
    stopAllActions();
    assignRetained(m_actionManager, actionManager);
}

CCAction* CCNode::runAction(CCAction* action)
{
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

void CCNode::stopAllActions()
{
    m_actionManager->removeAllActionsFromTarget(this);
}

void CCNode::stopAction(CCAction* action)
{
    m_actionManager->removeAction(action);
}

void CCNode::stopActionByTag(int tag)
{
    m_actionManager->removeActionByTag(tag, this);
}

CCAction* CCNode::getActionByTag(int tag) const
{
    return m_actionManager->getActionByTag(tag, const_cast<CCNode*>(this));
}

unsigned int CCNode::numberOfRunningActions() const
{
    return m_actionManager->numberOfRunningActionsInTarget(const_cast<CCNode*>(this));
}

} // namespace engine
