/*
 * Stores an animation's timing fields and an owned CCArray of child models, and moves both through
 * the store's attribute and connection dictionaries. Children are resolved from ids when
 * connections load. They are duplicated one by one when the animation is duplicated, and they are
 * unregistered before the animation itself. Each path that adds children (loadConnections,
 * duplicate, addChild) ends with sortChildren, so the array is kept in ascending zDepth order for
 * code that walks it.
 */
#include "model/catalogue/QZModelAnimation.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "engine/base/RefPtr.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZStoreAccess.h"

#include <algorithm>
#include <vector>

using engine::CCArray;
using engine::CCDictionary;
using engine::CCString;

namespace {

// Objects that are not placed objects sort as depth 0, so they sit among depth-0 placed objects
// rather than being dropped.
int depthOf(const engine::CCObject* object)
{
    const auto* placed = dynamic_cast<const QZModelObject*>(object);
    return placed ? placed->zDepth() : 0;
}

} // namespace

// The array is created holding one reference, which belongs to this model and is released in the
// destructor.
QZModelAnimation::QZModelAnimation(const std::string& name)
    : QZModel("QZModelAnimation", name), m_children(new CCArray())
{
}

QZModelAnimation::~QZModelAnimation()
{
    m_children->release();
}

void QZModelAnimation::update(float dt)
{
    // Only the children are updated; the duration and speed fields are not advanced here.
    for (engine::CCObject* child : *m_children) child->update(dt);
}

void QZModelAnimation::loadAttributes(engine::PropertyListView dictionary)
{
    QZModel::loadAttributes(dictionary);
    if (!dictionary) return;
    m_duration = dictionary.valueForKey("duration").floatValue();
    m_animationSpeed = dictionary.valueForKey("animationSpeed").floatValue();
    // A missing "looped" key yields true, so an animation saved without the flag loads as looped.
    m_looped = dictionary.valueForKey("looped").boolOr(true);
}

CCDictionary* QZModelAnimation::attributesDictionary()
{
    CCDictionary* dictionary = QZModel::attributesDictionary();
    // Floats are written as %f text, which keeps six decimals (0.5 is stored as "0.500000"); the
    // flag is written as "1" or "0".
    dictionary->setObject(CCString::create(engine::formatC("%f", m_duration)), "duration");
    dictionary->setObject(CCString::create(engine::formatC("%f", m_animationSpeed)), "animationSpeed");
    dictionary->setObject(CCString::create(engine::formatC("%d", m_looped ? 1 : 0)), "looped");
    return dictionary;
}

CCDictionary* QZModelAnimation::connectionsDictionary()
{
    CCDictionary* dictionary = QZModel::connectionsDictionary();
    dictionary->setObject(QZStoreAccess::idArrayOf(m_children), "children");
    return dictionary;
}

void QZModelAnimation::loadConnections(engine::PropertyListView dictionary)
{
    QZModel::loadConnections(dictionary);
    if (!dictionary) return;
    const engine::PropertyListView children = dictionary.arrayForKey("children");
    if (!children) return;
    // An id that does not resolve to a placed object is skipped, so one broken link drops that
    // child instead of failing the whole load.
    for (int id : QZStoreAccess::idsOf(children)) {
        auto* child = QZStoreAccess::modelAs<QZModelObject>(static_cast<unsigned int>(id), "QZModelAnimation",
                                                            "placed object");
        if (child) m_children->addObject(child);
    }
    sortChildren();
}

void QZModelAnimation::unregister()
{
    // The loop runs over a copy, so it is unaffected if unregistering a child changes m_children;
    // the RefPtr releases the copy afterwards.
    engine::RefPtr<CCArray> children(m_children->copy());
    for (engine::CCObject* child : *children) static_cast<QZModel*>(child)->unregister();
    QZModel::unregister();
}

QZModel* QZModelAnimation::duplicate()
{
    // The copy is registered before any children are added. Each child is itself duplicated, so
    // the copy shares no child models with this animation.
    auto* copy = QZStoreAccess::registerNew(new QZModelAnimation());
    copy->copyAttributes(this);
    copy->m_looped = m_looped;
    copy->m_animationSpeed = m_animationSpeed;
    copy->m_duration = m_duration;
    for (engine::CCObject* child : *m_children) copy->m_children->addObject(static_cast<QZModel*>(child)->duplicate());
    copy->sortChildren();
    return copy;
}

unsigned int QZModelAnimation::childCount() const
{
    return m_children->count();
}

void QZModelAnimation::removeAllChildren()
{
    // The array is emptied before the children are unregistered, so the animation no longer lists
    // them while they unregister.
    engine::RefPtr<CCArray> children(m_children->copy());
    m_children->removeAllObjects();
    for (engine::CCObject* child : *children) static_cast<QZModel*>(child)->unregister();
}

QZModel* QZModelAnimation::childAt(int index) const
{
    // Out-of-range indexes, negatives included, give null.
    if (index < 0 || index >= static_cast<int>(m_children->count())) return nullptr;
    return static_cast<QZModel*>(m_children->objectAtIndex(static_cast<unsigned int>(index)));
}

void QZModelAnimation::addChild(QZModel* child)
{
    if (!child) return;
    m_children->addObject(child);
    sortChildren();
}

void QZModelAnimation::sortChildren()
{
    // stable_sort keeps children of equal depth in the order they were added; for example, A, B
    // and C with depths 2, 0 and 2 become B, A, C.
    std::vector<engine::CCObject*> order(m_children->begin(), m_children->end());
    std::stable_sort(order.begin(), order.end(),
                     [](const engine::CCObject* a, const engine::CCObject* b) { return depthOf(a) < depthOf(b); });
    // The copy keeps every child retained while the array is emptied and refilled; without it,
    // removeAllObjects could drop a child's last reference before it is added back.
    engine::RefPtr<CCArray> keep(m_children->copy());
    m_children->removeAllObjects();
    for (engine::CCObject* child : order) m_children->addObject(child);
}
