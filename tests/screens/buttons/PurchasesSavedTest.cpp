// A coin unlock reaches the user store's file at once: the progress store of
// the next run, read back from that file, holds the unlock and the coins it
// cost, whichever control made it.
#include "engine/input/CCTouchDispatcher.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelObjectButtonCharacterUnlock.h"
#include "model/catalogue/QZModelObjectCharacterSelector.h"
#include "model/catalogue/QZModelObjectLockButton.h"
#include "screens/QZPObjectButton.h"
#include "screens/buttons/QZPObjectButtonLock.h"
#include "screens/buttons/QZPObjectButtonUnlockCharacter.h"
#include "screens/ui/QZPObjectCharacterSelector.h"
#include "tests/screens/buttons/ButtonTestBase.h"

#include <ostream>
#include <string>

namespace {

class PurchasesSavedTest : public ButtonTestBase {
public:
    // The purchases: each buys one thing for 10 of the 30 coins.
    void unlockThroughTheSelector()
    {
        // The selector buys whichever item is current, so the selection below decides what is paid
        // for.
        auto* model = create<QZModelObjectCharacterSelector>("QZModelObjectCharacterSelector");
        setFloat(model, "Spread", 200);
        QZPObjectCharacterSelector* selector = QZPObjectCharacterSelector::create(model);
        ASSERT_NE(selector, nullptr);
        // This holds a reference to the selector until the method returns.
        engine::RefPtr<QZPObjectCharacterSelector> keep(selector);
        // Item 1 is the priced character, because SetUp creates the free one first.
        // characterBought checks this same index.
        selector->selectItem(1);
        selector->unlockCurrent(nullptr);
        // The selector is taken off the touch dispatcher before this method's reference is
        // dropped, so the dispatcher keeps no entry for it.
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(selector);
    }
    void unlockThroughTheUnlockButton()
    {
        auto* model = create<QZModelObjectButtonCharacterUnlock>("QZModelObjectButtonCharacterUnlock");
        // "Character" takes the asset id as text. Here that is the character costing 10 coins.
        setEnum(model, "Character", std::to_string(m_priced->id()));
        engine::RefPtr<QZPObjectButton> button(createButtonForModel(model, nullptr));
        ASSERT_NE(button.get(), nullptr);
        button->update(0); // shows the locked look, which buys
        // Activating the locked button pays the 10 coins and unlocks the character.
        button->activate();
    }
    void unlockThroughTheLockButton()
    {
        auto* model = create<QZModelObjectLockButton>("QZModelObjectLockButton");
        // The name "Bonus" is the key this purchase leaves in gLockStates, and lockBought looks it
        // up there.
        model->nameAttribute()->setValue("Bonus");
        setEnum(model, "Unlock", "kInGameCurrency");
        setFloat(model, "Price", 10);
        engine::RefPtr<QZPObjectButton> button(createButtonForModel(model, nullptr));
        ASSERT_NE(button.get(), nullptr);
        button->activate();
    }

    // What the next run finds bought.
    static bool characterBought(QZPSettingsController* progress)
    {
        // A purchase counts as seen only when character 1 is both unlocked and selected. An unlock
        // alone does not satisfy this check.
        return progress->isCharacterUnlocked(1) && progress->selectedCharacter() == 1;
    }
    // The progress store is ignored here: the result comes only from gLockStates.
    static bool lockBought(QZPSettingsController*)
    {
        // A missing "Bonus" entry means not bought, and an entry holding false means unlocked.
        const auto found = gLockStates.find("Bonus");
        return found != gLockStates.end() && !found->second;
    }

protected:
    void SetUp() override
    {
        ButtonTestBase::SetUp();
        character("kFree", 0);
        m_priced = character("kInGameCurrency", 10);
        QZPSettingsController::shared()->load(); // this run's own load: its saves write from now on
        // Both the total and the session start at 30, so each 10-coin purchase leaves 20.
        setCoins(30, 30);
    }

    QZModelAssetCharacter* character(const std::string& method, float price)
    {
        auto* model = create<QZModelAssetCharacter>("QZModelAssetCharacter");
        setEnum(model, "Purchase Method", method);
        setFloat(model, "Price", price);
        return model;
    }

    // The next run: nothing of this one in memory, the progress read from the file.
    static QZPSettingsController* nextRun()
    {
        // Every in-memory layer is torn down in turn: the settings controller, the cached user
        // defaults, and the progress tables. After that, load can only get its data from the saved
        // file.
        QZPSettingsController::purge();
        engine::CCUserDefault::purgeSharedUserDefault();
        clearProgressTables();
        QZPSettingsController* progress = QZPSettingsController::shared();
        progress->load();
        return progress;
    }

private:
    // This is the character costing 10 coins, set in SetUp and used by
    // unlockThroughTheUnlockButton.
    QZModelAssetCharacter* m_priced = nullptr;
};

// Each case pairs a name, a member function that makes the purchase on the fixture, and a check
// that reads the given progress store for the result.
struct PurchaseCase {
    const char* name;
    void (PurchasesSavedTest::*buy)();
    bool (*bought)(QZPSettingsController*);
};
// With this, gtest prints the case's name in failure messages instead of the struct's raw bytes.
void PrintTo(const PurchaseCase& purchase, std::ostream* out) { *out << purchase.name; }

class PurchasesSaved : public PurchasesSavedTest, public ::testing::WithParamInterface<PurchaseCase> {};

} // namespace

TEST_P(PurchasesSaved, TheNextRunFindsTheUnlockAndTheCoinsPaid)
{
    const PurchaseCase& purchase = GetParam();
    // Before the purchase, nothing is bought. This stops a leftover state from passing the test by
    // accident.
    EXPECT_FALSE(purchase.bought(QZPSettingsController::shared()));
    (this->*purchase.buy)();
    // 30 − 10 = 20. ASSERT is used so that a failed purchase ends the test before the next-run
    // checks can mislead.
    ASSERT_EQ(coins(), 20);
    ASSERT_TRUE(purchase.bought(QZPSettingsController::shared()));

    // From here on, everything is read back through a freshly loaded store.
    QZPSettingsController* progress = nextRun();
    EXPECT_TRUE(purchase.bought(progress));
    EXPECT_EQ(coins(), 20);
}

// This runs the test three times, once per control. The name generator uses each case's name, so
// the tests appear as Controls/PurchasesSaved.TheNextRunFindsTheUnlockAndTheCoinsPaid/Selector and
// so on.
INSTANTIATE_TEST_SUITE_P(
    Controls, PurchasesSaved,
    ::testing::Values(
        PurchaseCase{"Selector", &PurchasesSavedTest::unlockThroughTheSelector, &PurchasesSavedTest::characterBought},
        PurchaseCase{"UnlockButton", &PurchasesSavedTest::unlockThroughTheUnlockButton,
                     &PurchasesSavedTest::characterBought},
        PurchaseCase{"LockButton", &PurchasesSavedTest::unlockThroughTheLockButton, &PurchasesSavedTest::lockBought}),
    [](const ::testing::TestParamInfo<PurchaseCase>& info) { return std::string(info.param.name); });
