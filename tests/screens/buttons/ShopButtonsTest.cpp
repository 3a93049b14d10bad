// The power-up and purchase buttons: paying with coins, what a purchase
// gives, one-time purchases, removing ads and the refill clock.
#include "screens/buttons/QZPObjectButtonPowerup.h"
#include "screens/buttons/QZPObjectButtonPurchase.h"

#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelObjectButtonPowerup.h"
#include "model/catalogue/QZModelObjectButtonPurchase.h"
#include "tests/screens/buttons/ButtonTestBase.h"
#include "tests/support/LogCapture.h"

#include <string>

namespace {

class ShopButtonsTest : public ButtonTestBase {
protected:
    QZModelAssetPowerup* powerup(const std::string& type)
    {
        auto* asset = create<QZModelAssetPowerup>("QZModelAssetPowerup");
        setEnum(asset, "Powerup Type", type);
        return asset;
    }

    // The name "Shop" is the key a one-time purchase uses in gLockStates. A null asset writes "0"
    // as the action. Quantity is what one purchase adds to the inventory.
    QZModelObjectButtonPurchase* purchaseModel(QZModelAssetPowerup* asset, float price, int quantity = 3)
    {
        auto* model = create<QZModelObjectButtonPurchase>("QZModelObjectButtonPurchase");
        model->nameAttribute()->setValue("Shop");
        setEnum(model, "Type", "kPurchasePowerup");
        model->actionAttribute()->setValue(asset ? std::to_string(asset->id()) : "0");
        setEnum(model, "Purchase Method", "kInGameCurrency");
        setFloat(model, "Price", price);
        setFloat(model, "Quantity", static_cast<float>(quantity));
        setFloat(model, "Interval", 0);
        return model;
    }

    // EXPECT_NE is used rather than ASSERT_NE, because gtest's ASSERT cannot be used in a function
    // that returns a value. A failed cast therefore returns null with a recorded failure.
    static QZPObjectButtonPurchase* purchaseButton(QZModelObjectButtonPurchase* model)
    {
        auto* button = dynamic_cast<QZPObjectButtonPurchase*>(createButtonForModel(model, nullptr));
        EXPECT_NE(button, nullptr);
        return button;
    }

    static int inventory(const QZModelAssetPowerup* asset)
    {
        return QZPSettingsController::shared()->inventoryAmount(asset);
    }
};

} // namespace

TEST_F(ShopButtonsTest, ACoinPurchaseComparesThePriceAsItIsAndTakesItTruncated)
{
    const struct {
        int total, session;
        float price;
        int totalAfter, sessionAfter;
        bool bought;
    } cases[] = {
        {10, 0, 10.5f, 10, 0, false}, // 10 < 10.5: refused
        {11, 0, 10.5f, 1, 0, true},   // 10 is taken
        {10, 15, 10.0f, 0, 0, true},  // the whole total; the session follows it down
        {25, 3, 10.0f, 15, 3, true},  // a session below the total stays
    };
    // Each case gets its own power-up and button, so inventories from earlier rows never add up.
    for (const auto& c : cases) {
        // The trace adds the row's coins and price to any failure message, so the failing row can
        // be told apart.
        SCOPED_TRACE(std::to_string(c.total) + " coins, price " + std::to_string(c.price));
        QZModelAssetPowerup* magnet = powerup("kPowerupMagnet");
        QZPObjectButtonPurchase* button = purchaseButton(purchaseModel(magnet, c.price, 3));
        // setCoins takes the total, then the session amount, and the two are checked separately
        // below.
        setCoins(c.total, c.session);
        button->buy();
        EXPECT_EQ(coins(), c.totalAfter);
        EXPECT_EQ(scoreRecordFor("").coins.session, c.sessionAfter);
        // A successful buy adds Quantity, which is 3, to this row's fresh asset. A refused buy
        // leaves it at 0.
        EXPECT_EQ(inventory(magnet), c.bought ? 3 : 0);
    }
}

