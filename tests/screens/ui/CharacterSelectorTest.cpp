// The character selector and the character-unlock button: scrolling,
// snapping, taps, unlocking by each method, the suggestion, and the UI
// screen's random unlock.
#include "screens/ui/QZPObjectCharacterSelector.h"

#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/scene/CCMenuItem.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelComponentCharacterIcon.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObjectButtonCharacterUnlock.h"
#include "model/catalogue/QZModelObjectCharacterSelector.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "objects/QZPAnimationObject.h"
#include "screens/buttons/QZPObjectButtonUnlockCharacter.h"
#include "screens/ui/QZPScreenUi.h"
#include "tests/support/CachedSprites.h"
#include "tests/screens/buttons/ButtonTestBase.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TouchDispatch.h"

#include <cmath>
#include <string>
#include <vector>

using engine::CCPoint;

namespace {

// Builds character and selector models for the selector tests, records every selector it builds so
// TearDown can take each one off the shared touch dispatcher, and keeps one reusable touch object
// for all taps and drags.
class CharacterSelectorTest : public ButtonTestBase {
protected:
    void TearDown() override
    {
        // Every selector built or found is removed from the director's dispatcher so none outlives
        // its test there.
        for (engine::CCTouchDelegate* selector : registered)
            engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(selector);
        // Clearing the RefPtr releases the touch before the base fixture tears the engine down.
        touch = nullptr;
        ButtonTestBase::TearDown();
    }

    // A one-image animation.
    QZModel* animation()
    {
        // A throwaway character model supplies an animation attribute; setting one sprite on it
        // makes a one-image animation model, which is returned after the holder is removed from
        // the controller.
        auto* holder = create<QZModelAssetCharacter>("QZModelAssetCharacter");
        auto* attribute = holder->attributeNamed<QZPAttributeAnimation>("Default Animation");
        attribute->setSprite(sprites.container(1));
        QZModel* made = attribute->animation();
        QZModelController::sharedInstance()->removeModel(holder);
        return made;
    }

    // The order of calls fixes each character's index, counting from 0, which selectItem, unlocked
    // and the selector's items use; names run "Hero 1", "Hero 2" and on across the test.
    QZModelAssetCharacter* character(const std::string& method, float price = 0)
    {
        auto* model = create<QZModelAssetCharacter>("QZModelAssetCharacter");
        model->nameAttribute()->setValue("Hero " + std::to_string(++characters));
        setEnum(model, "Purchase Method", method);
        setFloat(model, "Price", price);
        model->attributeNamed<QZPAttributeAnimation>("Default Animation")->setSprite(sprites.container(1));
        return model;
    }

    // The spread is the distance between neighbouring items: with 200, item 3 reaches the centre
    // at offset −3 × 200 = −600.
    QZModelObjectCharacterSelector* selectorModel(float spread)
    {
        auto* model = create<QZModelObjectCharacterSelector>("QZModelObjectCharacterSelector");
        setFloat(model, "Spread", spread);
        model->setPosition(CCPoint(568, 320));
        model->setScale(CCPoint(8, 3)); // 800 x 300 of touch area
        return model;
    }

    QZPObjectCharacterSelector* build(QZModelObjectCharacterSelector* model)
    {
        // EXPECT rather than ASSERT because the helper returns a value; a null selector is not
        // recorded.
        QZPObjectCharacterSelector* selector = QZPObjectCharacterSelector::create(model);
        EXPECT_NE(selector, nullptr);
        if (selector) registered.push_back(selector);
        return selector;
    }

    static void run(QZPObjectCharacterSelector* selector, int updates)
    {
        // Each update advances 1/30 s, so 200 updates are about 6.7 s, ample for the scroll to
        // settle.
        for (int i = 0; i < updates; ++i) selector->update(1.0f / 30);
    }

    // A touch at a GL point of the window (the selector has no parent: its
    // node space is the window's, moved by its position).
    engine::CCTouch* touchAt(float x, float y)
    {
        // One touch object is made and reused; the release drops the reference new gave, leaving
        // the RefPtr's hold as the only one.
        if (!touch) {
            touch = new engine::CCTouch();
            touch->release();
        }
        // setTouchInfo takes view coordinates, with y counted down from the top, so the GL point
        // is converted first.
        const CCPoint view = engine::CCDirector::sharedDirector()->convertToUI(CCPoint(x, y));
        touch->setTouchInfo(0, view.x, view.y);
        return touch.get();
    }

