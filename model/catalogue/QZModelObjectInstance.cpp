/*
 * An instance model that points at another model and forwards the spawner flag, the spawn interval
 * and the image to it. The reference is saved as its id in decimal text under "reference" and
 * resolved by id on load and on copy; m_referenceId holds -1 when there is none. A ForwardingGuard
 * sets m_forwarding for the length of a forwarded call. So a chain of instances that loops back to
 * itself logs once and falls back to the base class instead of recursing without end.
 */
#include "model/catalogue/QZModelObjectInstance.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "model/catalogue/QZStoreAccess.h"

using engine::CCDictionary;

namespace {

// Marks an instance as forwarding for the length of one call.
class ForwardingGuard {
public:
    // Sets the flag on construction and clears it on destruction, so the flag drops on every way
    // out of the forwarded call.
    explicit ForwardingGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    // Resets to false rather than to an earlier value. This holds because forwardTarget returns
    // null before a second guard can be made on the same instance.
    ~ForwardingGuard() { m_flag = false; }
    ForwardingGuard(const ForwardingGuard&) = delete;
    ForwardingGuard& operator=(const ForwardingGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

QZModelObjectInstance::QZModelObjectInstance() : QZModelObject("QZModelObjectInstance", "Untitled") {}

CCDictionary* QZModelObjectInstance::connectionsDictionary()
{
    CCDictionary* dictionary = QZModelObject::connectionsDictionary();
    // Without a reference no "reference" key is written at all.
    if (m_reference) {
        dictionary->setObject(engine::CCString::create(engine::formatC("%d", static_cast<int>(m_reference->id()))),
                              "reference");
    }
    return dictionary;
}

void QZModelObjectInstance::loadConnections(engine::PropertyListView dictionary)
{
    QZModelObject::loadConnections(dictionary);
    if (!dictionary) return;
    const engine::PropertyListText text = dictionary.valueForKey("reference");
    // A missing or empty "reference" leaves the current reference as it was.
    if (text.length() == 0) return;
    m_referenceId = text.intValue();
    // m_referenceId keeps the saved number even when the lookup finds no model.
    m_reference = QZModelController::sharedInstance()->modelById(static_cast<unsigned int>(m_referenceId));
}

void QZModelObjectInstance::copyAttributes(QZModel* source)
{
    QZModelObject::copyAttributes(source);
    auto* other = dynamic_cast<QZModelObjectInstance*>(source);
    if (!other) return;
    // The source's saved id is looked up again rather than its pointer taken, and the id becomes
    // -1 when the lookup yields nothing.
    m_reference = QZModelController::sharedInstance()->modelById(static_cast<unsigned int>(other->m_referenceId));
    m_referenceId = m_reference ? static_cast<int>(m_reference->id()) : -1;
}

QZModel* QZModelObjectInstance::duplicate()
{
    return QZStoreAccess::registeredCopy(new QZModelObjectInstance(), this);
}

void QZModelObjectInstance::setReference(QZModel* reference)
{
    m_reference = reference;
    // -1 marks the absence of a reference.
    m_referenceId = reference ? static_cast<int>(reference->id()) : -1;
}

QZModelObject* QZModelObjectInstance::forwardTarget() const
{
    // Reached again while this instance is still forwarding. For example, A refers to B and B
    // refers back to A, or A refers to itself. Returning null makes the caller use the base
    // behaviour.
    if (m_forwarding) {
        debugLog("[QZModelObjectInstance] - instance %u refers to itself through its references", id());
        return nullptr;
    }
    // A reference that is not a QZModelObject also gives null, so the caller falls back to the
    // base behaviour.
    return dynamic_cast<QZModelObject*>(m_reference);
}

bool QZModelObjectInstance::isSpawner() const
{
    QZModelObject* target = forwardTarget();
    if (!target) return QZModelObject::isSpawner();
    // The guard is made only after a target is found, so the flag is set just while the target's
    // method runs.
    ForwardingGuard guard(m_forwarding);
    return target->isSpawner();
}

float QZModelObjectInstance::spawnInterval() const
{
    QZModelObject* target = forwardTarget();
    if (!target) return QZModelObject::spawnInterval();
    ForwardingGuard guard(m_forwarding);
    return target->spawnInterval();
}

QZModel* QZModelObjectInstance::image() const
{
    QZModelObject* target = forwardTarget();
    if (!target) return QZModelObject::image();
    ForwardingGuard guard(m_forwarding);
    return target->image();
}
