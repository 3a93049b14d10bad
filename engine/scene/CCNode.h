#pragma once

#include "engine/base/CCAffineTransform.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"
#include "engine/platform/CCScheduler.h"
#include "engine/render/MatrixStack.h"

namespace engine {

class CCAction;
class CCActionManager;

constexpr int kCCNodeTagInvalid = -1;

// A node of the scene graph: a transform (position, anchor point, scale,
// rotation in degrees clockwise), children kept ordered by z order and then
// by the order they were added or reordered, a tag, visibility, a retained
// user object, and its scheduled callbacks and actions.
//
// Removed children stay alive until the current frame ends (they are
// autoreleased on the way out), so a walk that removes a node - the node
// itself or a sibling, in `update`, a callback or `onExit` - never touches
// freed memory. A walk sees the children as they were when it started:
// changes made meanwhile copy the list first (nothing is copied otherwise).
// Removal leaves an empty slot that later changes or getChildren() close, so
// removing many children one by one costs each the same.
//
// `visit` caches the node's world transform (the matrix stack's top times
// the node's transform) and works it out again only when the node's
// transform or the matrix it was built on changed. It is kept as an affine
// transform: under a top that is not flat (see MatrixStack) the walk works
// the full matrix out on each visit instead.
class alignas(64) CCNode : public CCObject {
public:
    CCNode();
    ~CCNode() override;

    static CCNode* create();
    virtual bool init();

    // --- children
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    CCNode* getChildByTag(int tag) const;
    // Ordered by z order, then order of arrival. Null while there are none.
    CCArray* getChildren() const;
    unsigned int getChildrenCount() const;
    CCNode* getParent() const { return m_parent; }
    // Called by addChild with the new parent and on removal with null.
    virtual void setParent(CCNode* parent) { m_parent = parent; }

    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    void removeChild(CCNode* child);
    virtual void removeChild(CCNode* child, bool cleanup);
    void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Gives the child a new z order; it goes after the children already at that z.
    virtual void reorderChild(CCNode* child, int zOrder);
    // Children are always kept sorted; kept for callers that expect it.
    virtual void sortAllChildren() {}

    // --- properties
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    virtual int getZOrder() const { return m_zOrder; }
    virtual void setZOrder(int zOrder);
    unsigned int getOrderOfArrival() const { return m_orderOfArrival; }
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }

    // The transform's setters only store and mark: update callbacks call
    // them on every node every frame.
    const CCPoint& getPosition() const { return m_position; }
    void setPosition(const CCPoint& position)
    {
        m_position = position;
        m_worldDirty = true;
    }
    void setPosition(float x, float y) { setPosition(CCPoint(x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(CCPoint(x, m_position.y)); }
    void setPositionY(float y) { setPosition(CCPoint(m_position.x, y)); }

    const CCPoint& getAnchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(const CCPoint& anchorPoint);
    const CCPoint& getAnchorPointInPoints() const { return m_anchorPointInPoints; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    // When true the position names the node's lower-left corner, whatever its anchor.
    virtual void ignoreAnchorPointForPosition(bool ignore);

    const CCSize& getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const CCSize& size);

    // getScale is scaleX; callers that use it set both the same.
    float getScale() const { return m_scaleX; }
    void setScale(float scale)
    {
        m_scaleX = m_scaleY = scale;
        m_worldDirty = true;
    }
    float getScaleX() const { return m_scaleX; }
    void setScaleX(float scaleX)
    {
        m_scaleX = scaleX;
        m_worldDirty = true;
    }
    float getScaleY() const { return m_scaleY; }
    void setScaleY(float scaleY)
    {
        m_scaleY = scaleY;
        m_worldDirty = true;
    }
    // Degrees, clockwise.
    float getRotation() const { return m_rotation; }
    void setRotation(float degrees)
    {
        m_rotation = degrees;
        m_turnDirty = true;
        m_worldDirty = true;
    }

    CCObject* getUserObject() const { return m_userObject; }
    // Retained until replaced or the node goes.
    // Virtual: buttons bind themselves to their model when it is set.
    virtual void setUserObject(CCObject* object);
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

    // --- transforms
    CCAffineTransform nodeToParentTransform() const;
    CCAffineTransform parentToNodeTransform() const;
    CCAffineTransform nodeToWorldTransform() const;
    CCAffineTransform worldToNodeTransform() const;
    CCPoint convertToNodeSpace(const CCPoint& worldPoint) const;
    CCPoint convertToWorldSpace(const CCPoint& nodePoint) const;
    // The same, measured from the anchor point.
    CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint) const;
    CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint) const;
    // The content rectangle in the parent's space.
    CCRect boundingBox() const;

