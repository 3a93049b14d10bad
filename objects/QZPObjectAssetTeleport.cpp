#include "objects/QZPObjectAssetTeleport.h"

#include "model/catalogue/QZModelObjectAssetTeleport.h"
#include "objects/QZPFieldServices.h"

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

void QZPObjectAssetTeleport::beginContact(QZPObjectAsset* other, b2Contact* /*contact*/, bool /*fromListener*/)
{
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
    if (copy) m_arrivals.emplace_back(copy);
}

bool QZPObjectAssetTeleport::isFreshArrival(const QZPObject* object)
{
    dropDepartedArrivals();
    for (const engine::RefPtr<QZPObject>& arrival : m_arrivals)
        if (arrival.get() == object) return true;
    return false;
}

void QZPObjectAssetTeleport::dropDepartedArrivals()
{
    const float radius = m_teleportModel->searchRadius();
    for (auto it = m_arrivals.begin(); it != m_arrivals.end();) {
        const QZPObject* copy = it->get();
        const bool inReach = copy->getParent() == getParent() && copy->state() != kObjectStateRemoved &&
                             getPosition().getDistance(copy->getPosition()) < radius;
        it = inReach ? it + 1 : m_arrivals.erase(it);
    }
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
