#pragma once

#include "engine/base/CCObject.h"
#include "engine/base/PropertyListView.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class CCArray;
class CCDictionary;
}

class AttributeArena;
class QZModel;
class QZAnimationCurve;

// Kind codes of the project files. 3 and 4 are not used.
enum QZPAttributeKind : int {
    kQZPAttributeFloat = 0,
    kQZPAttributePoint = 1,
    kQZPAttributeSprite = 2,
    kQZPAttributeAction = 5,
    kQZPAttributeString = 6,
    kQZPAttributeEnum = 7,
    kQZPAttributeShape = 8,
    kQZPAttributeAnimation = 9,
    kQZPAttributePath = 10,
    kQZPAttributeAsset = 11,
    kQZPAttributeGroup = 12,
    kQZPAttributeColor = 13,
    kQZPAttributeBoolean = 14,
    kQZPAttributeSound = 15,
    kQZPAttributeKey = 16,
    kQZPAttributeGradient = 17,
    kQZPAttributeParticlesEmitters = 18,
};

// Link direction of an attribute (only action links give it meaning).
enum QZPAttributeLinkDirection : int { kQZPLinkInput = 0, kQZPLinkOutput = 1 };

// Per-state curves: object state number to its curve (owned).
using QZCurveMap = std::map<unsigned int, std::unique_ptr<QZAnimationCurve>>;

// An attribute's curves, held only when there are any: most attributes have
// none, and an empty map alone takes more room than a pointer. Reads like
// the map it holds.
class QZCurves {
public:
    QZCurves();
    ~QZCurves();
    QZCurves(const QZCurves&) = delete;
    QZCurves& operator=(const QZCurves&) = delete;
    QZCurves& operator=(QZCurveMap map);
    const QZCurveMap& map() const { return m_map ? *m_map : none(); }
    operator const QZCurveMap&() const { return map(); } // NOLINT(google-explicit-constructor): reads as the map
    bool empty() const { return !m_map || m_map->empty(); }
    QZCurveMap::const_iterator find(unsigned int state) const { return map().find(state); }
    QZCurveMap::const_iterator begin() const { return map().begin(); }
    QZCurveMap::const_iterator end() const { return map().end(); }
    // The state's slot, made when missing.
    std::unique_ptr<QZAnimationCurve>& operator[](unsigned int state);

private:
    static const QZCurveMap& none();

    std::unique_ptr<QZCurveMap> m_map;
};

// One named, typed value of a model. The model owns its attributes; an
// attribute only points back at its model. Models hold dozens, made and freed
// together: they share their names, and a model's attributes take their
// memory together (AttributeArena).
class QZPAttribute : public engine::CCObject {
public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, AttributeArena& arena);
    static void operator delete(void* object);
    static void operator delete(void* object, AttributeArena& arena);

    QZPAttribute(QZModel* model, int kind, int option);
    ~QZPAttribute() override;

    // A new autoreleased attribute of the class of the kind code, or null for
    // codes without a class (3, 4, anything above 18 or below 0).
    static QZPAttribute* createOfKind(QZModel* model, int kind, int option);
    // The same with one reference held by the caller, not the pool.
    static QZPAttribute* newOfKind(QZModel* model, int kind, int option);

    QZModel* model() const { return m_model; }
    std::string name() const { return *m_name; }
    const std::string& nameRef() const { return *m_name; }
    void setName(std::string_view name);
    // The editor's display label; kept nowhere.
    void setDisplayName(const std::string& /*label*/) {}
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    int linkDirection() const { return m_linkDirection; }
    void setLinkDirection(int direction) { m_linkDirection = static_cast<signed char>(direction); }
    int kind() const { return m_kind; }
    int option() const { return m_option; }
    void setOption(int option) { m_option = option; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Virtual operations, in slot order (the engine's `update` comes first).
    void update(float dt) override;
    virtual void loadValues(engine::PropertyListView entry);
    virtual void loadLinks(engine::PropertyListView entry);
    // A new autoreleased dictionary of the values.
    virtual engine::CCDictionary* valuesDictionary() const;
    // A new autoreleased dictionary of the links; null while disabled.
    virtual engine::CCDictionary* linksDictionary() const;
    virtual void unlinkAll();
    virtual void valueChanged();
    virtual void notifyShown();
    virtual void notifyHidden();
    // `source` is an attribute of the same kind (models pair attributes by index).
    virtual void copyFrom(const QZPAttribute* source);
    virtual void show();
    virtual void hide();
    virtual void debugPrint() const;
    virtual std::vector<int> curvePoints(unsigned int state) const;
    // Borrowed pointers, valid until the attribute changes its curves.
    virtual std::vector<QZAnimationCurve*> curves(unsigned int state) const;
    // Installs exact clones of the given curves for the state.
    virtual void setCurves(const std::vector<QZAnimationCurve*>& curves, unsigned int state);

    // Curve lists of the project files ("state" and "animation" per entry).
    static QZCurveMap curvesFromArray(engine::PropertyListView array);
    static QZCurveMap copyCurveMap(const QZCurveMap& map);
    // Null when the map has no entries.
    static engine::CCArray* curvesToArray(const QZCurveMap& map);

    // Sets every entry of `source` into `target`; null when either is missing.
    static engine::CCDictionary* mergeDictionary(engine::CCDictionary* target, const engine::CCDictionary* source);

private:
    friend class QZModel;

    template <class T> static QZPAttribute* make(QZModel* model, int option);
    // Names an attribute its model has not listed yet (nothing to tell).
    void nameBeforeListing(std::string_view name);

    // Eight bytes after the two pointers: a large project holds millions.
    QZModel* m_model;
    const std::string* m_name; // shared (SharedNames)
    int m_option;
    signed char m_linkDirection = kQZPLinkInput; // input (0) or output (1)
    signed char m_kind;                          // a kind code, 0 to 18
    bool m_visible = true;
    bool m_enabled = true;
};
