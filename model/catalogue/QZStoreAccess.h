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

// dynamic_cast<T*>(model), answered from the last model of the same
// dynamic class: the connections of a large project cast tens of thousands
// of models of a few classes, and a cast up a deep hierarchy walks it. The
// answer of a class (and where T sits in it) never changes.
template <class T> T* modelCast(QZModel* model)
{
    if (!model) return nullptr;
    struct Last {
        const std::type_info* type = nullptr;
        std::ptrdiff_t top = 0;    // where the model's QZModel part sits in the whole object
        std::ptrdiff_t offset = 0; // where its T part sits, relative to the QZModel part
        bool isT = false;
    };
    thread_local Last last;
    const std::type_info& type = typeid(*model);
    char* const at = reinterpret_cast<char*>(model);
    const std::ptrdiff_t top = at - static_cast<char*>(dynamic_cast<void*>(model));
    if (last.type != &type || last.top != top) {
        T* typed = dynamic_cast<T*>(model);
        last = Last{&type, top, typed ? reinterpret_cast<char*>(typed) - at : 0, typed != nullptr};
        return typed;
    }
    return last.isT ? reinterpret_cast<T*>(at + last.offset) : nullptr;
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
