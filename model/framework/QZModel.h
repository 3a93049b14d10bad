#pragma once

#include "engine/base/CCObject.h"
#include "model/framework/AttributeArena.h"
#include "model/framework/AttributeKeyBits.h"
#include "model/framework/QZPAttribute.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {
class CCArray;
class CCDictionary;
}

class QZModelCompound;
class QZModelController;
class QZPAttributeGroup;
class QZPAttributeString;

// Base of every project model: a class name, an id and an ordered list of
// typed attributes, read from and written to an attributes dictionary
// (values) and a connections dictionary (links by id). The model store owns
// registered models; a new model holds the one reference the store takes.
class QZModel : public engine::CCObject {
public:
    // Views, so constructors pass their literals without a string each.
    QZModel(std::string_view className, std::string_view name);
    ~QZModel() override;

    // Virtual operations, in slot order.
    void update(float dt) override;
    virtual void loadAttributes(engine::PropertyListView dictionary);
    // New autoreleased dictionaries.
    virtual engine::CCDictionary* attributesDictionary();
    virtual engine::CCDictionary* connectionsDictionary();
    virtual void loadConnections(engine::PropertyListView dictionary);
    virtual void setExcluded(bool excluded) { m_excluded = excluded; }
    virtual void unregister();
    // A registered copy (owned by the store).
    virtual QZModel* duplicate();
    virtual void copyAttributes(QZModel* source);
    virtual void attributeChanged(QZPAttribute* /*attribute*/) {}
    virtual void attributeShown(QZPAttribute* /*attribute*/) {}
    virtual void attributeHidden(QZPAttribute* /*attribute*/) {}

    // The parent link of component models (QZModelComponent overrides both);
    // compounds keep it in step with their child lists.
    virtual QZModelCompound* parentCompound() const { return nullptr; }
    virtual void setParentCompound(QZModelCompound* /*parent*/) {}

    // Attribute list. addAttribute returns null (and adds nothing) for a kind
    // without a class.
    QZPAttribute* addAttribute(std::string_view name, int kind, int option = 0, QZPAttributeGroup* group = nullptr,
                               int linkDirection = kQZPLinkInput);
    // Typed form: `addAttributeOf<QZPAttributeFloat>("Speed", kQZPAttributeFloat)`.
    template <class T>
    T* addAttributeOf(std::string_view name, int kind, int option = 0, QZPAttributeGroup* group = nullptr,
                      int linkDirection = kQZPLinkInput)
    {
        QZPAttribute* attribute = addAttribute(name, kind, option, group, linkDirection);
        // Constructors ask for the very class of the kind: an exact type test
        // answers at once, the general cast only otherwise.
        if (attribute && typeid(*attribute) == typeid(T)) return static_cast<T*>(attribute);
        return dynamic_cast<T*>(attribute);
    }
    QZPAttribute* attributeAt(int index) const;
    QZPAttribute* attributeByName(const std::string& name) const;
    // The named attribute when it is of class T, else null.
    template <class T> T* attributeNamed(const std::string& name) const
    {
        return dynamic_cast<T*>(attributeByName(name));
    }
    int attributeCount() const;
    int indexOfAttribute(const QZPAttribute* attribute) const;
    void moveAttribute(QZPAttribute* attribute, int index);

    unsigned int id() const { return m_id; }
    std::string className() const { return *m_className; }
    const std::string& classNameRef() const { return *m_className; }
    bool isClass(std::string_view name) const { return *m_className == name; }
    bool isAnyClass(std::initializer_list<std::string_view> names) const
    {
        for (const std::string_view name : names)
            if (*m_className == name) return true;
        return false;
    }
    std::string name() const;
    QZPAttributeString* nameAttribute() const { return m_nameAttribute; }
    float time() const { return m_time; }
    void setTime(float time) { m_time = time; }
    bool isExcluded() const { return m_excluded; }

    // Hints for the loader, which reads models in a row: a hint brings
    // memory into the cache and changes nothing.
    static void prefetch(const QZModel* model)
    {
        if (!model) return;
        __builtin_prefetch(model);
        __builtin_prefetch(reinterpret_cast<const char*>(model) + 64);
    }
    void prefetchLists() const
    {
        __builtin_prefetch(m_keyBits.data());
        __builtin_prefetch(m_attributes.data());
    }

private:
    friend class QZModelController;
    friend class QZPAttribute; // tells of a new name

    // An attribute (one reference held) beside its name: reading a file's
    // entries looks names up here without touching the attributes
    // themselves, which a large project holds by the million.
    struct AttributeSlot {
        QZPAttribute* attribute;
        const std::string* name; // the attribute's shared name
    };

    void attributeRenamed(const QZPAttribute* attribute);
    // Hands each attribute its dict entry of `dictionary` (skipping, with a
    // log line naming `what`, an entry that is not a dict).
    template <typename Read>
    void forEachAttributeEntry(engine::PropertyListView dictionary, const char* what, const Read& read);
    // Where the model's attributes take their memory; null for no model.
    static AttributeArena* arenaOf(QZModel* model) { return model ? &model->m_arena : nullptr; }

    QZPAttributeString* m_nameAttribute = nullptr;
    const std::string* m_className; // shared (SharedNames)
    // Beside each slot, the key-mask bit of its name: reading a file's dict
    // skips the names it surely lacks by reading these bytes alone, near the
    // model's start, not the slots, which the connections pass finds cold.
    AttributeKeyBits m_keyBits;
    AttributeArena m_arena; // outlives the attributes' list (declared before it)
    std::vector<AttributeSlot> m_attributes;
    unsigned int m_id;
    float m_time = 0;
    bool m_excluded = false;
    // Read from a project file while registered: a later file element with
    // the same id is then a duplicate (the store keeps it).
    bool m_readFromFile = false;
};