TEST_F(ShopButtonsTest, BuyAndUseWhereNoGameFieldRunsKeepsThePowerupOrPaysACoinReward)
{
    QZModelAssetPowerup* magnet = powerup("kPowerupMagnet");
    // This uses price 5 and quantity 2, so each buy costs 5 coins and gives 2 magnets.
    QZModelObjectButtonPurchase* magnetModel = purchaseModel(magnet, 5, 2);
    setBool(magnetModel, "Buy And Use", true);
    setCoins(20);
    purchaseButton(magnetModel)->buy();
    EXPECT_EQ(coins(), 15);
    EXPECT_EQ(inventory(magnet), 2); // not spent for nothing

    QZModelAssetPowerup* bag = powerup("kPowerupCoin");
    // A coin power-up pays out "Reward Coins" when used. The bag is therefore used at once and
    // turned into 40 coins rather than kept.
    setFloat(bag, "Reward Coins", 40);
    QZModelObjectButtonPurchase* bagModel = purchaseModel(bag, 5, 2);
    setBool(bagModel, "Buy And Use", true);
    purchaseButton(bagModel)->buy();
    EXPECT_EQ(coins(), 50); // 15 - 5 + 40
    EXPECT_EQ(inventory(bag), 0);

    // The same for an in-app purchase of that product.
    setString(magnetModel, "Store Identifier", "magnet.pack");
    // A completion whose identifier matches the model's "Store Identifier" grants the quantity
    // again, so the magnets go from 2 to 4.
    purchaseButton(magnetModel)->purchaseCompleted("magnet.pack");
    EXPECT_EQ(inventory(magnet), 4);
}

TEST_F(ShopButtonsTest, AnInAppCompletionOfAnotherProductGrantsNothing)
{
    QZModelAssetPowerup* magnet = powerup("kPowerupMagnet");
    QZModelObjectButtonPurchase* model = purchaseModel(magnet, 0, 2);
    setString(model, "Store Identifier", "magnet.pack");
    // The capture starts before the call so that it records the completion's log line.
    testing_support::LogCapture log;
    purchaseButton(model)->purchaseCompleted("other.pack");
    // The expected text has to match the logged line character for character.
    EXPECT_TRUE(log.contains("[QZPObjectButtonPurchase] purchase did comlete: other.pack"));
    // The identifier did not match, so the magnet inventory stays 0 even though the price is 0.
    EXPECT_EQ(inventory(magnet), 0);
}

TEST_F(ShopButtonsTest, AOneTimePurchaseIsRememberedUnderTheModelsNameAndHidesEveryButtonOfIt)
{
    QZModelObjectButtonPurchase* model = purchaseModel(powerup("kPowerupMagnet"), 5);
    setBool(model, "One Time Purchase", true);
    QZPObjectButtonPurchase* first = purchaseButton(model);
    EXPECT_TRUE(first->isVisible());
    // at() would throw if no entry existed. This shows that building the button already wrote
    // "Shop" as locked.
    EXPECT_TRUE(gLockStates.at("Shop")); // not bought yet
    setCoins(5);
    // The 5 coins exactly cover the price of 5.
    first->buy();
    EXPECT_FALSE(gLockStates.at("Shop"));
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->isEnabled());

    // Many entries later (the table has rehashed) a new button still finds it.
    for (int i = 0; i < 200; ++i) gLockStates["other " + std::to_string(i)] = true;
    QZPObjectButtonPurchase* second = purchaseButton(model);
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(second->isEnabled());
}

TEST_F(ShopButtonsTest, RemovingAdsMarksTheProgressAndHidesTheButton)
{
    // There is no asset, so the action is "0". Removing ads needs no power-up.
    QZModelObjectButtonPurchase* model = purchaseModel(nullptr, 0);
    setEnum(model, "Type", "kPurchaseRemoveAds");
    setBool(model, "Buy And Use", true);
    QZPObjectButtonPurchase* button = purchaseButton(model);
    testing_support::LogCapture log;
    // The price is 0, so the buy goes through without coins and is logged as a non-store purchase.
    button->buy();
    EXPECT_TRUE(log.contains("purchase did comlete: non IAP purchase"));
    EXPECT_TRUE(QZPSettingsController::shared()->isAdsRemoved());
    EXPECT_FALSE(button->isVisible());
    // Once removed, a remove-ads button starts hidden and off.
    QZPObjectButtonPurchase* again = purchaseButton(model);
    EXPECT_FALSE(again->isVisible());
    EXPECT_FALSE(again->isEnabled());
}