    // --- life cycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops actions and callbacks of this node and all its children.
    virtual void cleanup();

    // --- drawing
    virtual void draw() {}
    // Visible nodes only: pushes the matrix stack, applies the node's
    // transform, visits children with z < 0, draws, visits the rest, pops.
    virtual void visit();

    // --- scheduling (on the node's scheduler; paused while not running)
    CCScheduler* getScheduler() const { return m_scheduler; }
    virtual void setScheduler(CCScheduler* scheduler);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    // Update and every selector of this node.
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- actions (on the node's action manager)
    CCActionManager* getActionManager() const { return m_actionManager; }
    virtual void setActionManager(CCActionManager* actionManager);
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag) const;
    unsigned int numberOfRunningActions() const;

protected:
    // Pushes the node's world matrix onto the matrix stack;
    // popWorldTransform() takes it off. Inline: once per node a frame.
    void pushWorldTransform()
    {
        if (__builtin_expect(!MatrixStack::topIsFlat(), 0)) {
            pushFullWorldTransform();
            return;
        }
        keepWorldTransform();
        MatrixStack::pushAffine(m_world, m_worldStamp);
    }
    void popWorldTransform() { MatrixStack::pop(); }

private:
    // Bits of m_walkKind: what the node's class keeps of CCNode's own.
    enum : unsigned char { kKeepsVisit = 1, kKeepsDraw = 2 };

    // Under a flat top: m_world worked out again if its transform or the top changed.
    void keepWorldTransform()
    {
        const MatrixStack::Stamp parent = MatrixStack::topStamp();
        if (__builtin_expect(m_worldDirty || parent != m_parentStamp, 0)) updateWorldTransform(parent);
    }
    // Works m_world out again under `parent` (the stack's top, flat).
    void updateWorldTransform(MatrixStack::Stamp parent);
    // The same, inline for the walk's loop.
    void joinWorldTransform(MatrixStack::Stamp parent);
    // Under a top that is not flat: the product, worked out and pushed.
    void pushFullWorldTransform();
    // The cosine and sine of the rotation, worked out again after it changed.
    void updateTurn() const;
    // CCNode's own visit, which the walk calls without the virtual call for
    // children whose class keeps it.
    void visitAsNode();
    // Children below zero, draw(), the rest.
    void visitChildrenAndDraw();
    // Asks for the memory of the children a few places after `index`.
    static void prefetchChildren(CCObject* const* children, size_t count, size_t index);
    void insertChild(CCNode* child, int zOrder);
    void detachChild(CCNode* child, bool doCleanup);
    // The list to change: a copy when a walk holds the current one. Empty
    // slots closed when `compact`.
    CCArray& writableChildren(bool compact);
    void closeEmptySlots() const;
    // The children as they are now, for walks that may change the list.
    std::vector<CCNode*> childrenSnapshot() const;
    // Calls `visitor` on each child of the list as it is now; the list is
    // held, so changes made meanwhile go to a copy.
    template <class Visitor> void forEachChild(Visitor visitor);

    // Laid out for the frame: the first 64-byte line holds what the walk and
    // the scheduler read of every node (the node starts on a line), the
    // second what working out a changed transform reads and writes; the rest
    // is seldom read.
    // Sorted by z order, then order of arrival; may hold empty slots.
    mutable CCArray* m_children = nullptr;
    CCNode* m_parent = nullptr; // not retained
    MatrixStack::Stamp m_parentStamp = 0; // the stack's top m_world was built on
    MatrixStack::Stamp m_worldStamp = 0;
    int m_zOrder = 0;
    float m_rotation = 0.0f;
    bool m_visible = true;
    mutable bool m_turnDirty = false; // m_cos and m_sin are stale
    bool m_worldDirty = true;         // m_world is stale (any transform input changed)
    bool m_running = false;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_beingRemoved = false;
    unsigned char m_walkKind = 0; // set when added to a parent

    CCPoint m_position;
    CCPoint m_anchorPointInPoints;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    mutable float m_cos = 1.0f;
    mutable float m_sin = 0.0f;
    CCAffineTransform m_world;
    int m_tag = kCCNodeTagInvalid;
    unsigned int m_orderOfArrival = 0;

    unsigned int m_indexInParent = 0; // the slot in the parent's m_children
    mutable unsigned int m_emptySlots = 0;
    CCPoint m_anchorPoint;
    CCSize m_contentSize;
    CCObject* m_userObject = nullptr;
    void* m_userData = nullptr;
    CCScheduler* m_scheduler = nullptr;
    CCActionManager* m_actionManager = nullptr;
};

} // namespace engine
