#pragma once

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCUserDefault.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace testing_support {

// A test that starts and ends without the player's progress: the user store
// on a file of the test's own, no progress store, empty score, checkpoint
// and lock tables, no director.
class ProgressStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::CCUserDefault::setFilePath(dir.file("UserDefault.xml"));
        engine::CCUserDefault::purgeSharedUserDefault();
        clearProgressTables();
    }

    void TearDown() override
    {
        QZPSettingsController::purge();
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        engine::CCUserDefault::purgeSharedUserDefault();
        clearProgressTables();
    }

    static void clearProgressTables()
    {
        gScoreRecords.clear();
        gCheckpoints.clear();
        gLockStates.clear();
        gLockListeners.clear();
    }

    TempDir dir;
};

} // namespace testing_support
