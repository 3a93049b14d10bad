/*
 * Looks up models by id with a class check that logs and rejects mismatches. It also converts
 * between the id arrays of connection dictionaries and lists of models, writing each id as a "%d"
 * string and reading back only text elements.
 */
#include "model/catalogue/QZStoreAccess.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "model/framework/QZModel.h"

namespace QZStoreAccess {

QZModel* modelOfClass(unsigned int id, const std::string& className, const char* context)
{
    QZModel* model = QZModelController::sharedInstance()->modelById(id);
    // A missing id returns null without a log; only a model of another class is logged.
    if (model && !model->isClass(className)) {
        logMismatch(context, model, className.c_str());
        return nullptr;
    }
    return model;
}

void logMismatch(const char* context, const QZModel* model, const char* expected)
{
    debugLog("[%s] - model %u is a %s, not a %s: link skipped", context, model->id(), model->classNameRef().c_str(),
             expected);
}

} // namespace QZStoreAccess

namespace QZStoreAccess {

std::vector<int> idsOf(engine::PropertyListView array)
{
    std::vector<int> ids;
    for (const engine::PropertyListView element : array) {
        // Only text elements are read, so other element kinds never reach the id list.
        if (element.isText()) ids.push_back(element.text().intValue());
    }
    return ids;
}

engine::CCArray* idArray(const std::vector<QZModel*>& models)
{
    engine::CCArray* array = engine::CCArray::create();
    for (QZModel* model : models) {
        // The unsigned id is written through int, in the models' order.
        array->addObject(engine::CCString::create(engine::formatC("%d", static_cast<int>(model->id()))));
    }
    return array;
}

engine::CCArray* idArrayOf(const engine::CCArray* models)
{
    std::vector<QZModel*> typed;
    for (engine::CCObject* object : *models) {
        // Objects that are not models are skipped, so the id array can be shorter than the input.
        if (auto* model = dynamic_cast<QZModel*>(object)) typed.push_back(model);
    }
    return idArray(typed);
}

} // namespace QZStoreAccess
