#include "engine/scene/CCNode.h"

#include "engine/actions/CCAction.h"
#include "engine/actions/CCActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/MatrixStack.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
unsigned int g_globalOrderOfArrival = 1;

CCNode* asNode(CCObject* object)
{
    return static_cast<CCNode*>(object);
}

// Siblings lie apart on the heap: the walk asks for the first line of a
// child some places on, and a few places later, once that line is in, for
// what a changed child reads and writes.
constexpr size_t kNodesAhead = 32;

// Null past the end and for an empty slot.
const CCNode* childAt(CCObject* const* children, size_t count, size_t index)
{
    return index < count ? asNode(children[index]) : nullptr;
}

const char* bytesOf(const CCNode* node)
{
    return reinterpret_cast<const char*>(node);
}

// Whether a node's class keeps CCNode's own visit or draw. GCC names the
// method a virtual call would reach (an extension); elsewhere the answer is
// no, and the walk takes the virtual call.
#if defined(__GNUC__) && !defined(__clang__)
using NodeMethod = void (*)(CCNode*);
NodeMethod g_nodeVisit = nullptr;
NodeMethod g_nodeDraw = nullptr;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
NodeMethod resolve(CCNode* node, void (CCNode::*method)())
{
    return reinterpret_cast<NodeMethod>(node->*method);
}
#pragma GCC diagnostic pop

bool keepsNodeVisit(CCNode* node)
{
    return resolve(node, &CCNode::visit) == g_nodeVisit;
}
bool keepsNodeDraw(CCNode* node)
{
    return resolve(node, &CCNode::draw) == g_nodeDraw;
}
// Called while a node is being made, when it is still a plain CCNode.
void recordNodeMethods(CCNode* node)
{
    if (g_nodeVisit) return;
    g_nodeVisit = resolve(node, &CCNode::visit);
    g_nodeDraw = resolve(node, &CCNode::draw);
}
#else
bool keepsNodeVisit(CCNode*) { return false; }
bool keepsNodeDraw(CCNode*) { return false; }
void recordNodeMethods(CCNode*) {}
#endif
} // namespace

CCNode::CCNode()
{
    recordNodeMethods(this);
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
        for (CCObject* child : *m_children)
            if (child) asNode(child)->m_parent = nullptr;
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
    // Fully made by now: its class is known.
    child->m_walkKind = static_cast<unsigned char>((keepsNodeVisit(child) ? kKeepsVisit : 0) |
                                                   (keepsNodeDraw(child) ? kKeepsDraw : 0));
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = g_globalOrderOfArrival++;
    // The last slot is never empty, so the common case - after every child -
    // needs no look at the others.
    const bool last = !m_children || m_children->empty() || asNode(m_children->lastObject())->m_zOrder <= zOrder;
    CCArray& children = writableChildren(!last);
    if (last) {
        child->m_indexInParent = children.count();
        children.addObject(child);
        return;
    }
    const auto& list = children.data();
    // After every child of the same or a lower z order.
    const auto position = std::upper_bound(list.begin(), list.end(), zOrder,
                                           [](int z, const CCObject* other) { return z < asNode(const_cast<CCObject*>(other))->m_zOrder; });
    const auto index = static_cast<unsigned int>(position - list.begin());
    children.insertObject(child, index);
    for (unsigned int i = index; i < children.count(); ++i) asNode(children.objectAtIndex(i))->m_indexInParent = i;
}

CCArray& CCNode::writableChildren(bool compact)
{
    if (!m_children) m_children = new CCArray();
    if (!m_children->isSingleReference()) {
        // A walk holds this list: it goes on over it unchanged.
        CCArray* copy = new CCArray();
        copy->addObjectsFromArray(m_children); // without the empty slots
        m_children->release();
        m_children = copy;
        m_emptySlots = 0;
    } else if (compact && m_emptySlots > 0) {
        m_children->removeEmptySlots();
        m_emptySlots = 0;
    } else {
        return *m_children;
    }
    for (unsigned int i = 0; i < m_children->count(); ++i) asNode(m_children->objectAtIndex(i))->m_indexInParent = i;
    return *m_children;
}

void CCNode::closeEmptySlots() const
{
    if (m_emptySlots > 0) const_cast<CCNode*>(this)->writableChildren(true);
}

CCArray* CCNode::getChildren() const
{
    closeEmptySlots();
    return m_children;
}

CCNode* CCNode::getChildByTag(int tag) const
{
    if (!m_children) return nullptr;
    for (CCObject* child : *m_children)
        if (child && asNode(child)->m_tag == tag) return asNode(child);
    return nullptr;
}

