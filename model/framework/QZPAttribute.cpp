/*
 * Base attribute behaviour. Names are interned through SharedNames, so each attribute holds a
 * pointer to a shared string. setName also tells the owning model; nameBeforeListing does not.
 * Most virtual operations here are empty, for subclasses to override. Static helpers turn
 * per-state curve maps into project-file arrays and back. QZCurves allocates its map only when one
 * is written.
 */
#include "model/framework/QZPAttribute.h"

#include "engine/base/Base.h"
#include "model/framework/QZAnimationCurve.h"
#include "model/framework/QZModel.h"
#include "model/framework/SharedNames.h"

using namespace engine;

namespace {
// A new attribute's name until it is renamed; interned once.
const std::string& noName()
{
    static const std::string& none = SharedNames::intern({});
    return none;
}
} // namespace

QZPAttribute::QZPAttribute(QZModel* model, int kind, int option)
    : m_model(model), m_name(&noName()), m_option(option), m_kind(static_cast<signed char>(kind))
{
}

QZCurves::QZCurves() = default;

QZCurves::~QZCurves() = default;

QZCurves& QZCurves::operator=(QZCurveMap map)
{
    // An empty map frees the storage, so reads fall back to the shared none().
    if (map.empty()) {
        m_map.reset();
    } else {
        m_map = std::make_unique<QZCurveMap>(std::move(map));
    }
    return *this;
}

std::unique_ptr<QZAnimationCurve>& QZCurves::operator[](unsigned int state)
{
    // Allocates on first use and inserts a null slot for a missing state, so afterwards empty()
    // reports false even if nothing is stored.
    if (!m_map) m_map = std::make_unique<QZCurveMap>();
    return (*m_map)[state];
}

const QZCurveMap& QZCurves::none()
{
    static const QZCurveMap empty;
    return empty;
}

void QZPAttribute::setName(std::string_view name)
{
    // The model hears of the rename through attributeRenamed.
    m_name = &SharedNames::intern(name);
    if (m_model) m_model->attributeRenamed(this);
}

void QZPAttribute::nameBeforeListing(std::string_view name)
{
    m_name = &SharedNames::intern(name);
}

QZPAttribute::~QZPAttribute() = default;

void QZPAttribute::update(float /*dt*/) {}

void QZPAttribute::loadValues(engine::PropertyListView entry)
{
    // A missing entry keeps the current visibility; a missing visible key means visible.
    if (!entry) return;
    m_visible = entry.valueForKey("visible").boolOr(true);
}

void QZPAttribute::loadLinks(PropertyListView /*entry*/) {}

CCDictionary* QZPAttribute::valuesDictionary() const
{
    CCDictionary* result = CCDictionary::create();
    // Only an enabled, hidden attribute writes visible 0; anything else writes nothing and reloads
    // as visible.
    if (m_enabled && !m_visible) result->setObject(CCString::createWithFormat("%d", 0), "visible");
    return result;
}

CCDictionary* QZPAttribute::linksDictionary() const { return m_enabled ? CCDictionary::create() : nullptr; }

void QZPAttribute::unlinkAll() {}

void QZPAttribute::valueChanged() {}

void QZPAttribute::notifyShown()
{
    if (m_model) m_model->attributeShown(this);
}

void QZPAttribute::notifyHidden()
{
    if (m_model) m_model->attributeHidden(this);
}

// Option, visibility, enabled state and kind are copied; name, model and link direction stay.
void QZPAttribute::copyFrom(const QZPAttribute* source)
{
    if (!source) return;
    m_option = source->m_option;
    m_visible = source->m_visible;
    m_enabled = source->m_enabled;
    m_kind = source->m_kind;
}

void QZPAttribute::show() { m_visible = true; }

void QZPAttribute::hide() { m_visible = false; }

void QZPAttribute::debugPrint() const {}

std::vector<int> QZPAttribute::curvePoints(unsigned int /*state*/) const { return {}; }

std::vector<QZAnimationCurve*> QZPAttribute::curves(unsigned int /*state*/) const { return {}; }

void QZPAttribute::setCurves(const std::vector<QZAnimationCurve*>& /*curves*/, unsigned int /*state*/) {}

QZCurveMap QZPAttribute::curvesFromArray(PropertyListView array)
{
    QZCurveMap map;
    for (const PropertyListView element : array) {
        if (!element.isDictionary()) continue; // not a dictionary: no curve
        // A later entry with the same state replaces the earlier curve.
        const unsigned int state = element.valueForKey("state").uintValue();
        const PropertyListView animation = element.dictionaryForKey("animation");
        if (!animation) continue;
        auto curve = std::make_unique<QZAnimationCurve>();
        curve->initWithDictionary(animation);
        map[state] = std::move(curve);
    }
    return map;
}

QZCurveMap QZPAttribute::copyCurveMap(const QZCurveMap& map)
{
    QZCurveMap result;
    // A deep copy through each curve's copy; null slots are dropped.
    for (const auto& [state, curve] : map)
        if (curve) result[state].reset(curve->copy());
    return result;
}

CCArray* QZPAttribute::curvesToArray(const QZCurveMap& map)
{
    // A map holding only null curves still gives an empty array; states come out in ascending
    // order.
    if (map.empty()) return nullptr;
    CCArray* array = CCArray::create();
    for (const auto& [state, curve] : map) {
        if (!curve) continue;
        CCDictionary* entry = CCDictionary::create();
        entry->setObject(CCString::createWithFormat("%u", state), "state");
        entry->setObject(curve->dictionary(), "animation");
        array->addObject(entry);
    }
    return array;
}

CCDictionary* QZPAttribute::mergeDictionary(CCDictionary* target, const CCDictionary* source)
{
    if (!target || !source) return nullptr;
    // Keys already in target are overwritten; target itself is returned.
    for (const auto& [key, value] : *source) target->setObject(value, key);
    return target;
}
