#include "model/framework/QZModel.h"

#include "engine/base/Base.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributeString.h"

#include <algorithm>
#include <climits>

using namespace engine;

QZModel::QZModel(const std::string& className, const std::string& name)
    : m_className(className), m_attributes(new CCArray()), m_id(QZModelController::sharedInstance()->nextId())
{
    // Room for the attributes most models have, so the list is not regrown
    // while the constructors add them one by one.
    m_attributes->reserve(16);
    m_nameAttribute = dynamic_cast<QZPAttributeString*>(addAttribute("Name", kQZPAttributeString, 0));
    m_nameAttribute->setValue(name);
}

QZModel::~QZModel() { m_attributes->release(); }

void QZModel::update(float dt)
{
    for (CCObject* attribute : *m_attributes) static_cast<QZPAttribute*>(attribute)->update(dt);
}

QZPAttribute* QZModel::addAttribute(std::string name, int kind, int option, QZPAttributeGroup* group,
                                    int linkDirection)
{
    QZPAttribute* attribute = QZPAttribute::createOfKind(this, kind, option);
    if (!attribute) return nullptr;
    attribute->setName(std::move(name));
    attribute->setLinkDirection(linkDirection);
    m_attributes->addObject(attribute);
    if (group) group->addChild(attribute);
    return attribute;
}

QZPAttribute* QZModel::attributeAt(int index) const
{
    if (index < 0 || static_cast<unsigned int>(index) >= m_attributes->count()) return nullptr;
    return static_cast<QZPAttribute*>(m_attributes->objectAtIndex(static_cast<unsigned int>(index)));
}

QZPAttribute* QZModel::attributeByName(const std::string& name) const
{
    for (CCObject* object : *m_attributes) {
        auto* attribute = static_cast<QZPAttribute*>(object);
        if (attribute->nameRef() == name) return attribute;
    }
    return nullptr;
}

int QZModel::attributeCount() const { return static_cast<int>(m_attributes->count()); }

int QZModel::indexOfAttribute(const QZPAttribute* attribute) const
{
    const unsigned int index = m_attributes->indexOfObject(attribute);
    return index == UINT_MAX ? -1 : static_cast<int>(index);
}

void QZModel::moveAttribute(QZPAttribute* attribute, int index)
{
    const int from = indexOfAttribute(attribute);
    if (from < 0) return;
    RefPtr<QZPAttribute> keep(attribute);
    m_attributes->removeObjectAtIndex(static_cast<unsigned int>(from));
    const unsigned int count = m_attributes->count();
    const unsigned int to = index < 0 ? 0u : std::min(static_cast<unsigned int>(index), count);
    m_attributes->insertObject(attribute, to);
}

std::string QZModel::name() const { return m_nameAttribute ? m_nameAttribute->value() : std::string(); }

void QZModel::loadAttributes(engine::PropertyListView dictionary)
{
    if (!dictionary) return;
    const unsigned int fileId = dictionary.valueForKey("id").uintValue();
    if (fileId != m_id) {
        const unsigned int oldId = m_id;
        m_id = fileId;
        QZModelController::sharedInstance()->changeModelId(this, oldId);
    }
    for (int i = attributeCount() - 1; i >= 0; --i) {
        QZPAttribute* attribute = attributeAt(i);
        const PropertyListView values = dictionary.objectForKey(attribute->nameRef());
        if (!values) continue;
        if (!values.isDictionary()) {
            debugLog("[QZModel] skipped entry '%s' of %s %u: not a dictionary", attribute->nameRef().c_str(),
                     m_className.c_str(), m_id);
            continue;
        }
        attribute->loadValues(values);
    }
}

CCDictionary* QZModel::attributesDictionary()
{
    CCDictionary* result = CCDictionary::create();
    result->setObject(CCString::createWithFormat("%u", m_id), "id");
    result->setObject(CCString::create(m_className), "className");
    for (CCObject* object : *m_attributes) {
        auto* attribute = static_cast<QZPAttribute*>(object);
        CCDictionary* values = attribute->valuesDictionary();
        if (values && values->count()) result->setObject(values, attribute->nameRef());
    }
    return result;
}

CCDictionary* QZModel::connectionsDictionary()
{
    CCDictionary* result = CCDictionary::create();
    result->setObject(CCString::createWithFormat("%u", m_id), "id");
    for (CCObject* object : *m_attributes) {
        auto* attribute = static_cast<QZPAttribute*>(object);
        CCDictionary* links = attribute->linksDictionary();
        if (links && links->count()) result->setObject(links, attribute->nameRef());
    }
    return result;
}

void QZModel::loadConnections(engine::PropertyListView dictionary)
{
    if (!dictionary) return;
    for (int i = attributeCount() - 1; i >= 0; --i) {
        QZPAttribute* attribute = attributeAt(i);
        const PropertyListView links = dictionary.objectForKey(attribute->nameRef());
        if (!links) continue;
        if (!links.isDictionary()) {
            debugLog("[QZModel] skipped links '%s' of %s %u: not a dictionary", attribute->nameRef().c_str(),
                     m_className.c_str(), m_id);
            continue;
        }
        attribute->loadLinks(links);
    }
}

void QZModel::unregister()
{
    QZModelController::sharedInstance()->removeModel(this);
    // Copy first: unlinking may touch other models, never this list.
    RefPtr<CCArray> attributes(m_attributes->copy());
    for (CCObject* attribute : *attributes) static_cast<QZPAttribute*>(attribute)->unlinkAll();
}

QZModel* QZModel::duplicate()
{
    QZModel* copy = QZModelController::sharedInstance()->adoptModel(new QZModel(m_className, ""), -1);
    copy->copyAttributes(this);
    return copy;
}

void QZModel::copyAttributes(QZModel* source)
{
    if (!source) return;
    const int n = std::min(attributeCount(), source->attributeCount());
    for (int i = 0; i < n; ++i) attributeAt(i)->copyFrom(source->attributeAt(i));
}