    static float iconX(const QZPObjectCharacterSelector* selector, int index)
    {
        // The icon's x is in the selector's node space, where the centred item sits at 0.
        return selector->items()[static_cast<std::size_t>(index)].regularIcon->getPositionX();
    }

    // Unlock state is read from the settings controller, not the selector, so unlocks by any path
    // show here.
    static bool unlocked(int index) { return QZPSettingsController::shared()->isCharacterUnlocked(index); }

    CachedSprites sprites;
    std::vector<engine::CCTouchDelegate*> registered;
    engine::RefPtr<engine::CCTouch> touch;
    // Counts the characters made so far, for their names.
    int characters = 0;
};

} // namespace

// With the fourth character selected, settling scrolls to −600, putting icon 3 at x 0 and icon 4
// at 200, while the selector node itself stays at its model position.
TEST_F(CharacterSelectorTest, WithSpread200TheFourthCharacterSettlesAtTheCentre)
{
    for (int i = 0; i < 5; ++i) character("kFree");
    QZPSettingsController::shared()->setSelectedCharacter(3);
    QZPObjectCharacterSelector* selector = build(selectorModel(200));
    ASSERT_EQ(selector->items().size(), 5u);
    EXPECT_EQ(selector->currentIndex(), 3);
    run(selector, 200);
    EXPECT_NEAR(selector->scrollOffset(), -600, 0.01);
    EXPECT_NEAR(iconX(selector, 3), 0, 0.01);
    EXPECT_NEAR(iconX(selector, 4), 200, 0.01);
    EXPECT_EQ(selector->getPosition(), CCPoint(568, 320));
}

TEST_F(CharacterSelectorTest, AFlickGlidesClampedSlowsAndSnaps)
{
    for (int i = 0; i < 5; ++i) character("kFree");
    QZPSettingsController::shared()->setSelectedCharacter(2);
    QZPObjectCharacterSelector* selector = build(selectorModel(200));
    run(selector, 200);
    const float target = selector->scrollTarget();
    ASSERT_TRUE(selector->ccTouchBegan(touchAt(568, 320), nullptr));
    selector->ccTouchMoved(touchAt(628, 320), nullptr);
    // A 60-point move gives a velocity of 50 and moves the scroll target 72 points on.
    EXPECT_FLOAT_EQ(selector->velocity(), 50);
    EXPECT_NEAR(selector->scrollTarget() - target, 72, 1e-3);
    selector->ccTouchEnded(touch.get(), nullptr);
    EXPECT_FALSE(selector->isDragging());
    selector->update(1.0f / 30);
    EXPECT_NEAR(selector->velocity(), 47, 1e-3); // 50 x 0.94, not at an end
    // Updates until the speed is 2 or less, at most 300 times; the 200 further updates let the
    // snap finish.
    for (int i = 0; i < 300 && std::fabs(selector->velocity()) > 2; ++i) selector->update(1.0f / 30);
    run(selector, 200);
    // It glided right to the first item and settled there, selecting it.
    EXPECT_EQ(selector->currentIndex(), 0);
    EXPECT_NEAR(selector->scrollOffset(), 0, 0.01);
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), 0);
}

TEST_F(CharacterSelectorTest, ATapMovesByWholeItemsRoundedAwayFromTheCentre)
{
    for (int i = 0; i < 5; ++i) character("kFree");
    QZPSettingsController::shared()->setSelectedCharacter(2);
    QZPObjectCharacterSelector* selector = build(selectorModel(200));
    const struct {
        float dx;
        int index;
    } taps[] = {{250, 3}, {-50, 3}, {-150, 2}, {299, 3}, {-399, 1}};
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.dx);
        ASSERT_TRUE(selector->ccTouchBegan(touchAt(568 + tap.dx, 320), nullptr));
        selector->ccTouchEnded(touch.get(), nullptr);
        EXPECT_EQ(selector->currentIndex(), tap.index);
    }
    EXPECT_FALSE(selector->ccTouchBegan(touchAt(568, 600), nullptr)); // outside its area
}

