/*
 * Joins two placed objects of a level section and holds speed, torque and a button flag as
 * attributes. The ends are saved as the objects' ids under "objectA" and "objectB" and resolved
 * through the store in loadConnections. duplicate keeps the same two ends, so a caller such as a
 * section copy has to point them at the new objects.
 */
#include "model/catalogue/QZModelLinker.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeFloat.h"

using engine::CCDictionary;
using engine::CCString;

namespace {

// Reads one end: an id above 0 names the object (none when no placed object
// has it); 0, below 0 or a missing key leaves the end as it is.
void readEnd(engine::PropertyListView dictionary, const char* key, QZModel*& end)
{
    const int id = dictionary.valueForKey(key).intValue();
    if (id <= 0) return;
    end = QZStoreAccess::modelAs<QZModelObject>(static_cast<unsigned int>(id), "QZModelLinker", "placed object");
}

} // namespace

QZModelLinker::QZModelLinker(const std::string& name) : QZModel("QZModelLinker", name)
{
    m_speed = addAttributeOf<QZPAttributeFloat>("Speed", kQZPAttributeFloat);
    m_torque = addAttributeOf<QZPAttributeFloat>("Torque", kQZPAttributeFloat);
    // Torque starts at 200 both as value and as default; speed keeps its attribute default.
    m_torque->setValueAndDefault(200);
    m_buttonActivated = addAttributeOf<QZPAttributeBoolean>("Button Activated", kQZPAttributeBoolean);
}

CCDictionary* QZModelLinker::connectionsDictionary()
{
    CCDictionary* dictionary = QZModel::connectionsDictionary();
    // An unset end is left out of the dictionary, so on loading readEnd finds no id and leaves
    // that end null on a new linker.
    if (m_objectA) dictionary->setObject(CCString::create(engine::formatC("%d", static_cast<int>(m_objectA->id()))), "objectA");
    if (m_objectB) dictionary->setObject(CCString::create(engine::formatC("%d", static_cast<int>(m_objectB->id()))), "objectB");
    return dictionary;
}

void QZModelLinker::loadConnections(engine::PropertyListView dictionary)
{
    // The linker's attributes hold no links: only the two ends are read.
    if (!dictionary) return;
    readEnd(dictionary, "objectA", m_objectA);
    readEnd(dictionary, "objectB", m_objectB);
    // A linker from an object to itself is only logged; both ends stay set, and hasUsableEnds
    // returns false for it.
    if (m_objectA && m_objectA == m_objectB) {
        debugLog("[QZModelLinker] - linker %u joins model %u to itself: skipped", id(), m_objectA->id());
    }
}

QZModel* QZModelLinker::duplicate()
{
    // The ends are shared with the original, not copied; copyAttributes then brings over speed,
    // torque and the button flag.
    QZModelLinker* copy = QZStoreAccess::registerNew(new QZModelLinker());
    copy->m_objectA = m_objectA;
    copy->m_objectB = m_objectB;
    copy->copyAttributes(this);
    return copy;
}

bool QZModelLinker::hasUsableEnds() const
{
    // Only A set with B null gives false, and so does A equal to B.
    return m_objectA && m_objectB && m_objectA != m_objectB;
}

float QZModelLinker::speed() const
{
    return m_speed->value();
}

float QZModelLinker::torque() const
{
    return m_torque->value();
}

bool QZModelLinker::buttonActivated() const
{
    return m_buttonActivated->value();
}
