// The special buttons while a game field is current: the distance
// thresholds of the power-up and purchase buttons, the lock button's
// destination section, and a purchase used at once on the field.
#include "screens/buttons/QZPObjectButtonLock.h"
#include "screens/buttons/QZPObjectButtonPowerup.h"
#include "screens/buttons/QZPObjectButtonPurchase.h"

#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelObjectButtonPowerup.h"
#include "model/catalogue/QZModelObjectButtonPurchase.h"
#include "model/catalogue/QZModelObjectLockButton.h"
#include "screens/QZPScreen.h"
#include "tests/screens/FakeScreenGraph.h"
#include "tests/screens/buttons/ButtonTestBase.h"
#include "tests/support/FakeGameField.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A field that is a screen, so that the running screen is a game field.
class FieldScreen : public QZPScreen {
public:
    // The running screen counts as a game field, and each power-up given to it is recorded in
    // order.
    bool isGameField() const override { return true; }
    void givePowerup(QZModel* powerup, bool) override { given.push_back(powerup); }
    std::vector<QZModel*> given;
};
using Field = testing_support::FakeGameFieldOn<FieldScreen>;

// SetUp installs a navigator with one scene and two sections under parent screen 5. The field hook
// stores each field it makes in field, and one main-loop pass builds the Game scene so the
// navigator has a game field.
class ButtonsOnAFieldTest : public ButtonTestBase {
protected:
    void SetUp() override
    {
        ButtonTestBase::SetUp();
        auto graph = std::make_unique<FakeScreenGraph>();
        graph->addStart();
        graph->addScene("Game");
        // Sections 11 and 12 share parent screen 5, so 12 follows 11.
        graph->addSection(11, 5);
        graph->addSection(12, 5);
        QZPScreenNavigator::installShared(
            std::make_unique<QZPScreenNavigator>(std::move(graph), std::make_unique<FakeScores>()));
        QZPScreenNavigator::SceneHooks hooks;
        hooks.gameFieldScene = [this] { return Field::scene([this](Field* made) { field = made; }); };
        QZPScreenNavigator::setSceneHooks(hooks);
        QZPScreenNavigator::shared()->setScene("Game");
        engine::CCDirector::sharedDirector()->runWithScene(QZPScreenNavigator::shared()->currentScene());
        // One pass with a zero step runs the scene so that the field exists before any test.
        engine::CCDirector::sharedDirector()->mainLoop(0);
        ASSERT_NE(QZPScreenNavigator::shared()->gameField(), nullptr);
    }
    void TearDown() override
    {
        // Clears the hooks first, so nothing built later goes through a lambda capturing this
        // fixture.
        QZPScreenNavigator::setSceneHooks({});
        ButtonTestBase::TearDown();
    }

    template <class Button> Button* buttonFor(QZModelObjectButton* model)
    {
        auto* button = dynamic_cast<Button*>(createButtonForModel(model, nullptr));
        EXPECT_NE(button, nullptr);
        return button;
    }

    static void distance(float session, float best)
    {
        // Writes the current scene's record, which the buttons read for their distance thresholds.
        currentScoreRecord().distance.session = session;
        currentScoreRecord().distance.best = best;
    }

    Field* field = nullptr;
};

} // namespace

TEST_F(ButtonsOnAFieldTest, APowerupButtonShowsOncePastTheThresholdShareOfTheBestDistance)
{
    auto* model = create<QZModelObjectButtonPowerup>("QZModelObjectButtonPowerup");
    setFloat(model, "Visibility Threshold", 50);
    auto* button = buttonFor<QZPObjectButtonPowerup>(model);
    const struct {
        float session, best;
        bool visible;
    } cases[] = {{0, 400, false}, {199, 400, false}, {200, 400, true}, {350, 400, true}, {0, 0, true}};
    for (const auto& c : cases) {
        distance(c.session, c.best);
        button->update(0.1f);
        EXPECT_EQ(button->isVisible(), c.visible) << c.session << " of " << c.best;
    }
}

TEST_F(ButtonsOnAFieldTest, APurchaseButtonShowsOnlyBelowItsThresholdDistance)
{
    auto* model = create<QZModelObjectButtonPurchase>("QZModelObjectButtonPurchase");
    // Here the threshold is a plain distance: the button shows below 100 and hides at 100 and
    // beyond; the best distance stays 0.
    setFloat(model, "Visibility Threshold", 100);
    setFloat(model, "Interval", 0);
    auto* button = buttonFor<QZPObjectButtonPurchase>(model);
    for (const auto& c : {std::pair<float, bool>{0, true}, {99.5f, true}, {100, false}, {250, false}}) {
        distance(c.first, 0);
        button->update(0.1f);
        EXPECT_EQ(button->isVisible(), c.second) << c.first;
    }
}

TEST_F(ButtonsOnAFieldTest, BuyAndUseOnAFieldGivesThePowerupToTheField)
{
    auto* magnet = create<QZModelAssetPowerup>("QZModelAssetPowerup");
    auto* model = create<QZModelObjectButtonPurchase>("QZModelObjectButtonPurchase");
    setEnum(model, "Type", "kPurchasePowerup");
    // The action attribute holds the power-up's model id as text.
    model->actionAttribute()->setValue(std::to_string(magnet->id()));
    setEnum(model, "Purchase Method", "kInGameCurrency");
    setFloat(model, "Interval", 0);
    setBool(model, "Buy And Use", true);
    buttonFor<QZPObjectButtonPurchase>(model)->buy();
    ASSERT_NE(field, nullptr);
    // Buy And Use hands the power-up straight to the field, so none is left in the inventory.
    EXPECT_EQ(field->given, (std::vector<QZModel*>{magnet}));
    EXPECT_EQ(QZPSettingsController::shared()->inventoryAmount(magnet), 0);
}

TEST_F(ButtonsOnAFieldTest, AnUnlockedLockButtonSetsItsDestinationSectionBeforeItNavigates)
{
    auto* model = create<QZModelObjectLockButton>("QZModelObjectLockButton");
    model->nameAttribute()->setValue("Level 2");
    // Level 2 is marked not locked, so activate goes on to set a destination.
    gLockStates["Level 2"] = false;
    auto* button = buttonFor<QZPObjectButtonLock>(model);
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();

    setEnum(model, "Destination", "kSceneDestination");
    // A scene destination takes the chosen section id as it stands.
    setEnum(model, "Scene", "11");
    button->activate();
    EXPECT_EQ(navigator->destinationSectionId(), 11);
    setEnum(model, "Destination", "kNextSceneDestination");
    // The next-scene destination gives 12, the section after 11 under parent screen 5.
    button->activate();
    EXPECT_EQ(navigator->destinationSectionId(), 12);
    setEnum(model, "Destination", "kNodesDestination");
    button->activate();
    // A nodes destination leaves the section id as it was.
    EXPECT_EQ(navigator->destinationSectionId(), 12);
}
