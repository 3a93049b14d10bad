/*
 * A gtest base fixture: it installs the catalogue, cleans the shared model store before and after
 * each test, finalizes the pool, and offers a typed create helper.
 */
#pragma once

#include "engine/base/CCPoolManager.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModelController.h"

#include <gtest/gtest.h>

// A fresh model store with the catalogue installed, emptied afterwards.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        store()->clean();
    }

    void TearDown() override
    {
        store()->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    static QZModelController* store() { return QZModelController::sharedInstance(); }

    template <class T> T* create(const char* className)
    {
        // Gives null when the created model is not a T; tests check for that.
        return dynamic_cast<T*>(store()->createModel(className));
    }
};