TEST_F(CharacterSelectorTest, CoinsUnlockOnceAndASecondPressChargesNothing)
{
    character("kFree");
    character("kInGameCurrency", 25);
    QZPObjectCharacterSelector* selector = build(selectorModel(200));
    selector->selectItem(1);
    EXPECT_FALSE(unlocked(1));
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), 0); // a locked one is not selected
    setCoins(24, 30);
    testing_support::LogCapture log;
    selector->unlockCurrent(nullptr);
    // With 24 coins against a price of 25 the unlock fails with this log line and the character
    // stays locked.
    EXPECT_TRUE(log.contains("not enought coins to unlock"));
    EXPECT_FALSE(unlocked(1));
    setCoins(25, 30); // exactly the price
    selector->unlockCurrent(nullptr);
    // Exactly the price is enough: the purchase takes all 25 coins and selects the character.
    EXPECT_TRUE(unlocked(1));
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(scoreRecordFor("").coins.session, 0);
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), 1);
    setCoins(100);
    selector->unlockCharacter(1);
    // Unlocking a character that is already unlocked leaves the 100 coins untouched.
    EXPECT_EQ(coins(), 100);
}

TEST_F(CharacterSelectorTest, AWebLinkUnlocksTheCharacterAskedForOnTheTenthUpdate)
{
    character("kFree");
    character("kWebLink");
    character("kFree");
    QZPObjectCharacterSelector* selector = build(selectorModel(200));
    selector->selectItem(1);
    // A web-link unlock opens the link and unlocks on the tenth update after, the character chosen
    // when asked rather than the one selected at that time, and then selects it.
    selector->unlockCurrent(nullptr);
    selector->selectItem(2); // the player moves on meanwhile
    run(selector, 9);
    EXPECT_FALSE(unlocked(1));
    // Nine updates leave it locked; the tenth unlocks it.
    run(selector, 1);
    EXPECT_TRUE(unlocked(1));
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), 1);
}

TEST_F(CharacterSelectorTest, TheSuggestionPulsesAndEndsOnceItsCharacterIsUnlockedAnyWay)
{
    character("kFree");
    character("kInGameCurrency", 10);
    setCoins(50);
    QZPObjectCharacterSelector* model = nullptr;
    auto* selectorModelWithSuggestion = selectorModel(200);
    selectorModelWithSuggestion->attributeNamed<QZPAttributeAnimation>("Unlock Suggestion")->setSprite(sprites.container(1));
    model = build(selectorModelWithSuggestion);
    ASSERT_NE(model->suggestionButton(), nullptr);
    // With 50 coins the 10-coin character at index 1 is the one suggested.
    EXPECT_EQ(model->suggestedIndex(), 1);
    float low = 2, high = 0;
    for (int i = 0; i < 100; ++i) {
        model->update(1.0f / 30);
        low = std::min(low, model->suggestionButton()->getScaleX());
        high = std::max(high, model->suggestionButton()->getScaleX());
    }
    // Over 100 updates, about 3.3 s, the suggestion's scale stays between 0.95 and 1.05 and comes
    // within 0.001 of both ends.
    EXPECT_GE(low, 0.95f - 1e-6f);
    EXPECT_LE(high, 1.05f + 1e-6f);
    EXPECT_LT(low, 0.951f);
    EXPECT_GT(high, 1.049f);

    QZPSettingsController::shared()->unlockCharacter(1); // through another button
    // One update is enough for the selector to notice the unlock done elsewhere, clear the
    // suggestion to −1 and hide its button.
    model->update(1.0f / 30);
    EXPECT_EQ(model->suggestedIndex(), -1);
    EXPECT_FALSE(model->suggestionButton()->isVisible());
    model->unlockSuggested(nullptr); // nothing left to suggest
    // unlockSuggested with nothing suggested charges nothing, leaving the 50 coins.
    EXPECT_EQ(coins(), 50);
}

