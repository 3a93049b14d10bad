/*
 * Tests the component models in the catalogue. It covers how loaded values are converted and moved
 * to current keys: lives are truncated, the old start flag becomes the start event, and velocity
 * entries clear their empty state. It also checks defaults that depend on the project version held
 * in general settings, attribute visibility, and option lists rebuilt from the controls in the
 * store. The last tests move a component between parents and duplicate every component class. The
 * helpers edit a model's own attributes dictionary, set the version through a general settings
 * model, and create named controls.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelAsset.h"
#include "model/catalogue/QZModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/QZModelComponentHealth.h"
#include "model/catalogue/QZModelComponentIsoJump.h"
#include "model/catalogue/QZModelComponentMotor.h"
#include "model/catalogue/QZModelComponentMove.h"
#include "model/catalogue/QZModelComponentWakeup.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeString.h"

#include <string>

using engine::CCDictionary;
using engine::CCString;

namespace {

class ComponentTest : public CatalogueTest {
protected:
    // The model's own attributes dictionary with one entry's key set.
    static CCDictionary* withValue(QZModel* model, const char* attribute, const char* key, const char* value)
    {
        CCDictionary* values = model->attributesDictionary();
        // An existing entry is reused so its other keys survive; a missing entry is created.
        CCDictionary* entry = values->dictionaryForKey(attribute);
        if (!entry) {
            entry = CCDictionary::create();
            values->setObject(entry, attribute);
        }
        entry->setObject(CCString::create(value), key);
        return values;
    }

    void setProjectVersion(const char* version)
    {
        QZModel* settings = store()->createModel("QZModelGeneralSettings");
        CCDictionary* values = settings->attributesDictionary();
        // The version is stored under "_jwVersion". Models created after this read it when they
        // pick their defaults, as the version tests show.
        values->setObject(CCString::create(version), "_jwVersion");
        settings->loadAttributes(values);
    }

    QZModel* control(const char* className, const char* name, const char* action = nullptr)
    {
        QZModel* model = store()->createModel(className);
        model->nameAttribute()->setValue(name);
        // An action is only set on buttons; giving one for any other class fails the expectation.
        if (action) {
            auto* button = dynamic_cast<QZModelObjectButton*>(model);
            EXPECT_NE(button, nullptr);
            if (button) button->actionAttribute()->setValue(action);
        }
        return model;
    }
};

TEST_F(ComponentTest, HealthLivesTruncateIntoTheCounter)
{
    auto* health = create<QZModelComponentHealth>("QZModelComponentHealth");
    // A fresh health component starts with one life left.
    EXPECT_EQ(health->livesLeft(), 1);
    health->loadAttributes(withValue(health, "Lives", "value", "3.7"));
    EXPECT_EQ(health->lives(), 3);
    // "3.7" is truncated to 3, both for the lives and for the lives-left counter.
    EXPECT_EQ(health->livesLeft(), 3);
    health->loadAttributes(withValue(health, "Lives", "value", "1e30"));
    // 1e30 does not fit in an int, so the counter is clamped to the int maximum, 2147483647.
    EXPECT_EQ(health->livesLeft(), 2147483647);
}

struct StartFlagCase {
    const char* event; // null: no "Event" entry
    const char* expected;
};

class MoveStartFlagTest : public ComponentTest, public ::testing::WithParamInterface<StartFlagCase> {};

TEST_P(MoveStartFlagTest, OldStartFlagBecomesTheStartEvent)
{
    auto* move = create<QZModelComponentMove>("QZModelComponentMove");
    CCDictionary* values = withValue(move, "Activate On Start", "value", "1");
    if (GetParam().event) {
        CCDictionary* event = CCDictionary::create();
        event->setObject(CCString::create(GetParam().event), "selectedStringValue");
        values->setObject(event, "Event");
    }
    // With "Activate On Start" set to 1, a missing event or kEventNone becomes kEventStart; any
    // other event is kept.
    move->loadAttributes(values);
    EXPECT_EQ(move->event(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Events, MoveStartFlagTest,
                         ::testing::Values(StartFlagCase{nullptr, "kEventStart"},
                                           StartFlagCase{"kEventNone", "kEventStart"},
                                           StartFlagCase{"kEventCollision", "kEventCollision"},
                                           StartFlagCase{"kButton-A-0", "kButton-A-0"}));

TEST_F(ComponentTest, MoveVelocitiesStartEmptyAndFileEntriesClearIt)
{
    auto* move = create<QZModelComponentMove>("QZModelComponentMove");
    EXPECT_TRUE(move->isLinearVelocityXEmpty());
    EXPECT_TRUE(move->isLinearVelocityYEmpty());
    EXPECT_TRUE(move->isAngularVelocityEmpty());
    // An affected asset of "-1" and the kReplace operation are the defaults.
    EXPECT_EQ(move->affectedAsset(), "-1");
    EXPECT_EQ(move->mathematicalOperation(), "kReplace");
    CCDictionary* values = move->attributesDictionary();
    values->setObject(CCDictionary::create(), "Linear Velocity");
    values->setObject(CCDictionary::create(), "Angular Velocity");
    // Even empty dictionaries under the velocity keys count as entries, so loading them clears the
    // empty flags.
    move->loadAttributes(values);
    EXPECT_FALSE(move->isLinearVelocityXEmpty());
    EXPECT_FALSE(move->isAngularVelocityEmpty());
}

// A project version (null means no settings model is made) and the gameplay defaults expected for
// it.
struct VersionCase {
    const char* version;
    float jumpY;
    float airDragX;
    float airDragY;
    float maxSpeedX;
};

class LegacyGameplayTest : public ComponentTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(LegacyGameplayTest, DefaultsFollowTheProjectVersion)
{
    if (GetParam().version) setProjectVersion(GetParam().version);
    auto* settings = create<QZModelComponentCharacterGameplaySettings>("QZModelComponentCharacterGameplaySettings");
    EXPECT_FLOAT_EQ(settings->jumpForce().y, GetParam().jumpY);
    EXPECT_FLOAT_EQ(settings->airDrag().x, GetParam().airDragX);
    EXPECT_FLOAT_EQ(settings->airDrag().y, GetParam().airDragY);
    EXPECT_FLOAT_EQ(settings->maxSpeed().x, GetParam().maxSpeedX);
    EXPECT_TRUE(settings->forcedMovement());
}

INSTANTIATE_TEST_SUITE_P(Versions, LegacyGameplayTest,
                         ::testing::Values(VersionCase{"1.2.0", 5, 0.2f, 0, 0}, VersionCase{"2.1.0", 0, 1, 1, 27},
                                           VersionCase{nullptr, 0, 1, 1, 27}));

TEST_F(ComponentTest, AirDragWritesItsValueBecauseItsDefaultStaysZero)
{
    auto* settings = create<QZModelComponentCharacterGameplaySettings>("QZModelComponentCharacterGameplaySettings");
    CCDictionary* entry = settings->attributesDictionary()->dictionaryForKey("Air Drag");
    ASSERT_NE(entry, nullptr);
    // A fresh component already writes Air Drag as "{1.000,1.000}", with three decimals per
    // coordinate.
    EXPECT_EQ(entry->valueForKey("value")->m_sString, "{1.000,1.000}");
}

TEST_F(ComponentTest, WakeupShowsTheDistancesItUses)
{
    auto* wakeup = create<QZModelComponentWakeup>("QZModelComponentWakeup");
    EXPECT_EQ(wakeup->sleepType(), "kNoWakeup");
    CCDictionary* values = withValue(wakeup, "Wake Up", "selectedStringValue", "kTimeBasedWakeup");
    wakeup->loadAttributes(values);
    // A time-based wakeup shows the wakeup distance and hides the sleep distance.
    EXPECT_TRUE(wakeup->attributeByName("Wakeup Distance")->isVisible());
    EXPECT_FALSE(wakeup->attributeByName("Sleep Distance")->isVisible());
}

TEST_F(ComponentTest, IsoJumpRefreshOffersEachControlOnceAndKeepsTheSelection)
{
    control("QZModelObjectButtonSwitch", "A");
    control("QZModelObjectButtonSwitch", "A");
    control("QZModelObjectButtonControl", "Fire", "kInputControllerActionButton");
    control("QZModelObjectButtonControl", "Jump", "kCharacterJumpButton");
    control("QZModelObjectSwipeControl", "Pad");
    const auto items = QZModelComponent::controlEventItems();
    std::vector<std::string> keys;
    for (const auto& item : items) keys.push_back(item.first);
    // The second switch named "A" adds no keys. A switch gives two keys and a swipe control gives
    // four. Only the button with kInputControllerActionButton is listed, so "Jump" gives none.
    EXPECT_EQ(keys, (std::vector<std::string>{"kButton-Fire-0", "kSwitch-A-0", "kSwitch-A-1", "kSwipe-Pad-0",
                                              "kSwipe-Pad-1", "kSwipe-Pad-2", "kSwipe-Pad-3"}));

    auto* jump = create<QZModelComponentIsoJump>("QZModelComponentIsoJump");
    jump->loadAttributes(withValue(jump, "Event", "selectedStringValue", "kSwitch-A-1"));
    jump->refreshOptions();
    // The loaded selection still holds after the options are refreshed.
    EXPECT_EQ(jump->event(), "kSwitch-A-1");
}

TEST_F(ComponentTest, MotorRefreshFillsAnEmptyAffectedAsset)
{
    auto* motor = create<QZModelComponentMotor>("QZModelComponentMotor");
    store()->createModel("QZModelAssetObstacle");
    motor->attributeNamed<QZPAttributeEnum>("Affected asset")->setValue("");
    motor->refreshOptions();
    // With an obstacle asset in the store, refreshing fills the empty affected asset with "None".
    EXPECT_EQ(motor->affectedAsset(), "None");
}

TEST_F(ComponentTest, SetParentMovesTheComponentBetweenCompounds)
{
    auto* first = create<QZModelAsset>("QZModelAssetObstacle");
    auto* second = create<QZModelAsset>("QZModelAssetObstacle");
    auto* health = create<QZModelComponentHealth>("QZModelComponentHealth");
    health->setParent(first);
    EXPECT_TRUE(first->hasChild(health));
    health->setParent(first);
    // Setting the same parent twice does not add the component a second time.
    EXPECT_EQ(first->childCount(), 1);
    health->setParent(second);
    // Moving to a new parent removes the component from the old one, and a null parent detaches it
    // completely.
    EXPECT_FALSE(first->hasChild(health));
    EXPECT_TRUE(second->hasChild(health));
    health->setParent(nullptr);
    EXPECT_FALSE(second->hasChild(health));
    EXPECT_EQ(health->parent(), nullptr);
}

TEST_F(ComponentTest, EveryComponentDuplicatesIntoItsOwnClass)
{
    for (const char* className :
         {"QZModelComponentCharacterGameplaySettings", "QZModelComponentCharacterIcon", "QZModelComponentDamage",
          "QZModelComponentHealth", "QZModelComponentIsoJump", "QZModelComponentMotor", "QZModelComponentMove",
          "QZModelComponentRotationMapper", "QZModelComponentSlide", "QZModelComponentSpawner",
          "QZModelComponentWakeup", "QZModelComponentForcedMovement", "QZModelComponentDeletionThreshold"}) {
        QZModel* model = store()->createModel(className);
        ASSERT_NE(dynamic_cast<QZModelComponent*>(model), nullptr) << className;
        // Each copy must keep its class and attribute count and be registered in the store.
        QZModel* copy = model->duplicate();
        EXPECT_EQ(copy->className(), className);
        EXPECT_TRUE(store()->isRegistered(copy));
        EXPECT_EQ(copy->attributeCount(), model->attributeCount());
    }
}

} // namespace
