#pragma once
// Loads a project folder into the model store step by step, as the loading
// screen does, with the store's refresh switched on at the end.

#include "model/catalogue/QZModelLevelSection.h"
#include "model/framework/QZModelController.h"

#include <string>

namespace testing_support {

// The bundled demo's model folder.
inline std::string demoData()
{
    return std::string(QZ_SOURCE_DIR) + "/demo/data";
}

// False when the folder did not finish loading within the step budget.
inline bool loadProject(QZModelController* store, const std::string& dataFolder)
{
    for (int step = 0; step < 4096; ++step) {
        store->setAutoRefresh(false, true);
        if (store->loadStep(dataFolder)) {
            store->setAutoRefresh(true, true);
            return true;
        }
    }
    return false;
}

// The store's level section of that name, or null.
inline QZModelLevelSection* levelSection(QZModelController* store, const std::string& name)
{
    for (QZModel* m : store->modelsOfClass("QZModelLevelSection"))
        if (m->name() == name) return dynamic_cast<QZModelLevelSection*>(m);
    return nullptr;
}

} // namespace testing_support