TEST_F(CharacterSelectorTest, TheSuggestionAsksForCoinsAtLeastThePrice)
{
    character("kFree");
    character("kInGameCurrency", 10);
    auto* model = selectorModel(200);
    model->attributeNamed<QZPAttributeAnimation>("Unlock Suggestion")->setSprite(sprites.container(1));
    const struct {
        int coins;
        int suggested;
    } rows[] = {{9, -1}, {10, 1}, {11, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.coins);
        setCoins(row.coins);
        // A fresh selector from the same model per row reads the coins set just before; the
        // suggestion is checked right after building, with no update.
        QZPObjectCharacterSelector* selector = build(model);
        EXPECT_EQ(selector->suggestedIndex(), row.suggested);
        ASSERT_NE(selector->suggestionButton(), nullptr);
        // The suggestion button exists in every row and is shown only when a character is
        // suggested.
        EXPECT_EQ(selector->suggestionButton()->isVisible(), row.suggested >= 0);
    }
}

TEST_F(CharacterSelectorTest, NoCharactersNoSpreadAndAnEmptyUnlockAnimationAreHarmless)
{
    QZPSettingsController::shared()->setSelectedCharacter(7);
    auto* model = selectorModel(0);
    auto* empty = dynamic_cast<QZModelAnimation*>(QZModelController::sharedInstance()->createModel("QZModelAnimation"));
    model->attributeNamed<QZPAttributeAnimation>("Unlock Button")->setAnimation(empty);
    QZPObjectCharacterSelector* selector = build(model);
    // An unlock animation with no frames yields neither an unlock button nor an unlock animation.
    EXPECT_EQ(selector->unlockButton(), nullptr);
    EXPECT_EQ(selector->unlockAnimation(), nullptr);
    EXPECT_TRUE(selector->items().empty());
    run(selector, 5);
    // The touch area still takes a tap with no items; the tap, the updates and both unlock calls
    // then change nothing, and the selected index 7, beyond any item, is left as it was.
    ASSERT_TRUE(selector->ccTouchBegan(touchAt(600, 320), nullptr));
    selector->ccTouchEnded(touch.get(), nullptr);
    selector->unlockCurrent(nullptr);
    selector->unlockSuggested(nullptr);
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), 7);
}

TEST_F(CharacterSelectorTest, TheUnlockButtonShowsOnlyForALockedCharacter)
{
    character("kFree");
    character("kInGameCurrency", 5);
    auto* model = selectorModel(200);
    model->attributeNamed<QZPAttributeAnimation>("Unlock Button")->setSprite(sprites.container(1));
    QZPObjectCharacterSelector* selector = build(model);
    ASSERT_NE(selector->unlockButton(), nullptr);
    // The free character at index 0 is already unlocked, so the unlock button starts hidden.
    EXPECT_FALSE(selector->unlockButton()->isVisible());
    selector->selectItem(1);
    // update(0) refreshes the button's visibility after the selection without advancing time.
    selector->update(0);
    EXPECT_TRUE(selector->unlockButton()->isVisible());
    setCoins(5);
    // Five coins exactly pay the price, so activating the button unlocks the character and the
    // next update hides the button again.
    selector->unlockButton()->activate();
    selector->update(0);
    EXPECT_TRUE(unlocked(1));
    EXPECT_FALSE(selector->unlockButton()->isVisible());
}

TEST_F(CharacterSelectorTest, TheRandomUnlockButtonPaysOnceAndTheSelectorShowsTheCharacter)
{
    character("kFree");
    character("kInGameCurrency", 100);
    // The start screen gets a selector and a kUnlockCharacter button, and the UI screen built from
    // it finds both.
    QZModelScreen* screen = QZModelScreen::findOrCreate(gStartScreenKey);
    screen->addScreenChild(selectorModel(200));
    auto* unlockModel = create<QZModelObjectButton>("QZModelObjectButtonControl");
    unlockModel->actionAttribute()->setValue("kUnlockCharacter");
    screen->addScreenChild(unlockModel);
    setCoins(150);
    engine::RefPtr<QZPScreenUi> ui(QZPScreenUi::create());
    ASSERT_TRUE(ui);
    QZPObjectCharacterSelector* selector = ui->characterSelector();
    ASSERT_NE(selector, nullptr);
    // The selector made by the UI is recorded so TearDown takes it off the dispatcher too.
    registered.push_back(selector);
    EXPECT_EQ(selector->currentIndex(), 0);
    ui->buttonForAction("kUnlockCharacter")->activate();
    EXPECT_TRUE(unlocked(1));
    // The only locked character costs 100, so the random unlock can pick only index 1; 150 coins
    // leave 50, and the selector moves to it and selects it.
    EXPECT_EQ(coins(), 50); // paid once
    EXPECT_EQ(selector->currentIndex(), 1);
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), 1);
}

