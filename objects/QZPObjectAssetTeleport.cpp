#include "objects/QZPObjectAssetTeleport.h"

#include "model/catalogue/QZModelObjectAssetTeleport.h"
#include "objects/QZPFieldServices.h"

#include <algorithm>

using engine::CCNode;

QZPObjectAssetTeleport* QZPObjectAssetTeleport::create(QZModelObjectAsset* model, bool ownsModel)
{
    auto* teleport = dynamic_cast<QZModelObjectAssetTeleport*>(model);
    if (!teleport) return nullptr;
    auto* object = new QZPObjectAssetTeleport(teleport, ownsModel);
    object->autorelease();
    return object;
}

std::vector<QZPObject*> QZPObjectAssetTeleport::teleportsInGroup(CCNode* worldNode, float group)
{
    std::vector<QZPObject*> found;
    if (!worldNode || !worldNode->getChildren()) return found;
    engine::CCArray* children = worldNode->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* teleport = dynamic_cast<QZPObjectAssetTeleport*>(children->objectAtIndex(i));
        if (teleport && teleport->typeFlags() == kObjectTypeTeleport && teleport->group() == group) {
            found.push_back(teleport);
        }
    }
    return found;
}

QZPObjectAssetTeleport::QZPObjectAssetTeleport(QZModelObjectAssetTeleport* model, bool ownsModel)
    : QZPObjectAssetTrigger(model, ownsModel), m_teleportModel(model)
{
    setTypeFlags(kObjectTypeTeleport);
    setCollidesWithCharacter(true);
}

QZPObjectAssetTeleport::~QZPObjectAssetTeleport()
{
    // The held character must not call back into a freed portal.
    letGoOfHeld();
    tearDown();
}

float QZPObjectAssetTeleport::group() const
{
    return m_teleportModel->groupId();
}

void QZPObjectAssetTeleport::letGoOfHeld()
{
    if (m_held) m_held->removeListener(this);
    m_held = nullptr;
    m_sent = false;
}

void QZPObjectAssetTeleport::beginContact(QZPObjectAsset* other, b2Contact* /*contact*/, bool fromListener)
{
    // Counted before anything is refused: a disabled target still knows
    // whether the copy it let out touches it.
    if (fromListener) countTouch(other, 1);
    if (!isInteractionEnabled() || m_teleportModel->exitOnly()) return;
    if (state() == kObjectStateActive || state() == kObjectStateDying) return;
    if (!other || !(other->typeFlags() & kObjectTypeCharacter) || (other->typeFlags() & kObjectTypeSpawned)) return;
    if (other->state() == kObjectStateDying) return;
    if (arrivedFreshlyInGroup(other)) return;
    letGoOfHeld();
    m_held = other;
    other->addListener(kListenerRemoved, this, [](engine::CCObject* target, QZPObjectAsset*, QZPObjectAsset*) {
        static_cast<QZPObjectAssetTeleport*>(target)->objectRemoved();
    });
    setPendingState(kObjectStateActive);
}

void QZPObjectAssetTeleport::endContact(QZPObjectAsset* other, b2Contact* contact)
{
    QZPObjectAssetTrigger::endContact(other, contact);
    countTouch(other, -1);
}

void QZPObjectAssetTeleport::objectRemoved()
{
    // The character removes this listener itself as it fires.
    m_held = nullptr;
    m_sent = false;
    setInteractionEnabled(true);
    setState(kObjectStateNormal);
}

void QZPObjectAssetTeleport::update(float /*dt*/)
{
    dropDepartedArrivals();
    if (m_held) setState(kObjectStateActive);
}

void QZPObjectAssetTeleport::addArrival(QZPObject* copy)
{
    if (copy) m_arrivals.push_back({engine::RefPtr<QZPObject>(copy)});
}

bool QZPObjectAssetTeleport::isFreshArrival(const QZPObject* object) const
{
    for (const Arrival& arrival : m_arrivals)
        if (arrival.copy.get() == object) return !arrival.left;
    return false;
}

void QZPObjectAssetTeleport::countTouch(const QZPObject* object, int change)
{
    for (Arrival& arrival : m_arrivals) {
        if (arrival.copy.get() != object) continue;
        arrival.touches = std::max(0, arrival.touches + change);
        if (change < 0 && arrival.touches == 0) arrival.left = true;
        return;
    }
}

void QZPObjectAssetTeleport::dropDepartedArrivals()
{
    // The field makes a copy after a step and this update follows the next
    // one, whose contacts began every touch of it: a copy that touches
    // nothing here by now never did.
    m_arrivals.erase(std::remove_if(m_arrivals.begin(), m_arrivals.end(),
                                    [this](const Arrival& arrival) {
                                        const QZPObject* copy = arrival.copy.get();
                                        return arrival.left || arrival.touches == 0 ||
                                               copy->getParent() != getParent() ||
                                               copy->state() == kObjectStateRemoved;
                                    }),
                     m_arrivals.end());
}

bool QZPObjectAssetTeleport::arrivedFreshlyInGroup(const QZPObject* object) const
{
    QZPFieldServices* field = QZPFieldServices::current();
    if (!field) return false;
    for (QZPObject* member : teleportsInGroup(field->worldNode(), group())) {
        if (static_cast<QZPObjectAssetTeleport*>(member)->isFreshArrival(object)) return true;
    }
    return false;
}

QZPObjectAssetTeleport::Sent QZPObjectAssetTeleport::sendHeld()
{
    Sent sent;
    QZPFieldServices* field = QZPFieldServices::current();
    if (!field || !m_held) return sent;
    const float radius = m_teleportModel->searchRadius();
    for (QZPObject* target : teleportsInGroup(field->worldNode(), group())) {
        if (target == this || getPosition().getDistance(target->getPosition()) >= radius) continue;
        ++sent.targets;
        if (!field->queueTeleport(m_held, target)) continue;
        target->setInteractionEnabled(false); // the arriving copy must not trigger it
        ++sent.accepted;
    }
    return sent;
}

void QZPObjectAssetTeleport::setState(int state)
{
    QZPObjectAsset::setState(state);
    if (state == kObjectStateRemoved) {
        letGoOfHeld();
        return;
    }
    if (state != kObjectStateActive || !m_held || m_sent) return;
    if (m_held->state() == kObjectStateDying) {
        // It went down while it waited here: it lies where it was hit, and
        // the portal takes the next one.
        letGoOfHeld();
        setState(kObjectStateNormal);
        return;
    }
    const Sent sent = sendHeld();
    if (sent.targets == 0) return; // keeps holding until a portal of the group is in reach
    // Tried once per capture: copies the field refused are not asked for again.
    m_sent = true;
    if (sent.accepted == 0) return;
    if (m_teleportModel->deleteInputObject()) {
        QZPObjectAsset* held = m_held;
        letGoOfHeld();
        held->setState(kObjectStateRemoved);
        setInteractionEnabled(true);
        setState(kObjectStateNormal);
    }
    if (m_teleportModel->singleUse()) setState(kObjectStateRemoved);
}