unsigned int CCNode::getChildrenCount() const
{
    return m_children ? m_children->count() - m_emptySlots : 0;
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

    CCArray& children = writableChildren(false);
    unsigned int index = child->m_indexInParent;
    // The callbacks above may have taken it out already.
    if (children.objectAtIndex(index) != child) index = children.indexOfObject(child);
    if (index == UINT_MAX) return;
    if (index + 1 == children.count()) {
        children.removeLastObject();
        while (!children.empty() && !children.lastObject()) {
            children.removeLastObject();
            --m_emptySlots;
        }
        return;
    }
    children.clearObjectAtIndex(index);
    ++m_emptySlots;
    // Bounded: at most as many empty slots as children, closed in one pass.
    if (m_emptySlots > 16 && m_emptySlots * 2 > children.count()) writableChildren(true);
}

void CCNode::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void CCNode::removeAllChildrenWithCleanup(bool cleanup)
{
    if (getChildrenCount() == 0) return;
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
    CCArray& children = writableChildren(true);
    std::vector<RefPtr<CCNode>> keep;
    for (CCObject* object : children) {
        CCNode* child = asNode(object);
        if (child->m_beingRemoved) {
            child->setParent(nullptr);
            child->m_beingRemoved = false;
        } else {
            keep.emplace_back(child);
        }
    }
    children.removeAllObjects();
    for (const RefPtr<CCNode>& child : keep) {
        child->m_indexInParent = children.count();
        children.addObject(child.get());
    }
}

void CCNode::reorderChild(CCNode* child, int zOrder)
{
    if (!child || !m_children || child->m_parent != this) return;
    const RefPtr<CCNode> hold(child);
    CCArray& children = writableChildren(true);
    const unsigned int index = child->m_indexInParent;
    children.removeObjectAtIndex(index);
    for (unsigned int i = index; i < children.count(); ++i) asNode(children.objectAtIndex(i))->m_indexInParent = i;
    insertChild(child, zOrder);
}

std::vector<CCNode*> CCNode::childrenSnapshot() const
{
    std::vector<CCNode*> nodes;
    if (!m_children) return nodes;
    nodes.reserve(m_children->count());
    for (CCObject* child : *m_children)
        if (child) nodes.push_back(asNode(child));
    return nodes;
}

template <class Visitor> void CCNode::forEachChild(Visitor visitor)
{
    if (!m_children) return;
    const RefPtr<CCArray> walked(m_children);
    for (CCObject* child : walked->data())
        if (child) visitor(asNode(child));
}

// --- properties

void CCNode::setZOrder(int zOrder)
{
    if (m_parent)
        m_parent->reorderChild(this, zOrder);
    else
        m_zOrder = zOrder;
}

void CCNode::setAnchorPoint(const CCPoint& anchorPoint)
{
    m_anchorPoint = anchorPoint;
    m_anchorPointInPoints = CCPoint(m_contentSize.width * anchorPoint.x, m_contentSize.height * anchorPoint.y);
    m_worldDirty = true;
}

void CCNode::ignoreAnchorPointForPosition(bool ignore)
{
    m_ignoreAnchorPointForPosition = ignore;
    m_worldDirty = true;
}

void CCNode::setContentSize(const CCSize& size)
{
    m_contentSize = size;
    m_anchorPointInPoints = CCPoint(size.width * m_anchorPoint.x, size.height * m_anchorPoint.y);
    m_worldDirty = true;
}

void CCNode::setUserObject(CCObject* object)
{
    assignRetained(m_userObject, object);
}

// --- transforms

void CCNode::updateTurn() const
{
    // Clockwise degrees: a positive rotation turns the node to the right.
    float c = 1, s = 0;
    if (m_rotation != 0) sincosf(-CC_DEGREES_TO_RADIANS(m_rotation), &s, &c);
    m_cos = c;
    m_sin = s;
    m_turnDirty = false;
}

CCAffineTransform CCNode::nodeToParentTransform() const
{
    float x = m_position.x;
    float y = m_position.y;
    if (m_ignoreAnchorPointForPosition) {
        x += m_anchorPointInPoints.x;
        y += m_anchorPointInPoints.y;
    }
    if (m_turnDirty) updateTurn();
    const float c = m_cos;
    const float s = m_sin;
    const float ax = m_anchorPointInPoints.x;
    const float ay = m_anchorPointInPoints.y;
    if (ax != 0 || ay != 0) {
        // Turn and scale about the anchor point.
        x += c * -ax * m_scaleX + -s * -ay * m_scaleY;
        y += s * -ax * m_scaleX + c * -ay * m_scaleY;
    }
    return CCAffineTransform{c * m_scaleX, s * m_scaleX, -s * m_scaleY, c * m_scaleY, x, y};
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
    forEachChild([this](CCNode* child) {
        if (child->m_parent == this) child->onEnter();
    });
    resumeSchedulerAndActions();
    m_running = true;
}