TEST_F(CharacterSelectorTest, AnUnlockButtonShowsItsCharactersLookAndBuysOrSelectsIt)
{
    character("kFree");
    QZModelAssetCharacter* linked = character("kWebLink");
    auto* model = create<QZModelObjectButtonCharacterUnlock>("QZModelObjectButtonCharacterUnlock");
    // The button's Character enum holds the character's model id as text; it resolves to index 1.
    setEnum(model, "Character", std::to_string(linked->id()));
    auto* button = dynamic_cast<QZPObjectButtonUnlockCharacter*>(createButtonForModel(model, nullptr));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->characterIndex(), 1);
    ASSERT_NE(button->regularIcon(), nullptr);
    button->update(0);
    EXPECT_EQ(button->look(), QZPObjectButtonUnlockCharacter::kLocked);
    // Shows the locked look through the regular icon, as no locked icon is given.
    EXPECT_TRUE(button->regularIcon()->isVisible()); // no locked icon: the regular one
    button->activate(); // the link opens; the unlock follows 10 updates later
    for (int i = 0; i < 9; ++i) button->update(1.0f / 30);
    EXPECT_FALSE(unlocked(1));
    button->update(1.0f / 30);
    EXPECT_TRUE(unlocked(1));
    // The unlock after ten updates also selects the character, so the look goes straight to
    // selected.
    EXPECT_EQ(button->look(), QZPObjectButtonUnlockCharacter::kSelected);

    QZPSettingsController::shared()->setSelectedCharacter(0);
    button->update(0);
    // Once another character is selected the look falls back to unlocked, and activating the
    // button selects this one again.
    EXPECT_EQ(button->look(), QZPObjectButtonUnlockCharacter::kUnlocked);
    button->activate();
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), 1);
    EXPECT_EQ(button->look(), QZPObjectButtonUnlockCharacter::kSelected);
}

TEST_F(CharacterSelectorTest, AnUnlockButtonShowsAnIconOfAtLeastOneFrameWithOrWithoutParts)
{
    const struct {
        const char* name;
        bool parts;
        float seconds;
        bool shown;
    } icons[] = {{"one frame", true, 0.034f, true},
                 {"less than a frame", true, 0.03f, false},
                 {"no time", true, 0, false},
                 {"frames without parts", false, 1, true}};
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.name);
        QZModelAssetCharacter* hero = character("kFree");
        auto* defaultAnimation = hero->attributeNamed<QZPAttributeAnimation>("Default Animation");
        // A fresh, empty animation model replaces the one-sprite default, so the animation has no
        // parts.
        if (!icon.parts)
            defaultAnimation->setAnimation(QZModelController::sharedInstance()->createModel("QZModelAnimation"));
        auto* made = dynamic_cast<QZModelAnimation*>(defaultAnimation->animation());
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->childCount() > 0, icon.parts);
        made->setDuration(icon.seconds);
        auto* model = create<QZModelObjectButtonCharacterUnlock>("QZModelObjectButtonCharacterUnlock");
        setEnum(model, "Character", std::to_string(hero->id()));
        // The RefPtr holds the button for this row and releases it before the next.
        engine::RefPtr<QZPObjectButton> built(createButtonForModel(model, nullptr));
        auto* button = dynamic_cast<QZPObjectButtonUnlockCharacter*>(built.get());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->regularIcon() != nullptr, icon.shown);
    }
}

