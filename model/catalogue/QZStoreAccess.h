#pragma once

#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"

#include <string>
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

// The registered model with that id when it is a T, else null (a model of
// another class is logged with `context`).
template <class T> T* modelAs(unsigned int id, const char* context, const char* expected)
{
    QZModel* model = QZModelController::sharedInstance()->modelById(id);
    if (!model) return nullptr;
    T* typed = dynamic_cast<T*>(model);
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