TEST_F(ShopButtonsTest, ARemoveAdsButtonBuiltBeforeTheAdsWentAwayDoesNotComeBack)
{
    QZModelObjectButtonPurchase* model = purchaseModel(nullptr, 0);
    setEnum(model, "Type", "kPurchaseRemoveAds");
    QZPObjectButtonPurchase* other = purchaseButton(model);
    // The first update shows the button while ads are still on.
    other->update(0.1f);
    EXPECT_TRUE(other->isVisible());
    QZPSettingsController::shared()->setAdsRemoved(true); // bought through another button
    other->setVisible(false);                             // what the screen's removeAds does
    // The update must not make the button visible again now that the ads flag is set. It also
    // turns the button off.
    other->update(0.1f);
    EXPECT_FALSE(other->isVisible());
    EXPECT_FALSE(other->isEnabled());
}

TEST_F(ShopButtonsTest, AButtonHiddenUntilTheNextVisitStaysHidden)
{
    QZModelObjectButtonPurchase* model = purchaseModel(powerup("kPowerupMagnet"), 5);
    QZPObjectButtonPurchase* button = purchaseButton(model);
    button->update(0);
    EXPECT_TRUE(button->isVisible());
    // The model is marked first and the button hidden second. The update then leaves it hidden
    // instead of restoring its visibility.
    model->hideUntilNextVisit();
    button->setVisible(false);
    button->update(0.1f);
    EXPECT_FALSE(button->isVisible());
}

TEST_F(ShopButtonsTest, TheRefillTimeIsHoursMinutesAndSecondsOfTwoDigits)
{
    // 3725 s is 1 h, 2 min and 5 s. Each field is padded to two digits.
    EXPECT_EQ(QZPObjectButtonPowerup::refillText(3725), "01:02:05");
    EXPECT_EQ(QZPObjectButtonPowerup::refillText(0), "00:00:00");
    EXPECT_EQ(QZPObjectButtonPowerup::refillText(59), "00:00:59");
    // 36000 s is exactly 10 hours, which already fills two digits.
    EXPECT_EQ(QZPObjectButtonPowerup::refillText(36000), "10:00:00");
}

TEST_F(ShopButtonsTest, APowerupButtonIsOffWithAnEmptyInventoryAndOnAgainWhenItFills)
{
    QZModelAssetPowerup* magnet = powerup("kPowerupMagnet");
    auto* model = create<QZModelObjectButtonPowerup>("QZModelObjectButtonPowerup");
    model->actionAttribute()->setValue(std::to_string(magnet->id()));
    auto* button = dynamic_cast<QZPObjectButtonPowerup*>(createButtonForModel(model, nullptr));
    ASSERT_NE(button, nullptr);
    // The button resolves the id in its action attribute to the asset object.
    EXPECT_EQ(button->powerupAsset(), magnet);
    // The inventory is 0 at creation, so the button starts disabled.
    EXPECT_FALSE(button->isEnabled());
    QZPSettingsController::shared()->setInventoryAmount(magnet, 2);
    button->update(0.1f);
    EXPECT_TRUE(button->isEnabled()); // no UI layer is current
    EXPECT_TRUE(button->isVisible()); // no game field: no distance threshold

    // With "Unlimited Use" set, an empty inventory no longer turns the button off.
    setBool(model, "Unlimited Use", true);
    QZPSettingsController::shared()->setInventoryAmount(magnet, 0);
    button->update(0.1f);
    EXPECT_TRUE(button->isEnabled());
}
