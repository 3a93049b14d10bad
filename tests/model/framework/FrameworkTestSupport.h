#pragma once

#include "engine/base/Base.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"

#include <gtest/gtest.h>

#include <string>

namespace framework_test {

inline QZModelController* store() { return QZModelController::sharedInstance(); }

// Every test starts and ends with an empty store, no refresh hooks and auto refresh on.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        QZModelController::setRefreshHooks(QZModelRefreshHooks());
        store()->setAutoRefresh(true, false);
        store()->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    // A new model handed to the store, which owns it from now on.
    template <class T> static T* registered(T* model)
    {
        store()->addModel(model, -1);
        EXPECT_TRUE(store()->isRegistered(model));
        return model;
    }
};

// A property-list text of a dictionary, for fixture files and comparisons.
inline std::string plistText(const engine::CCDictionary* dictionary)
{
    return engine::PropertyList::writeString(dictionary);
}

// Builds {"ROOT": [elements...]} as file text.
inline std::string projectFile(std::initializer_list<engine::CCDictionary*> elements)
{
    engine::CCDictionary* root = engine::CCDictionary::create();
    engine::CCArray* list = engine::CCArray::create();
    for (engine::CCDictionary* element : elements) list->addObject(element);
    root->setObject(list, "ROOT");
    return plistText(root);
}

// A dictionary of string values: dict({{"id", "3"}, {"className", "QZModelSound"}}).
inline engine::CCDictionary* dict(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    engine::CCDictionary* result = engine::CCDictionary::create();
    for (const auto& [key, value] : entries) result->setObject(engine::CCString::create(value), key);
    return result;
}

inline engine::CCDictionary* with(engine::CCDictionary* target, const char* key, engine::CCObject* value)
{
    target->setObject(value, key);
    return target;
}

inline engine::CCArray* array(std::initializer_list<const char*> texts)
{
    engine::CCArray* result = engine::CCArray::create();
    for (const char* text : texts) result->addObject(engine::CCString::create(text));
    return result;
}

} // namespace framework_test