void CCNode::onEnterTransitionDidFinish()
{
    forEachChild([this](CCNode* child) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    });
}

void CCNode::onExitTransitionDidStart()
{
    forEachChild([this](CCNode* child) {
        if (child->m_parent == this) child->onExitTransitionDidStart();
    });
}

void CCNode::onExit()
{
    pauseSchedulerAndActions();
    m_running = false;
    forEachChild([this](CCNode* child) {
        if (child->m_parent == this) child->onExit();
    });
}

void CCNode::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild([](CCNode* child) { child->cleanup(); });
}

// --- drawing

void CCNode::updateWorldTransform(MatrixStack::Stamp parent)
{
    joinWorldTransform(parent);
}

inline void CCNode::joinWorldTransform(MatrixStack::Stamp parent)
{
    // The same sums as the top's matrix times the transform's.
    m_world = CCAffineTransformConcat(nodeToParentTransform(), MatrixStack::topAffine());
    m_parentStamp = parent;
    m_worldStamp = MatrixStack::newStamp();
    m_worldDirty = false;
}

void CCNode::pushFullWorldTransform()
{
    // Rare (a matrix with depth or perspective below the tree): not cached.
    MatrixStack::pushLoaded(MatrixStack::top().timesAffine(nodeToParentTransform()), MatrixStack::newStamp());
}

void CCNode::visit()
{
    visitAsNode();
}

inline void CCNode::visitAsNode()
{
    if (!m_visible) return;
    if (m_children && !m_children->empty()) {
        pushWorldTransform();
        visitChildrenAndDraw();
        popWorldTransform();
        return;
    }
    // A leaf (most nodes). One that draws nothing needs no level of the
    // stack, only its world transform kept up to date (under a flat top:
    // otherwise nothing reads it).
    if (m_walkKind & kKeepsDraw) {
        if (__builtin_expect(MatrixStack::topIsFlat(), 1)) keepWorldTransform();
        return;
    }
    pushWorldTransform();
    draw();
    popWorldTransform();
}

void CCNode::prefetchChildren(CCObject* const* children, size_t count, size_t index)
{
    if (const CCNode* far = childAt(children, count, index + kNodesAhead)) __builtin_prefetch(far);
    const CCNode* near = childAt(children, count, index + kNodesAhead / 2);
    if (near && near->m_worldDirty) __builtin_prefetch(bytesOf(near) + 64, 1); // the transform
}

void CCNode::visitChildrenAndDraw()
{
    // Held, not copied: a change made during the walk copies the list, so
    // this one and its slots stay put until the walk is over.
    const RefPtr<CCArray> walked(m_children);
    CCObject* const* const children = walked->data().data();
    const size_t count = walked->data().size();
    for (size_t i = 0; i < kNodesAhead; ++i)
        if (const CCNode* first = childAt(children, count, i)) __builtin_prefetch(first);
    // The stack's top as the children see it; only a child that takes a
    // level or runs code of its own may change it.
    MatrixStack::Stamp top = MatrixStack::topStamp();
    bool flat = MatrixStack::topIsFlat();
    const auto visitChild = [&](CCNode* child) {
        if (child->m_parent != this) return;
        // Most children: a plain leaf that draws nothing keeps its world transform.
        if (child->m_walkKind == (kKeepsVisit | kKeepsDraw) && !child->m_children && child->m_visible) {
            if (flat && (child->m_worldDirty || child->m_parentStamp != top)) child->joinWorldTransform(top);
            return;
        }
        if (child->m_walkKind & kKeepsVisit)
            child->visitAsNode();
        else
            child->visit();
        top = MatrixStack::topStamp();
        flat = MatrixStack::topIsFlat();
    };
    size_t i = 0;
    for (; i < count; ++i) {
        CCNode* child = asNode(children[i]);
        if (!child) continue;
        if (child->m_zOrder >= 0) break;
        prefetchChildren(children, count, i);
        visitChild(child);
    }
    draw();
    top = MatrixStack::topStamp();
    flat = MatrixStack::topIsFlat();
    for (; i < count; ++i) {
        CCNode* child = asNode(children[i]);
        prefetchChildren(children, count, i);
        if (child) visitChild(child);
    }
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
