/*
 * Shared fixture for the special-button tests. On top of ScreenStateTest, it installs the screen
 * object classes and offers typed model creation, attribute setters by name, and coin helpers on
 * the record of the empty key.
 */
#pragma once
// What the special-button tests share: a clean store, progress file, score
// and lock tables, the screen object classes installed, and helpers that
// set model attributes by name.

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCUserDefault.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeString.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/gameplay/QZPSwitchStates.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScreenModelAccess.h"
#include "screens/ScreenObjectClasses.h"
#include "screens/controls/QZPObjectAccelerometer.h"
#include "services/QZAdController.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "tests/support/ScreenStateTest.h"

#include <gtest/gtest.h>

#include <string>

class ButtonTestBase : public testing_support::ScreenStateTest {
protected:
    void SetUp() override
    {
        ScreenStateTest::SetUp();
        installScreenObjectClasses();
    }

    void TearDown() override
    {
        QZPObjectAccelerometer::purge();
        ScreenStateTest::TearDown();
    }

    template <class T> static T* create(const std::string& className)
    {
        auto* model = dynamic_cast<T*>(QZModelController::sharedInstance()->createModel(className));
        // A wrong class name records a failure and returns null; EXPECT is used because ASSERT
        // cannot return a value.
        EXPECT_NE(model, nullptr);
        return model;
    }

    // The enumeration of that name (a group may carry the same name).
    static void setEnum(QZModel* model, const std::string& name, const std::string& value)
    {
        // Walks every attribute and keeps only enumerations, so a non-enumeration attribute of the
        // same name is passed over.
        for (int i = 0; i < model->attributeCount(); ++i) {
            auto* choice = dynamic_cast<QZPAttributeEnum*>(model->attributeAt(i));
            // Sets the first enumeration with that name and stops.
            if (choice && choice->name() == name) return choice->setValue(value);
        }
        // Reached only when no enumeration carries that name.
        ADD_FAILURE() << "no enumeration " << name;
    }
    static void setFloat(QZModel* model, const std::string& name, float value)
    {
        model->attributeNamed<QZPAttributeFloat>(name)->setValue(value);
    }
    static void setBool(QZModel* model, const std::string& name, bool value)
    {
        model->attributeNamed<QZPAttributeBoolean>(name)->setValue(value);
    }
    static void setString(QZModel* model, const std::string& name, const std::string& value)
    {
        model->attributeNamed<QZPAttributeString>(name)->setValue(value);
    }

    static void setCoins(int total, int session = 0)
    {
        // The record of the empty key; total and session are set separately, session defaulting to
        // 0.
        scoreRecordFor("").coins.total = total;
        scoreRecordFor("").coins.session = session;
    }
    // Reads the total only, which is where the tests look for paid prices.
    static int coins() { return scoreRecordFor("").coins.total; }

};