namespace {

// The selector on a running screen, the finger through the touch dispatcher.
class HeldSelector : public CharacterSelectorTest {
protected:
    void finger(engine::ccTouchType type, float x, float y)
    {
        // Dropping the old touch makes touchAt build a new object for a new finger; the moves, end
        // and cancel after it reuse that object, so the dispatcher sees the same finger.
        if (type == engine::CCTOUCHBEGAN) touch = nullptr; // a new finger
        testing_support::dispatchTouch(type, touchAt(x, y));
    }
    static bool hears(const QZPObjectCharacterSelector* selector)
    {
        // Reports whether the selector is registered with the director's dispatcher, that is,
        // whether it gets touches.
        return engine::CCDirector::sharedDirector()->getTouchDispatcher()->isRegistered(selector);
    }

    void fiveFreeWithTheThirdSelected()
    {
        for (int i = 0; i < 5; ++i) character("kFree");
        QZPSettingsController::shared()->setSelectedCharacter(2);
    }

    // Runs the scene the selector stands in, lets it settle on the third
    // character and drags a finger from its middle 60 points right (a
    // flick's speed, short of the next item). `middle` is where the window
    // shows the selector's middle.
    void runAndDragSixtyRight(engine::CCScene* scene, QZPObjectCharacterSelector* selector, CCPoint* middle)
    {
        // Running the scene and one main-loop pass make it enter, which is when the selector
        // registers with the dispatcher; the assertion checks that.
        engine::CCDirector::sharedDirector()->runWithScene(scene);
        engine::CCDirector::sharedDirector()->mainLoop(0);
        ASSERT_TRUE(hears(selector));
        run(selector, 200);
        ASSERT_EQ(selector->currentIndex(), 2);
        *middle = selector->convertToWorldSpace(CCPoint(0, 0));
        finger(engine::CCTOUCHBEGAN, middle->x, middle->y);
        finger(engine::CCTOUCHMOVED, middle->x + 60, middle->y);
    }
};

// The two ways a held touch is taken away in the test below.
enum class TakenAway { SelectorLeavesAndComesBack, ScreenAsksForTheNext };

} // namespace

