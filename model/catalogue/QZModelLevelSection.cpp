/*
 * Keeps a level section model: four float attributes made in the constructor, plain flags and a
 * parent screen id saved as strings in the attributes dictionary, and two retained arrays of
 * placed objects and linkers saved as id arrays in the connections dictionary. Loading runs in two
 * steps: loadAttributes reads the flags and id, then loadConnections resolves the stored ids
 * through the shared model controller, so those models must already be registered. duplicate
 * copies the section, its children, the group memberships among those children and the linkers
 * whose two ends were both copied.
 */
#include "model/catalogue/QZModelLevelSection.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "model/catalogue/QZModelLinker.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelObjectGroup.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeFloat.h"

#include <map>

using engine::CCArray;
using engine::CCDictionary;
using engine::CCString;

namespace {

// Booleans are saved as "1" or "0" strings, which loadAttributes reads back with boolValue.
CCString* flagText(bool flag)
{
    return CCString::create(flag ? "1" : "0");
}

} // namespace

// Both arrays are created here with one reference each, which the destructor releases, so the
// section owns them for its whole life.
QZModelLevelSection::QZModelLevelSection(const std::string& name)
    : QZModel("QZModelLevelSection", name), m_children(new CCArray()), m_childLinkers(new CCArray())
{
    m_startDistance = addAttributeOf<QZPAttributeFloat>("Start Distance", kQZPAttributeFloat);
    m_endDistance = addAttributeOf<QZPAttributeFloat>("End Distance", kQZPAttributeFloat);
    // Value and default both become -1, so a new section reports an endDistance() of -1 rather
    // than 0.
    m_endDistance->setValueAndDefault(-1);
    m_width = addAttributeOf<QZPAttributeFloat>("Width", kQZPAttributeFloat);
    m_playCooldown = addAttributeOf<QZPAttributeFloat>("Play Cooldown", kQZPAttributeFloat);
}

QZModelLevelSection::~QZModelLevelSection()
{
    m_children->release();
    m_childLinkers->release();
}

void QZModelLevelSection::loadAttributes(engine::PropertyListView dictionary)
{
    QZModel::loadAttributes(dictionary);
    // The base class reads the attributes first; a null dictionary leaves the flags and the parent
    // screen id as they were, false and -1 on a new section.
    if (!dictionary) return;
    m_muted = dictionary.valueForKey("muted").boolValue();
    m_solo = dictionary.valueForKey("solo").boolValue();
    m_initSection = dictionary.valueForKey("initSection").boolValue();
    m_parentScreenId = dictionary.valueForKey("parentScreenId").intValue();
}

CCDictionary* QZModelLevelSection::attributesDictionary()
{
    CCDictionary* dictionary = QZModel::attributesDictionary();
    dictionary->setObject(flagText(m_muted), "muted");
    dictionary->setObject(flagText(m_solo), "solo");
    dictionary->setObject(flagText(m_initSection), "initSection");
    // The id is written as decimal text, for example -1 becomes "-1", and read back with intValue.
    dictionary->setObject(CCString::create(engine::formatC("%d", m_parentScreenId)), "parentScreenId");
    return dictionary;
}

CCDictionary* QZModelLevelSection::connectionsDictionary()
{
    CCDictionary* dictionary = QZModel::connectionsDictionary();
    // Children and linkers are saved by id, not as nested dictionaries; loadConnections turns the
    // ids back into models through the store.
    dictionary->setObject(QZStoreAccess::idArrayOf(m_children), "children");
    dictionary->setObject(QZStoreAccess::idArrayOf(m_childLinkers), "childLinkers");
    return dictionary;
}

void QZModelLevelSection::loadConnections(engine::PropertyListView dictionary)
{
    QZModel::loadConnections(dictionary);
    if (!dictionary) return;
    if (const engine::PropertyListView children = dictionary.arrayForKey("children")) {
        // A section places hundreds of objects made long before: each is
        // fetched into the cache a few ids ahead of its turn.
        constexpr size_t kAhead = 8;
        const std::vector<int> ids = QZStoreAccess::idsOf(children);
        QZModelController* store = QZModelController::sharedInstance();
        for (size_t i = 0; i < ids.size(); ++i) {
            // For 20 ids, step 0 prefetches the model of ids[8]; steps 12 to 19 prefetch nothing
            // because i + 8 is no longer below 20.
            if (i + kAhead < ids.size()) QZModel::prefetch(store->modelById(static_cast<unsigned int>(ids[i + kAhead])));
            // An id that does not resolve to a QZModelObject gives null and is dropped, so the
            // loaded child count can be smaller than the stored one.
            auto* child = QZStoreAccess::modelAs<QZModelObject>(static_cast<unsigned int>(ids[i]),
                                                                "QZModelLevelSection", "placed object");
            // Children are appended to whatever the array already holds; nothing is cleared first.
            if (child) m_children->addObject(child);
        }
    }
    if (const engine::PropertyListView linkers = dictionary.arrayForKey("childLinkers")) {
        for (int id : QZStoreAccess::idsOf(linkers)) {
            auto* linker = QZStoreAccess::modelAs<QZModelLinker>(static_cast<unsigned int>(id), "QZModelLevelSection",
                                                                 "QZModelLinker");
            if (linker) m_childLinkers->addObject(linker);
        }
    }
}

