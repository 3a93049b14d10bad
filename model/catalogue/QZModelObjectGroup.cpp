/*
 * Holds a retained array of member objects plus depth-sorting settings, and saves membership as a
 * list of model ids under "objects". The constructor hides the inherited transform attributes and
 * adds a hidden "Is Group Expanded" flag. loadConnections resolves each saved id through
 * QZStoreAccess and adds only those that resolve as placed objects. addObject rejects null and the
 * group itself, and records whether any member is a character. The destructor releases the array
 * the constructor created.
 */
#include "model/catalogue/QZModelObjectGroup.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"

using engine::CCArray;
using engine::CCDictionary;

// The array is created here with the group and released in the destructor.
QZModelObjectGroup::QZModelObjectGroup() : QZModelObject("QZModelObjectGroup", "Untitled"), m_objects(new CCArray())
{
    positionAttribute()->setVisible(false);
    rotationAttribute()->setVisible(false);
    scaleAttribute()->setVisible(false);
    opacityAttribute()->setVisible(false);
    m_autoDepthSorting = addAttributeOf<QZPAttributeBoolean>("Auto Depth Sorting", kQZPAttributeBoolean);
    m_sortDirection = addAttributeOf<QZPAttributeEnum>("Sort Direction", kQZPAttributeEnum);
    m_sortDirection->addItem("X Axis", "gAxisX");
    m_sortDirection->addItem("Y Axis", "gAxisY");
    m_sortOrder = addAttributeOf<QZPAttributeEnum>("Sort Order", kQZPAttributeEnum);
    m_sortOrder->addItem("Ascending", "gSortAsc");
    m_sortOrder->addItem("Descending", "gSortDesc");
    auto* expanded = addAttributeOf<QZPAttributeBoolean>("Is Group Expanded", kQZPAttributeBoolean);
    expanded->setValueAndDefault(true);
    expanded->setVisible(false);
}

QZModelObjectGroup::~QZModelObjectGroup()
{
    m_objects->release();
}

CCDictionary* QZModelObjectGroup::connectionsDictionary()
{
    CCDictionary* dictionary = QZModel::connectionsDictionary();
    // The member ids go under "objects", the same key loadConnections reads back.
    dictionary->setObject(QZStoreAccess::idArrayOf(m_objects), "objects");
    return dictionary;
}

void QZModelObjectGroup::loadConnections(engine::PropertyListView dictionary)
{
    // A missing dictionary or a missing "objects" array leaves the membership unchanged.
    if (!dictionary) return;
    const engine::PropertyListView objects = dictionary.arrayForKey("objects");
    if (!objects) return;
    // The list retains its members: a screen or section listed here could hold
    // this group in turn, so only placed objects are taken.
    for (int id : QZStoreAccess::idsOf(objects)) {
        auto* member = QZStoreAccess::modelAs<QZModelObject>(static_cast<unsigned int>(id), "QZModelObjectGroup",
                                                             "placed object");
        // An id that does not resolve to a placed object is skipped, and the load carries on with
        // the rest.
        if (member) addObject(member);
    }
}

QZModel* QZModelObjectGroup::duplicate()
{
    return QZStoreAccess::registeredCopy(new QZModelObjectGroup(), this);
}

bool QZModelObjectGroup::autoDepthSorting() const { return m_autoDepthSorting->value(); }
std::string QZModelObjectGroup::sortDirection() const { return m_sortDirection->value(); }
std::string QZModelObjectGroup::sortOrder() const { return m_sortOrder->value(); }

bool QZModelObjectGroup::containsObject(const QZModel* model) const
{
    return m_objects->containsObject(model);
}

bool QZModelObjectGroup::hasSeveralObjects() const
{
    // True only for two or more members; zero or one gives false.
    return m_objects->count() > 1;
}

std::vector<QZModel*> QZModelObjectGroup::objects() const
{
    std::vector<QZModel*> result;
    // The vector holds plain pointers taken from the array, so they stay valid only while the
    // array keeps those members.
    for (engine::CCObject* object : *m_objects) result.push_back(static_cast<QZModel*>(object));
    return result;
}

void QZModelObjectGroup::addObject(QZModel* model)
{
    // Ignoring the group itself keeps it out of its own member list.
    if (!model || model == this) return;
    m_objects->addObject(model);
    // Once set, the character flag is never cleared here, even though members are only ever added.
    if (model->isClass("QZModelObjectAssetCharacter")) m_containsCharacter = true;
}