// Five free characters, the third selected and in the middle. The finger
// drags the selector 60 points right (a flick's speed, short of the next
// item) and the touch is taken away: the selector leaves the running scene
// (and is put back, as a menu entered again), or its screen asks for the
// next one (and plays on until it shows). The rest of the finger's way
// moves nothing; the selector, left to settle, stays on the third
// character, which stays selected: the drag ends where it is, a touch taken
// away picks nothing. Put back, it is registered once and a new tap one item
// right picks the fourth.
TEST_F(HeldSelector, ADragTakenAwayPicksNothingAndANewTapPicksAgain)
{
    for (const TakenAway how : {TakenAway::SelectorLeavesAndComesBack, TakenAway::ScreenAsksForTheNext}) {
        const bool leaves = how == TakenAway::SelectorLeavesAndComesBack;
        SCOPED_TRACE(leaves ? "the selector leaves the scene and comes back" : "its screen asks for the next one");
        // Tears down and sets up again so each way starts on a fresh fixture.
        TearDown();
        SetUp();
        fiveFreeWithTheThirdSelected();
        engine::CCScene* scene = engine::CCScene::create();
        QZPObjectCharacterSelector* selector = nullptr;
        QZPScreenUi* ui = nullptr;
        if (leaves) {
            selector = build(selectorModel(200));
            ASSERT_NE(selector, nullptr);
            scene->addChild(selector);
        } else {
            // The UI screen builds its objects from the start screen's model; the selector is
            // found by scanning them.
            QZModelScreen::findOrCreate(gStartScreenKey)->addScreenChild(selectorModel(200));
            ui = QZPScreenUi::create();
            ASSERT_NE(ui, nullptr);
            for (const auto& entry : ui->objects())
                if (auto* found = dynamic_cast<QZPObjectCharacterSelector*>(entry.second)) selector = found;
            ASSERT_NE(selector, nullptr);
            scene->addChild(ui, 0, 0);
        }
        testing_support::LogCapture log;
        // Holds a reference so the selector survives being taken out of the scene and can be put
        // back.
        const engine::RefPtr<QZPObjectCharacterSelector> keep(selector);
        CCPoint middle;
        ASSERT_NO_FATAL_FAILURE(runAndDragSixtyRight(scene, selector, &middle));
        ASSERT_TRUE(selector->isDragging());
        if (leaves) {
            // Removing without cleanup takes the selector off the dispatcher while it is kept
            // alive.
            selector->removeFromParentAndCleanup(false);
            EXPECT_FALSE(hears(selector)) << "the selector out of the scene hears touches";
        } else {
            ui->replaceScene(engine::CCScene::create());
        }
        EXPECT_FALSE(selector->isDragging()) << "the drag taken away goes on";
        // Read after the touch is taken away; the finger's later move and end must leave it
        // unchanged.
        const float target = selector->scrollTarget();
        finger(engine::CCTOUCHMOVED, middle.x + 160, middle.y);
        finger(engine::CCTOUCHENDED, middle.x + 160, middle.y);
        EXPECT_EQ(selector->scrollTarget(), target) << "the finger moved the selector after its touch was taken away";
        run(selector, 300);
        EXPECT_EQ(selector->currentIndex(), 2) << "the drag taken away glided on to another character";
        EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), 2)
            << "the drag taken away selected another character";
        // Only the selector that left the scene is put back and tapped again.
        if (!leaves) continue;

        scene->addChild(selector);
        EXPECT_TRUE(hears(selector)) << "the selector put back hears no touches";
        // Re-entering registers the selector exactly once: no duplicate-registration warning is
        // logged.
        EXPECT_EQ(log.count("delegate already registered"), 0);
        run(selector, 300);
        const int before = selector->currentIndex();
        // Leaves room for one more item to the right.
        ASSERT_LT(before, 4);
        // 250 points past the middle is 1.25 items at a spread of 200, rounding to one item right.
        finger(engine::CCTOUCHBEGAN, middle.x + 250, middle.y);
        finger(engine::CCTOUCHENDED, middle.x + 250, middle.y);
        EXPECT_EQ(selector->currentIndex(), before + 1) << "a new tap on the selector put back picks nothing";
        selector->removeFromParentAndCleanup(true);
    }
}

// Five free characters, the third selected, on a running scene. The finger
// flicks the selector 60 points right and is lifted: the glide is under way.
// A cancel for that finger coming after it was lifted (a screen on its way
// out cancels what it holds) stops nothing: the selector glides on to the
// first character and selects it, as a flick released does.
TEST_F(HeldSelector, AReleasedFlickGlidesOnPastALaterCancel)
{
    fiveFreeWithTheThirdSelected();
    engine::CCScene* scene = engine::CCScene::create();
    QZPObjectCharacterSelector* selector = build(selectorModel(200));
    ASSERT_NE(selector, nullptr);
    scene->addChild(selector);
    const engine::RefPtr<QZPObjectCharacterSelector> keep(selector);
    CCPoint middle;
    ASSERT_NO_FATAL_FAILURE(runAndDragSixtyRight(scene, selector, &middle));
    finger(engine::CCTOUCHENDED, middle.x + 60, middle.y);
    EXPECT_FALSE(selector->isDragging());
    selector->update(1.0f / 30);
    EXPECT_NEAR(selector->velocity(), 47, 1e-3) << "the released flick does not glide";
    finger(engine::CCTOUCHCANCELLED, middle.x + 60, middle.y);
    // The cancel goes through the dispatcher and also straight to the selector, so the check holds
    // whether or not the dispatcher still routes the lifted finger's cancel to it.
    selector->ccTouchCancelled(touch.get(), nullptr);
    EXPECT_NEAR(selector->velocity(), 47, 1e-3) << "a cancel after the finger was lifted stopped the glide";
    for (int i = 0; i < 300 && std::fabs(selector->velocity()) > 2; ++i) selector->update(1.0f / 30);
    run(selector, 200);
    // As with a released flick from index 2, the glide reaches the first character and selects it.
    EXPECT_EQ(selector->currentIndex(), 0);
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), 0);
    selector->removeFromParentAndCleanup(true);
}