void QZModelLevelSection::setExcluded(bool excluded)
{
    QZModel::setExcluded(excluded);
    // Each child gets its own setExcluded call; the linkers are left as they are.
    for (engine::CCObject* child : *m_children) static_cast<QZModel*>(child)->setExcluded(excluded);
}

QZModel* QZModelLevelSection::duplicate()
{
    QZModelController* store = QZModelController::sharedInstance();
    const int index = store->indexInClass(this);
    // A section at index 3 of its class places the copy at 4; a section that is not found (-1)
    // places the copy at 0.
    auto* copy = QZStoreAccess::registerNew(new QZModelLevelSection("Untitled"), index < 0 ? 0 : index + 1);
    copy->m_startDistance->setValue(m_startDistance->value());
    copy->m_endDistance->setValue(m_endDistance->value());
    copy->m_width->setValue(m_width->value());
    copy->m_playCooldown->setValue(m_playCooldown->value());
    // Muted, solo, init section, cooldown and placed distance are not copied, so the copy keeps
    // its constructor defaults.
    copy->m_parentScreenId = m_parentScreenId;

    // Maps each original child to its copy; the group and linker passes below use it to point
    // copies at copies.
    std::map<QZModel*, QZModel*> copies;
    for (engine::CCObject* object : *m_children) {
        auto* child = static_cast<QZModelObject*>(object);
        auto* childCopy = dynamic_cast<QZModelObject*>(child->duplicate());
        // A child whose duplicate is not a QZModelObject is left out of the copy and of the map,
        // so the groups and linkers that name it skip it.
        if (!childCopy) continue;
        copy->m_children->addObject(childCopy);
        copies[child] = childCopy;
    }
    // A separate pass, because a group may list members that come after it in the array; every
    // copy must exist before membership is rebuilt.
    for (const auto& [child, childCopy] : copies) {
        auto* group = dynamic_cast<QZModelObjectGroup*>(child);
        auto* groupCopy = dynamic_cast<QZModelObjectGroup*>(childCopy);
        if (!group || !groupCopy) continue;
        for (QZModel* member : group->objects()) {
            auto found = copies.find(member);
            if (found != copies.end()) {
                groupCopy->addObject(found->second);
            } else if (member->isClass("QZModelObjectAssetCharacter")) {
                groupCopy->addObject(member);
            }
        }
    }
    for (engine::CCObject* object : *m_childLinkers) {
        auto* linker = static_cast<QZModelLinker*>(object);
        auto a = copies.find(linker->objectA());
        auto b = copies.find(linker->objectB());
        // A linker is copied only when both of its ends were copied; a linker to an object outside
        // the section is dropped.
        if (a == copies.end() || b == copies.end()) continue;
        auto* linkerCopy = dynamic_cast<QZModelLinker*>(linker->duplicate());
        if (!linkerCopy) continue;
        // The linker's duplicate still points at the original objects, so both ends are set to the
        // copies here.
        linkerCopy->setObjectA(a->second);
        linkerCopy->setObjectB(b->second);
        copy->m_childLinkers->addObject(linkerCopy);
    }
    return copy;
}

std::vector<QZModelLevelSection*> QZModelLevelSection::sectionsOfScreen(int screenId)
{
    std::vector<QZModelLevelSection*> sections;
    // The result keeps the order of modelsOfClass and leaves out excluded sections and those of
    // other screens.
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelLevelSection")) {
        auto* section = dynamic_cast<QZModelLevelSection*>(model);
        if (section && !section->isExcluded() && section->m_parentScreenId == screenId) sections.push_back(section);
    }
    return sections;
}

float QZModelLevelSection::startDistance() const { return m_startDistance->value(); }
float QZModelLevelSection::endDistance() const { return m_endDistance->value(); }
float QZModelLevelSection::width() const { return m_width->value(); }
// The cooldown is held as a float attribute but returned through intValue.
int QZModelLevelSection::playCooldown() const { return m_playCooldown->intValue(); }

std::vector<QZModelObject*> QZModelLevelSection::children() const
{
    std::vector<QZModelObject*> result;
    // The static_cast holds because loadConnections, duplicate and addChildObject only ever add
    // QZModelObject instances.
    for (engine::CCObject* object : *m_children) result.push_back(static_cast<QZModelObject*>(object));
    return result;
}

std::vector<QZModelLinker*> QZModelLevelSection::childLinkers() const
{
    std::vector<QZModelLinker*> result;
    for (engine::CCObject* object : *m_childLinkers) result.push_back(static_cast<QZModelLinker*>(object));
    return result;
}

void QZModelLevelSection::addChildObject(QZModelObject* child)
{
    // A null child is ignored; the same child can be added twice, since there is no check.
    if (child) m_children->addObject(child);
}

void QZModelLevelSection::addChildLinker(QZModelLinker* linker)
{
    if (linker) m_childLinkers->addObject(linker);
}
