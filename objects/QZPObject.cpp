/*
 * Gives every field object its components, geometry, per-frame update and physics body. Components
 * are held by retained references and walked through copies, so a component may add or drop
 * components, or drop its owner's last outside reference, while it is being called. update applies
 * a pending state first, so a state a contact handler chose during the physics step reaches the
 * components before they run; then come the components, the child nodes, the removal of finished
 * child objects and the visibility test. attachBody registers the body with its world and
 * destroyBody destroys it through that world, while forgetBody only drops the pointers.
 */
#include "objects/QZPObject.h"

#include "objects/QZPAnimationHandle.h"
#include "objects/QZPFieldGeometry.h"
#include "objects/QZPGameFieldCamera.h"
#include "objects/components/QZComponent.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/physics/QZPPhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

using engine::CCNode;
using engine::CCPoint;
using engine::CCRect;
using engine::RefPtr;

QZPObject::QZPObject() = default;

QZPObject::~QZPObject()
{
    clearComponents();
    destroyBody();
}

// A null component is ignored; there is then no reference to take over.
void QZPObject::adoptComponent(QZComponent* component)
{
    if (!component) return;
    m_components.emplace_back(component);
    component->release(); // the list now holds the creator's reference
}

void QZPObject::clearComponents()
{
    // Components may reach back to their owner while they go: empty the list first.
    std::vector<RefPtr<QZComponent>> gone;
    gone.swap(m_components);
    gone.clear();
}

std::vector<QZComponent*> QZPObject::components() const
{
    std::vector<QZComponent*> list;
    list.reserve(m_components.size());
    for (const RefPtr<QZComponent>& c : m_components) list.push_back(c.get());
    return list;
}

void QZPObject::onTransformEdited()
{
    // A retained copy lets a component change the list from its handler without breaking the walk
    // or losing a component still being called.
    const std::vector<RefPtr<QZComponent>> walk = m_components;
    for (const RefPtr<QZComponent>& c : walk) c->onTransformEdited();
}

void QZPObject::setState(int state)
{
    // Stored before the components hear of it, so stateChanged reads the new state.
    m_state = state;
    const std::vector<RefPtr<QZComponent>> walk = m_components;
    for (const RefPtr<QZComponent>& c : walk) c->stateChanged();
}

CCPoint QZPObject::positionInLayer() const
{
    CCNode* parent = getParent();
    // Without a parent or layer, or with the layer as parent, the position is returned as it
    // stands.
    if (!parent || !m_layer || parent == m_layer) return getPosition();
    return m_layer->convertToNodeSpace(parent->convertToWorldSpace(getPosition()));
}

CCRect QZPObject::objectRect() const
{
    CCPoint centre = getPosition();
    CCNode* parent = getParent();
    // Only the parent's position is added, not its scale, rotation or further ancestors: at (10,
    // 20) in a parent at (100, 0) the rectangle is (60, -30, 100, 100).
    if (parent && parent != m_layer) centre = centre + parent->getPosition(); // one level only
    return CCRect(centre.x - 50, centre.y - 50, 100, 100);
}

CCRect QZPObject::physicsAABB() const
{
    // Only an enabled body's fixtures have broad-phase proxies; asking a
    // disabled one for its box would abort.
    if (!m_body || !m_body->IsEnabled()) return CCRect();
    const b2Fixture* fixture = m_body->GetFixtureList();
    if (!fixture) return CCRect();
    // Child proxy 0 of the first fixture only; the box stays in metres.
    const b2AABB& box = fixture->GetAABB(0);
    return CCRect(box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
                  box.upperBound.y - box.lowerBound.y);
}

bool QZPObject::isOnScreen() const
{
    if (getChildrenCount() > 0) {
        bool decided = false;
        bool visible = false;
        for (engine::CCObject* element : *getChildren()) {
            auto* child = static_cast<CCNode*>(element);
            // Only children tagged above 0 decide, and the last of them in child order wins: a
            // visible one makes the object on screen, a hidden one leaves the decision to the area
            // test below.
            if (child->getTag() > 0) {
                decided = true;
                visible = child->isVisible();
            }
        }
        if (decided && visible) return true;
    }
    // With no layer to measure against, the object counts as on screen.
    if (!m_layer) return true;
    // The field's area, not turned: the back margin to the left and right,
    // the sides margin above and below.
    QZPGameplaySettings* settings = QZPGameplaySettings::instance();
    const FieldArea area =
        FieldArea::ofWindow(settings->backDeletionThreshold(), settings->sidesDeletionThreshold(), 0);
    const CCPoint lp = m_layer->getPosition();
    // The field area is moved by minus the layer's position into layer space, where objectRect
    // lies.
    const CCRect test(area.centre.x + area.alongMin - lp.x, area.centre.y + area.acrossMin - lp.y,
                      area.alongMax - area.alongMin, area.acrossMax - area.acrossMin);
    return objectRect().intersectsRect(test);
}

