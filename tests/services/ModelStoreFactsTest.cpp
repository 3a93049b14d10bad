/*
 * Tests QZPModelStoreFacts, which answers project questions from the shared model store: character
 * purchase methods, power-up refills of buttons placed on screens, per-screen ad keys, start
 * positions of characters and the general settings' version and score type. Each test fills the
 * store with models made directly, or loaded from a fixture folder, and TearDown destroys the
 * store so the next test starts empty. The helpers build models with named enum or float
 * attributes, adding the attribute only when the class does not already have it.
 */
#include "engine/base/CCPoolManager.h"
#include "services/QZPModelStoreFacts.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"

#include <gtest/gtest.h>

namespace {

class ModelStoreFactsTest : public ::testing::Test {
protected:
    // The store is destroyed before the pool is finalized, so a test's models do not remain for
    // the next one.
    void TearDown() override
    {
        QZModelController::destroySharedInstance();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }
    static QZModelController* store() { return QZModelController::sharedInstance(); }
    static QZModel* modelWithEnum(const std::string& className, const std::string& name, const std::string& value)
    {
        QZModel* model = store()->createModel(className);
        auto* attribute = model->attributeNamed<QZPAttributeEnum>(name);
        if (!attribute) attribute = model->addAttributeOf<QZPAttributeEnum>(name, kQZPAttributeEnum);
        attribute->setValue(value);
        return model;
    }
    // The selection is the power-up's id as text, or "kNoAction" for a null power-up; the refill
    // amount is stored as a float.
    static QZModel* powerupButton(QZModel* powerup, int maxRefill)
    {
        QZModel* button = modelWithEnum("QZModelObjectButtonPowerup", "Powerup Selection",
                                        powerup ? std::to_string(powerup->id()) : "kNoAction");
        auto* refill = button->attributeNamed<QZPAttributeFloat>("Max Refill");
        if (!refill) refill = button->addAttributeOf<QZPAttributeFloat>("Max Refill", kQZPAttributeFloat);
        refill->setValue(static_cast<float>(maxRefill));
        return button;
    }

    QZPModelStoreFacts facts;
};

// The methods come back in the order their characters were created.
TEST_F(ModelStoreFactsTest, CharacterMethodsInStoreOrder)
{
    modelWithEnum("QZModelAssetCharacter", "Purchase Method", "kInGameCurrency");
    modelWithEnum("QZModelAssetCharacter", "Purchase Method", "kFree");
    EXPECT_EQ(facts.characterPurchaseMethods(), (std::vector<std::string>{"kInGameCurrency", "kFree"}));
}

// loadStep is called until it returns true; the step limit makes a load that never finishes fail
// instead of hanging.
TEST_F(ModelStoreFactsTest, RefillsOfPowerupButtonsPlacedOnScreensOfALoadedProject)
{
    // Placed the way the loader places them: in the screen's "children".
    QZCatalogue::install();
    int steps = 0;
    while (!store()->loadStep(std::string(QZ_FIXTURES_DIR) + "/powerups/data")) ASSERT_LT(++steps, 1000);
    const std::vector<QZModel*> powerups = store()->modelsOfClass("QZModelAssetPowerup");
    ASSERT_EQ(powerups.size(), 1u);
    const auto refills = facts.powerupRefills();
    ASSERT_EQ(refills.size(), 1u) << "the button on no screen refills nothing";
    EXPECT_EQ(refills[0].powerupId, powerups[0]->id());
    EXPECT_EQ(refills[0].maxRefill, 3);
}

// Of three buttons on one screen only one counts: a refill of 0 gives nothing, and "kNoAction"
// names no existing power-up.
TEST_F(ModelStoreFactsTest, RefillsNeedAnAmountAndAnExistingPowerup)
{
    QZModel* powerup = store()->createModel("QZModelAssetPowerup");
    auto* screen = dynamic_cast<QZModelScreen*>(store()->createModel("QZModelScreen"));
    ASSERT_NE(screen, nullptr);
    QZModel* placed = powerupButton(powerup, 4);
    screen->addScreenChild(placed);
    screen->addScreenChild(powerupButton(powerup, 0));
    screen->addScreenChild(powerupButton(nullptr, 2));
    const auto refills = facts.powerupRefills();
    ASSERT_EQ(refills.size(), 1u);
    EXPECT_EQ(refills[0].powerupId, powerup->id());
    EXPECT_EQ(refills[0].maxRefill, 4);
}

// One screen with both ad attributes set gives one entry holding both keys.
TEST_F(ModelStoreFactsTest, AdKeysOfEveryScreen)
{
    QZModel* screen = modelWithEnum("QZModelScreen", "Ad Banner", "kAdMob");
    auto* interstitial = screen->attributeNamed<QZPAttributeEnum>("Ad Interstitial");
    if (!interstitial) interstitial = screen->addAttributeOf<QZPAttributeEnum>("Ad Interstitial", kQZPAttributeEnum);
    interstitial->setValue("kChartboost");
    const auto ads = facts.screenAds();
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].banner, "kAdMob");
    EXPECT_EQ(ads[0].interstitial, "kChartboost");
}

// With no general settings instance, version and score type are empty and there are no start
// positions.
TEST_F(ModelStoreFactsTest, WithoutSettingsNoVersion)
{
    ASSERT_EQ(QZModelGeneralSettings::instance(), nullptr);
    EXPECT_EQ(facts.projectVersion(), "");
    EXPECT_EQ(facts.scoreType(), "");
    EXPECT_TRUE(facts.initialCharacterPositions().empty());
}

TEST_F(ModelStoreFactsTest, CharacterPositionsOfTheStartSections)
{
    // Each section gets its own id back through loadAttributes, together with an initSection flag
    // of "1" or "0".
    auto section = [](bool init) {
        auto* model = new QZModelLevelSection();
        engine::CCDictionary* attributes = engine::CCDictionary::create();
        attributes->setObject(engine::CCString::create(std::to_string(model->id())), "id");
        attributes->setObject(engine::CCString::create(init ? "1" : "0"), "initSection");
        model->loadAttributes(attributes);
        store()->addModel(model);
        return model;
    };
    auto place = [](QZModelLevelSection* in, QZModelObject* object, engine::CCPoint at) {
        object->setPosition(at);
        store()->addModel(object); // the store takes the new reference
        in->addChildObject(object);
    };
    // Only characters in the start section count, in the order they were placed; the unit object
    // and the character in the later section are left out.
    QZModelLevelSection* start = section(true);
    QZModelLevelSection* later = section(false);
    place(start, new QZModelObjectAssetCharacter(), {10, 20});
    place(start, new QZModelObject("QZModelObjectAssetUnit"), {99, 99});
    place(start, new QZModelObjectAssetCharacter(), {30, 40});
    place(later, new QZModelObjectAssetCharacter(), {500, 500});
    EXPECT_EQ(facts.initialCharacterPositions(),
              (std::vector<engine::CCPoint>{engine::CCPoint(10, 20), engine::CCPoint(30, 40)}));
}

// The settings are found through instance() without being added to the store; the score type read
// is "Distance".
TEST_F(ModelStoreFactsTest, VersionAndScoreTypeOfTheSettings)
{
    auto* settings = new QZModelGeneralSettings();
    EXPECT_EQ(facts.projectVersion(), settings->jwVersion()->string());
    EXPECT_EQ(facts.scoreType(), "Distance");
    settings->release();
}

} // namespace
