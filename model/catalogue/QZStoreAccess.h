#pragma once

#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"

#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

// Small helpers for handing new models to the store.
namespace QZStoreAccess {

// Registers a new model (holding its one creation reference) in the shared
// store at `index` (-1: the end); see QZModelController::adoptModel.
template <class T> T* registerNew(T* model, int index = -1)
{
    QZModelController::sharedInstance()->adoptModel(model, index);
    return model;
}

// What most duplicate() bodies do: registers `fresh` (a new model of the
// original's class) and copies the original's attribute values into it.
template <class T> T* registeredCopy(T* fresh, QZModel* original)
{
    registerNew(fresh);
    fresh->copyAttributes(original);
    return fresh;
}

// The same for a compound: its children are duplicated first.
template <class T, class Original> T* registeredCopyWithChildren(T* fresh, Original* original)
{
    registerNew(fresh);
    fresh->duplicateChildrenOf(original);
    fresh->copyAttributes(original);
    return fresh;
}

// The registered model with that id when it is of the class `className`
// exactly, else null (a mismatch is logged with `context`).
QZModel* modelOfClass(unsigned int id, const std::string& className, const char* context);

// Logs a link whose model is of an unexpected class.
void logMismatch(const char* context, const QZModel* model, const char* expected);

// dynamic_cast<T*>(model), answered from a recent model of the same
// dynamic class: the connections of a large project cast tens of thousands
// of models of a few classes, and a cast up a deep hierarchy walks it. The
// answer of a class (and where T sits in it) never changes.
template <class T> T* modelCast(QZModel* model)
{
    if (!model) return nullptr;
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t top = 0;    // where the model's QZModel part sits in the whole object
        std::ptrdiff_t offset = 0; // where its T part sits, relative to the QZModel part
        bool isT = false;
    };
    constexpr std::size_t kKnown = 4; // a section mixes objects of a few classes
    thread_local Known known[kKnown];
    thread_local std::size_t replaced = 0;
    const std::type_info& type = typeid(*model);
    char* const at = reinterpret_cast<char*>(model);
    const std::ptrdiff_t top = at - static_cast<char*>(dynamic_cast<void*>(model));
    for (const Known& entry : known)
        if (entry.type == &type && entry.top == top)
            return entry.isT ? reinterpret_cast<T*>(at + entry.offset) : nullptr;
    T* typed = dynamic_cast<T*>(model);
    known[replaced++ % kKnown] = Known{&type, top, typed ? reinterpret_cast<char*>(typed) - at : 0, typed != nullptr};
    return typed;
}

// The registered model with that id when it is a T, else null (a model of
// another class is logged with `context`).
template <class T> T* modelAs(unsigned int id, const char* context, const char* expected)
{
    QZModel* model = QZModelController::sharedInstance()->modelById(id);
    if (!model) return nullptr;
    T* typed = modelCast<T>(model);
    if (!typed) logMismatch(context, model, expected);
    return typed;
}

} // namespace QZStoreAccess

namespace engine {
class CCArray;
}

namespace QZStoreAccess {

// The ids of an id array from a connections dictionary: each element read
// as an integer (elements that are not strings are skipped).
std::vector<int> idsOf(engine::PropertyListView array);

// A new autoreleased array of the models' ids, "%d" each, in order.
engine::CCArray* idArray(const std::vector<QZModel*>& models);
engine::CCArray* idArrayOf(const engine::CCArray* models);

} // namespace QZStoreAccess
