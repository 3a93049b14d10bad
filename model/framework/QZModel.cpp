/*
 * Implements the base model. The constructor interns the class name, opens an arena keyed by it,
 * draws an id from the controller and adds Name first. Attributes live in a slot list with a
 * parallel key-bit list, which every add, rename and move keeps index-aligned. Loading matches
 * dictionary keys to slot names after a key-mask test. The model holds one reference per attribute
 * and releases them all in its destructor.
 */
#include "model/framework/QZModel.h"

#include "engine/base/Base.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributeString.h"
#include "model/framework/SharedNames.h"

#include <algorithm>
#include <climits>

using namespace engine;

namespace {

unsigned char keyBitOf(const std::string& name)
{
    // Narrowed to a byte, and forEachAttributeEntry shifts the dictionary's key mask by it.
    return static_cast<unsigned char>(PropertyListNode::keyBitIndex(name));
}

} // namespace

QZModel::QZModel(std::string_view className, std::string_view name)
    : m_className(&SharedNames::intern(className)), m_arena(m_className), m_id(QZModelController::sharedInstance()->nextId())
{
    // Room for the attributes the models of the class had, so the list is
    // neither regrown while the constructors add them one by one nor larger
    // than it needs.
    const size_t expected = std::max<size_t>(m_arena.expectedObjects(), 8);
    // Never below 8: a class whose models took 3 objects still reserves 8.
    m_attributes.reserve(expected);
    // Added first, so Name starts at slot 0.
    m_nameAttribute = addAttributeOf<QZPAttributeString>("Name", kQZPAttributeString, 0);
    m_nameAttribute->setValue(std::string(name));
}

QZModel::~QZModel()
{
    for (const AttributeSlot& slot : m_attributes) slot.attribute->release();
}

void QZModel::update(float dt)
{
    for (const AttributeSlot& slot : m_attributes) slot.attribute->update(dt);
}

QZPAttribute* QZModel::addAttribute(std::string_view name, int kind, int option, QZPAttributeGroup* group,
                                    int linkDirection)
{
    // The list holds the one reference: no trip through the autorelease pool.
    QZPAttribute* attribute = QZPAttribute::newOfKind(this, kind, option);
    if (!attribute) return nullptr;
    // Named before the slot stores the name pointer, so the slot points at the final string.
    attribute->nameBeforeListing(name);
    attribute->setLinkDirection(linkDirection);
    m_attributes.push_back(AttributeSlot{attribute, &attribute->nameRef()});
    // Pushed alongside the slot, so the bit at index i must describe slot i.
    m_keyBits.push_back(keyBitOf(attribute->nameRef()));
    if (group) group->addChild(attribute);
    return attribute;
}

QZPAttribute* QZModel::attributeAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_attributes.size()) return nullptr;
    return m_attributes[static_cast<size_t>(index)].attribute;
}

QZPAttribute* QZModel::attributeByName(const std::string& name) const
{
    // Compares through the slot's name pointer without touching the attribute.
    for (const AttributeSlot& slot : m_attributes)
        if (*slot.name == name) return slot.attribute;
    return nullptr;
}

int QZModel::attributeCount() const { return static_cast<int>(m_attributes.size()); }

void QZModel::attributeRenamed(const QZPAttribute* attribute)
{
    for (size_t i = 0; i < m_attributes.size(); ++i) {
        // Keeps scanning, so every slot that holds this attribute is updated.
        if (m_attributes[i].attribute != attribute) continue;
        m_attributes[i].name = &attribute->nameRef();
        m_keyBits.set(i, keyBitOf(attribute->nameRef()));
    }
}

int QZModel::indexOfAttribute(const QZPAttribute* attribute) const
{
    for (size_t i = 0; i < m_attributes.size(); ++i)
        if (m_attributes[i].attribute == attribute) return static_cast<int>(i);
    return -1;
}

void QZModel::moveAttribute(QZPAttribute* attribute, int index)
{
    const int from = indexOfAttribute(attribute);
    if (from < 0) return;
    // Slot and bit are copied before the erase shifts the elements.
    const AttributeSlot slot = m_attributes[static_cast<size_t>(from)];
    const unsigned char keyBit = m_keyBits[static_cast<size_t>(from)];
    m_attributes.erase(m_attributes.begin() + from);
    m_keyBits.erase(static_cast<size_t>(from));
    // Clamped after the erase. A negative index goes to the front, and moving slot 1 of 5 to index
    // 10 lands it at 4.
    const size_t to = index < 0 ? 0u : std::min(static_cast<size_t>(index), m_attributes.size());
    m_attributes.insert(m_attributes.begin() + static_cast<std::ptrdiff_t>(to), slot);
    m_keyBits.insert(to, keyBit);
}