void QZPObject::update(float dt)
{
    // Keep this object alive through the walk: a component or child may
    // drop the last outside reference to it.
    const RefPtr<QZPObject> self(this);
    if (m_pendingState != -1) {
        const int state = m_pendingState;
        // Cleared before setState, so a state set again during setState is kept for the next
        // update.
        m_pendingState = -1;
        setState(state);
    }
    {
        const std::vector<RefPtr<QZComponent>> walk = m_components;
        for (const RefPtr<QZComponent>& c : walk) c->update(dt);
    }
    std::vector<RefPtr<CCNode>> finished;
    if (getChildrenCount() > 0) {
        // A child may remove itself or a sibling in its update (a power-up
        // drops its idle animation): walk a retained copy and skip nodes
        // that are no longer children.
        std::vector<RefPtr<CCNode>> walk;
        for (engine::CCObject* element : *getChildren()) walk.emplace_back(static_cast<CCNode*>(element));
        for (const RefPtr<CCNode>& child : walk) {
            // A sibling's update may already have removed this child.
            if (child->getParent() != this) continue;
            child->update(dt);
            auto* object = dynamic_cast<QZPObject*>(child.get());
            if (object && object->state() == kObjectStateRemoved) finished.push_back(child);
        }
    }
    for (const RefPtr<CCNode>& child : finished) {
        // Removed only after the walk, and only if it is still a child by then.
        if (child->getParent() == this) removeChild(child.get(), true);
    }
    // Set last in every update, so it overrides visibility set by components or children.
    setVisible(isOnScreen());
}

QZComponent* QZPObject::healthComponent() const
{
    for (const RefPtr<QZComponent>& c : m_components) {
        // The first component in list order that answers a health target.
        if (c->healthTarget()) return c.get();
    }
    return nullptr;
}

void QZPObject::copyComponentStates(const QZPObject& other)
{
    std::vector<bool> flags;
    for (const RefPtr<QZComponent>& c : other.m_components) flags.push_back(c->isActive());
    const std::vector<RefPtr<QZComponent>> walk = m_components;
    // Paired by index; components beyond the shorter list keep their flags.
    for (size_t i = 0; i < walk.size() && i < flags.size(); ++i) walk[i]->restoreActive(flags[i]);
}

int QZPObject::outerZOrder() const
{
    const CCNode* outermost = this;
    CCNode* ancestor = getParent();
    // Climbs to the topmost object ancestor: an animation handle above it answers its own order,
    // the camera takes that ancestor's z order, and anything else gives 0.
    while (dynamic_cast<QZPObject*>(ancestor)) {
        outermost = ancestor;
        ancestor = ancestor->getParent();
    }
    if (!ancestor) return 0;
    if (auto* animation = dynamic_cast<QZPAnimationHandle*>(ancestor)) return animation->outerZOrder();
    if (dynamic_cast<QZPGameFieldCamera*>(ancestor)) return outermost->getZOrder();
    return 0;
}

void QZPObject::attachBody(b2Body* body, QZPPhysicsWorld* world)
{
    // An earlier body is destroyed first; a null body leaves the object with no world.
    destroyBody();
    m_body = body;
    m_world = body ? world : nullptr;
    if (m_world) m_world->attach(this);
}

void QZPObject::destroyBody()
{
    if (!m_body) return;
    b2Body* body = m_body;
    QZPPhysicsWorld* world = m_world;
    // Cleared before the world is called, so the object holds no body while it is detached and
    // destroyed, and a second call returns at once.
    m_body = nullptr;
    m_world = nullptr;
    if (world) {
        world->detach(this);
        world->destroyBody(body);
    }
}

void QZPObject::forgetBody()
{
    // Neither detaches from the world nor destroys the body.
    m_body = nullptr;
    m_world = nullptr;
}
