/*
 * Turns a component model into its runtime component by looking up the model's class in a table of
 * makers. create calls initWithModel before any owner is set, so the components read their model
 * and subscribe to input there, and leave owner-dependent work to setObject.
 */
#include "model/framework/QZModel.h"
#include "objects/components/QZComponent.h"
#include "objects/components/QZComponentHealth.h"
#include "objects/components/QZComponentIsoJump.h"
#include "objects/components/QZComponentMotor.h"
#include "objects/components/QZComponentMove.h"
#include "objects/components/QZComponentRotationMapper.h"
#include "objects/components/QZComponentSlide.h"

#include <utility>

namespace {

using Maker = QZComponent* (*)();

// Each maker returns a freshly allocated component; the caller takes that first reference.
template <class T> QZComponent* make()
{
    return new T();
}

// By the model's exact class name, in this order; the first match wins.
const std::pair<const char*, Maker> kKinds[] = {
    {"QZModelComponentMotor", &make<QZComponentMotor>},
    {"QZModelComponentIsoJump", &make<QZComponentIsoJump>},
    {"QZModelComponentSlide", &make<QZComponentSlide>},
    {"QZModelComponentMove", &make<QZComponentMove>},
    {"QZModelComponentRotationMapper", &make<QZComponentRotationMapper>},
    {"QZModelComponentHealth", &make<QZComponentHealth>},
};

} // namespace

QZComponent* QZComponent::create(QZModel* model)
{
    // No component is allocated for a null model or for a class that is not in the table.
    if (!model) return nullptr;
    for (const auto& kind : kKinds) {
        if (!model->isClass(kind.first)) continue;
        QZComponent* component = kind.second();
        component->initWithModel(model);
        return component;
    }
    return nullptr;
}