std::string QZModel::name() const { return m_nameAttribute ? m_nameAttribute->value() : std::string(); }

void QZModel::loadAttributes(engine::PropertyListView dictionary)
{
    if (!dictionary) return;
    const unsigned int fileId = dictionary.valueForKey("id").uintValue();
    // A file id unlike the drawn one replaces it, and the controller is passed the old id.
    if (fileId != m_id) {
        const unsigned int oldId = m_id;
        m_id = fileId;
        QZModelController::sharedInstance()->changeModelId(this, oldId);
    }
    forEachAttributeEntry(dictionary, "entry",
                          [](QZPAttribute* attribute, PropertyListView values) { attribute->loadValues(values); });
}

CCDictionary* QZModel::attributesDictionary()
{
    CCDictionary* result = CCDictionary::create();
    result->setObject(CCString::createWithFormat("%u", m_id), "id");
    result->setObject(CCString::create(*m_className), "className");
    for (const AttributeSlot& slot : m_attributes) {
        QZPAttribute* attribute = slot.attribute;
        CCDictionary* values = attribute->valuesDictionary();
        // Attributes with no values are left out of the dictionary.
        if (values && values->count()) result->setObject(values, attribute->nameRef());
    }
    return result;
}

CCDictionary* QZModel::connectionsDictionary()
{
    CCDictionary* result = CCDictionary::create();
    result->setObject(CCString::createWithFormat("%u", m_id), "id");
    for (const AttributeSlot& slot : m_attributes) {
        QZPAttribute* attribute = slot.attribute;
        CCDictionary* links = attribute->linksDictionary();
        if (links && links->count()) result->setObject(links, attribute->nameRef());
    }
    return result;
}

void QZModel::loadConnections(engine::PropertyListView dictionary)
{
    if (!dictionary) return;
    forEachAttributeEntry(dictionary, "links",
                          [](QZPAttribute* attribute, PropertyListView links) { attribute->loadLinks(links); });
}

template <typename Read>
void QZModel::forEachAttributeEntry(PropertyListView dictionary, const char* what, const Read& read)
{
    // By index: reading may add attributes to the list.
    const unsigned long long keys = dictionary.keyMask();
    // Walks from the last slot down. The size test guards the bit read if a read left the list
    // shorter, and a clear bit skips the string lookup.
    for (size_t i = m_attributes.size(); i-- > 0;) {
        if (i >= m_attributes.size() || !((keys >> m_keyBits[i]) & 1u)) continue;
        // Copied by value, since a read that grows the list may move the vector.
        const AttributeSlot slot = m_attributes[i];
        const PropertyListView entry = dictionary.objectForKey(*slot.name);
        if (!entry) continue;
        if (!entry.isDictionary()) {
            debugLog("[QZModel] skipped %s '%s' of %s %u: not a dictionary", what, slot.attribute->nameRef().c_str(),
                     m_className->c_str(), m_id);
            continue;
        }
        read(slot.attribute, entry);
    }
}

void QZModel::unregister()
{
    QZModelController::sharedInstance()->removeModel(this);
    // Copy first: unlinking may touch other models, never this list.
    std::vector<RefPtr<QZPAttribute>> attributes;
    attributes.reserve(m_attributes.size());
    for (const AttributeSlot& slot : m_attributes) attributes.emplace_back(slot.attribute);
    for (const RefPtr<QZPAttribute>& attribute : attributes) attribute->unlinkAll();
}

QZModel* QZModel::duplicate()
{
    // The copy starts with an empty name and takes Name, like every value, through copyAttributes.
    QZModel* copy = QZModelController::sharedInstance()->adoptModel(new QZModel(*m_className, ""), -1);
    copy->copyAttributes(this);
    return copy;
}

void QZModel::copyAttributes(QZModel* source)
{
    if (!source) return;
    // Pairs slots by index up to the shorter list, and extra slots on either side are left as they
    // are.
    const int n = std::min(attributeCount(), source->attributeCount());
    for (int i = 0; i < n; ++i) attributeAt(i)->copyFrom(source->attributeAt(i));
}
