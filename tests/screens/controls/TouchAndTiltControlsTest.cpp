// The joystick, the swipe area and the tilt control driving characters and
// subscribers through the input hub.
#include "screens/controls/QZPObjectAccelerometer.h"
#include "screens/controls/QZPObjectButtonJoystick.h"
#include "screens/controls/QZPObjectSwipeControl.h"

#include "engine/base/RefPtr.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/input/CCAccelerometer.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/platform/Clock.h"
#include "model/catalogue/QZModelObjectAccelerometer.h"
#include "model/catalogue/QZModelObjectManipulator.h"
#include "model/catalogue/QZModelObjectSwipeControl.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "objects/gameplay/QZPCharacterHandle.h"
#include "objects/gameplay/QZPInputAction.h"
#include "screens/ui/QZPScreenUi.h"
#include "tests/screens/buttons/ButtonTestBase.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <string>
#include <vector>

using engine::CCPoint;

namespace {

// Records only what the input hub does to a character: the movement direction, the drive, the
// anchor, the lean, and each rotate press or release in order. Every other call is a no-op or
// returns a fixed value.
class FakeCharacter : public engine::CCObject, public QZPCharacterHandle {
public:
    engine::CCObject* characterObject() override { return this; }
    int characterState() const override { return 0; }
    void setCharacterState(int) override {}
    void setInvulnerable(bool) override {}
    void jump() override {}
    void releaseJump() override {}
    void pressRotateLeft() override { calls.push_back("pressLeft"); }
    void releaseRotateLeft() override { calls.push_back("releaseLeft"); }
    void pressRotateRight() override { calls.push_back("pressRight"); }
    void releaseRotateRight() override { calls.push_back("releaseRight"); }
    void setLeanFactor(float factor) override { lean = factor; }
    void setShooting(bool) override {}
    void setMovementDirection(const CCPoint& d) override { direction = d; }
    void drive(float x, float y) override { driven = CCPoint(x, y); }
    void setAnalogInputX(float) override {}
    void setAnalogInputY(float) override {}
    bool isFixedPosition() const override { return false; }
    CCPoint anchorPosition() const override { return anchor; }
    void setAnchorPosition(const CCPoint& p) override { anchor = p; }
    CCPoint nodePosition() const override { return CCPoint(0, 0); }
    void setBodyPosition(const CCPoint&) override {}
    void updateNow(float) override {}
    int characterZOrder() const override { return 0; }
    bool physicsAABB(CCPoint&, CCPoint&) const override { return false; }
    QZModel* characterAssetModel() const override { return nullptr; }

    // The direction starts at (9, 9) and the lean at -1. This lets a test tell a control that
    // never touched them from one that set them to zero.
    CCPoint direction{9, 9}, driven{0, 0}, anchor{0, 0};
    float lean = -1;
    std::vector<std::string> calls;
};

// A swipe subscriber that keeps each sender it hears. One instance is used per swipe direction, so
// counts and senders can be checked per kind.
class Swipes : public engine::CCObject {
public:
    void heard(engine::CCObject* sender) { senders.push_back(sender); }
    std::vector<engine::CCObject*> senders;
};

class TouchAndTiltControlsTest : public ButtonTestBase {
protected:
    // Manual time starts at 100, so a stroke's speed depends only on the test's own Clock::advance
    // calls. The character is added to the hub here so every control in every test pushes it.
    void SetUp() override
    {
        ButtonTestBase::SetUp();
        engine::Clock::useManualTime(100);
        QZPInputController::shared()->addCharacter(&character);
        engine::CCDirector::sharedDirector(); // a 1136 x 640 window is not needed: touches go to the handlers
    }
    void TearDown() override
    {
        // sharedIfExists avoids creating a hub just to tear it down. The swipe subscribers are
        // fixture members, so they are unsubscribed here before they are destroyed.
        if (QZPInputController* hub = QZPInputController::sharedIfExists()) {
            hub->removeCharacter(&character);
            for (auto& swipe : swipes) hub->unsubscribeTarget(&swipe);
        }
        // The clock goes back to system time before the base teardown, so later fixtures do not
        // inherit manual time.
        engine::Clock::useSystemTime();
        ButtonTestBase::TearDown();
    }

    // A manipulator model whose area is centred on GL (200, 200). A touch more than 100 from the
    // centre on either axis falls outside it.
    QZModelObjectManipulator* joystickModel(float sensitivity, const std::string& style, float rotation = 0)
    {
        auto* model = create<QZModelObjectManipulator>("QZModelObjectManipulator");
        setFloat(model, "Sensitivity", sensitivity);
        setEnum(model, "Control Style", style);
        model->setPosition(CCPoint(200, 200));
        model->setRotation(rotation);
        model->setScale(CCPoint(2, 2)); // a 200 x 200 area
        return model;
    }

    // A touch at a view point (origin top-left, as the window reports it).
    engine::CCTouch* touchAt(float x, float y)
    {
        if (!touch) {
            touch = new engine::CCTouch();
            touch->release(); // the pointer holds the one reference
        }
        touch->setTouchInfo(0, x, y);
        return touch.get();
    }
    // The view point over a GL point of the director's window.
    static CCPoint view(float x, float y) { return engine::CCDirector::sharedDirector()->convertToUI(CCPoint(x, y)); }

    // Orientation 0 gives landscape and any other value gives portrait. The attributes are
    // reloaded so the new orientation takes effect at once.
    static QZModelGeneralSettings* settingsWithOrientation(int orientation)
    {
        auto* settings = create<QZModelGeneralSettings>("QZModelGeneralSettings");
        engine::CCDictionary* values = settings->attributesDictionary();
        values->setObject(engine::CCString::create(orientation == 0 ? "QZPScreenOrientationLandscape"
                                                                    : "QZPScreenOrientationPortrait"),
                          "orientation");
        settings->loadAttributes(values);
        return settings;
    }

    void listenToSwipes()
    {
        for (int action = kInputSwipeLeft; action <= kInputSwipeDown; ++action)
            QZPInputController::shared()->subscribe(
                {action, &swipes[action - kInputSwipeLeft], qzp_input_selector(Swipes::heard), 0});
    }
    int swipesHeard(int action) const { return static_cast<int>(swipes[action - kInputSwipeLeft].senders.size()); }

    FakeCharacter character;
    Swipes swipes[4];
    engine::RefPtr<engine::CCTouch> touch;
};

} // namespace

// Sensitivity 2 with a 0.01 step per view point: the pushed direction is the drag offset times
// 0.02.
TEST_F(TouchAndTiltControlsTest, ARelativeJoystickSteersByTheOffsetFromWhereTheTouchBegan)
{
    QZPObjectButtonJoystick* joystick = QZPObjectButtonJoystick::create(joystickModel(2, "kControlStyleRelative"));
    // It hears touches only while in the running scene.
    engine::CCTouchDispatcher* touches = engine::CCDirector::sharedDirector()->getTouchDispatcher();
    // Creating the joystick does not register it. Only onEnter adds it to the dispatcher and
    // onExit removes it.
    EXPECT_FALSE(touches->isRegistered(joystick));
    joystick->onEnter();
    EXPECT_TRUE(touches->isRegistered(joystick));
    EXPECT_EQ(joystick->getPosition(), CCPoint(200, 200));
    const CCPoint start = view(210, 190);
    ASSERT_TRUE(joystick->ccTouchBegan(touchAt(start.x, start.y), nullptr));
    joystick->ccTouchMoved(touchAt(start.x + 50, start.y), nullptr);
    EXPECT_FLOAT_EQ(character.direction.x, 1); // 50 x 2 x 0.01
    EXPECT_FLOAT_EQ(character.direction.y, 0);
    // A drag 25 view points up is +25 in GL. That gives 25 x 2 x 0.01 = 0.5 on y.
    joystick->ccTouchMoved(touchAt(start.x, start.y - 25), nullptr); // up the view
    EXPECT_FLOAT_EQ(character.direction.y, 0.5f);
    joystick->ccTouchEnded(touch.get(), nullptr);
    // Lifting the finger zeroes the direction, so the character does not keep running.
    EXPECT_EQ(character.direction, CCPoint(0, 0));
    joystick->onExit();
    EXPECT_FALSE(touches->isRegistered(joystick));
}

TEST_F(TouchAndTiltControlsTest, AJoystickTurnedBy90DegreesTurnsARightwardDragUpward)
{
    QZPObjectButtonJoystick* joystick =
        QZPObjectButtonJoystick::create(joystickModel(2, "kControlStyleRelative", 90));
    // With a rotation of 90 the joystick maps a drag of (50, 0) to a direction of (0, 1). It is at
    // full length, and the tolerance allows for float rounding in the turn.
    const CCPoint start = view(200, 200);
    ASSERT_TRUE(joystick->ccTouchBegan(touchAt(start.x, start.y), nullptr));
    joystick->ccTouchMoved(touchAt(start.x + 50, start.y), nullptr);
    EXPECT_NEAR(character.direction.x, 0, 1e-5);
    EXPECT_NEAR(character.direction.y, 1, 1e-5);
    // The joystick is taken out of the dispatcher the tests share before the test ends.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(joystick);
}

TEST_F(TouchAndTiltControlsTest, AnAbsoluteJoystickDrivesByEachMoveAndATouchOutsideIsNotClaimed)
{
    QZPObjectButtonJoystick* joystick = QZPObjectButtonJoystick::create(joystickModel(3, "kControlStyleAbsolute"));
    testing_support::LogCapture log;
    // GL (320, 200) is 120 right of the centre, past the 100 half-width. The touch is refused, and
    // the logged location is that offset from the centre.
    const CCPoint outside = view(320, 200);
    EXPECT_FALSE(joystick->ccTouchBegan(touchAt(outside.x, outside.y), nullptr));
    EXPECT_TRUE(log.contains("location :120.000000 0.000000 "));
    const CCPoint start = view(200, 200);
    ASSERT_TRUE(joystick->ccTouchBegan(touchAt(start.x, start.y), nullptr));
    // Only the touch's point is moved here; the joystick does not hear it. The next move is
    // therefore measured from +10, not from the start.
    touchAt(start.x + 10, start.y);
    // The offset from the previous point is (4, 2) in view space. The drive is 4 x 3 x 0.1 on x
    // and -2 x 3 x 0.1 on y, because view y grows downward.
    joystick->ccTouchMoved(touchAt(start.x + 14, start.y + 2), nullptr);
    EXPECT_FLOAT_EQ(character.driven.x, 4 * 3 * 0.1f);
    EXPECT_FLOAT_EQ(character.driven.y, -2 * 3 * 0.1f);
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(joystick);
}

TEST_F(TouchAndTiltControlsTest, AQuickStrokeGivesOneSwipeXFirstAndASlowOneNothing)
{
    listenToSwipes();
    auto* model = create<QZModelObjectSwipeControl>("QZModelObjectSwipeControl");
    // Scale 4 on the model makes the swipe area wide enough to hold the whole stroke.
    model->setPosition(CCPoint(0, 640)); // centred on the view's origin: a stroke may start at (0, 0)
    model->setScale(CCPoint(4, 4));
    QZPObjectSwipeControl* swipe = QZPObjectSwipeControl::create(model);
    EXPECT_EQ(swipe->getUserObject(), model);

    ASSERT_TRUE(swipe->ccTouchBegan(touchAt(0, 0), nullptr));
    // A stroke 0.3 s after it began still counts as quick.
    engine::Clock::advance(0.3);
    // The offset (40, 40) is equal on both axes. The tie goes to the horizontal swipe, so right is
    // fired and down is not.
    swipe->ccTouchMoved(touchAt(40, 40), nullptr); // right and down: right wins
    swipe->ccTouchMoved(touchAt(80, 80), nullptr); // the same stroke gives no second swipe
    EXPECT_EQ(swipesHeard(kInputSwipeRight), 1);
    EXPECT_EQ(swipesHeard(kInputSwipeDown), 0);
    EXPECT_EQ(swipes[1].senders.front(), swipe);
    swipe->ccTouchEnded(touch.get(), nullptr);

    ASSERT_TRUE(swipe->ccTouchBegan(touchAt(0, 0), nullptr));
    // The same offset reached after 0.6 s is too slow. The stroke stops being tracked.
    engine::Clock::advance(0.6);
    swipe->ccTouchMoved(touchAt(40, 40), nullptr);
    EXPECT_FALSE(swipe->isTracking()); // too slow: forgotten
    swipe->ccTouchMoved(touchAt(0, -60), nullptr);
    // The right swipe counted here is the one from the first stroke. A sum of 1 shows the slow
    // stroke gave neither a right nor an up swipe, even after its later move.
    EXPECT_EQ(swipesHeard(kInputSwipeRight) + swipesHeard(kInputSwipeUp), 1);

    // No time is advanced, so this stroke takes zero seconds. Its offset (5, -35) is mostly
    // upward, and an up swipe fires.
    ASSERT_TRUE(swipe->ccTouchBegan(touchAt(10, 10), nullptr));
    swipe->ccTouchMoved(touchAt(15, -25), nullptr);
    EXPECT_EQ(swipesHeard(kInputSwipeUp), 1);
    // Of these two direct calls, exactly one produces a left swipe.
    swipe->fireSwipe(1);
    swipe->fireSwipe(7);
    EXPECT_EQ(swipesHeard(kInputSwipeLeft), 1);
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(swipe);
}

TEST_F(TouchAndTiltControlsTest, EachStrokeDirectionGivesExactlyOneSwipeOfItsOwnKind)
{
    listenToSwipes();
    auto* model = create<QZModelObjectSwipeControl>("QZModelObjectSwipeControl");
    model->setPosition(CCPoint(0, 640)); // centred on the view's origin
    model->setScale(CCPoint(4, 4));
    QZPObjectSwipeControl* swipe = QZPObjectSwipeControl::create(model);
    // View coordinates: y grows downward.
    const struct {
        const char* name;
        CCPoint to;
        int action;
    } strokes[] = {{"left", {-25, 10}, kInputSwipeLeft},
                   {"right", {45, 10}, kInputSwipeRight},
                   {"up", {10, -25}, kInputSwipeUp},
                   {"down", {10, 45}, kInputSwipeDown}};
    for (const auto& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        // The counts are reset per stroke, so each iteration checks only its own swipe.
        for (auto& heard : swipes) heard.senders.clear();
        ASSERT_TRUE(swipe->ccTouchBegan(touchAt(10, 10), nullptr));
        engine::Clock::advance(0.1);
        swipe->ccTouchMoved(touchAt(stroke.to.x, stroke.to.y), nullptr);
        for (int action = kInputSwipeLeft; action <= kInputSwipeDown; ++action)
            EXPECT_EQ(swipesHeard(action), action == stroke.action ? 1 : 0) << "action " << action;
        // This is asserted before front() is read, so an empty sender list is never dereferenced.
        ASSERT_EQ(swipesHeard(stroke.action), 1);
        EXPECT_EQ(swipes[stroke.action - kInputSwipeLeft].senders.front(), swipe);
        swipe->ccTouchEnded(touch.get(), nullptr);
    }
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(swipe);
}

TEST_F(TouchAndTiltControlsTest, TiltMovesLeansOrDoesNothingByTypeAxesAndOrientation)
{
    settingsWithOrientation(0);
    auto* model = create<QZModelObjectAccelerometer>("QZModelObjectAccelerometer");
    setFloat(model, "Sensitivity", 3);
    setEnum(model, "Control Type", "kControlTypeMove");
    setEnum(model, "Control Style", "kControlStyleRelative");
    setEnum(model, "Active Axes", "kActiveAxeX");
    QZPObjectAccelerometer* tilt = QZPObjectAccelerometer::shared();
    EXPECT_EQ(engine::CCDirector::sharedDirector()->getAccelerometer()->getDelegate(), tilt);

    // With only the X axis active and sensitivity 3, a reading of x 0.2 moves the character by 0.6
    // on x and 0 on y. The y reading of 0.5 is ignored.
    engine::CCAcceleration reading{0.2, 0.5, 0, 0};
    character.direction = CCPoint(9, 9);
    // Before a model is set the tilt is off, so the direction keeps its marker value.
    tilt->didAccelerate(&reading); // no model yet: off
    EXPECT_EQ(character.direction, CCPoint(9, 9));
    tilt->setModel(model);
    tilt->didAccelerate(&reading);
    EXPECT_FLOAT_EQ(character.direction.x, 0.6f);
    EXPECT_FLOAT_EQ(character.direction.y, 0);

    setEnum(model, "Control Type", "kControlTypeRotate");
    engine::CCAcceleration left{-0.7, 0, 0, 0};
    // In rotate mode a leftward tilt of -0.7 leans fully, to 1. It presses rotate-left and
    // releases rotate-right, in that order.
    tilt->didAccelerate(&left);
    EXPECT_FLOAT_EQ(character.lean, 1);
    EXPECT_EQ(character.calls, (std::vector<std::string>{"pressLeft", "releaseRight"}));
    // In portrait orientation rotate mode does nothing. The call list stays at its two entries.
    settingsWithOrientation(1); // portrait: no leaning
    tilt->didAccelerate(&reading);
    EXPECT_EQ(character.calls.size(), 2u);

    // Clearing the model also clears the sensitivity to 0.
    tilt->setModel(nullptr);
    EXPECT_EQ(tilt->sensitivity(), 0);
    // Purging the shared tilt object detaches it from the director's accelerometer.
    QZPObjectAccelerometer::purge();
    EXPECT_EQ(engine::CCDirector::sharedDirector()->getAccelerometer()->getDelegate(), nullptr);
}

TEST_F(TouchAndTiltControlsTest, AbsoluteTiltPlacesTheCharactersAroundTheScreenCentre)
{
    QZModelGeneralSettings* settings = settingsWithOrientation(0);
    const engine::CCSize size = settings->designSize();
    auto* model = create<QZModelObjectAccelerometer>("QZModelObjectAccelerometer");
    setFloat(model, "Sensitivity", 0.5f);
    setEnum(model, "Control Type", "kControlTypeMove");
    setEnum(model, "Control Style", "kControlStyleAbsolute");
    setEnum(model, "Active Axes", "kActiveAxeBoth");
    QZPObjectAccelerometer::shared()->setModel(model);
    // With sensitivity 0.5, a reading of (1, -1) places the anchor at 0.5 + 1 x 0.5 x 0.5 = 0.75
    // of the width. On y it is 0.5 - 0.25 = 0.25 of the height.
    engine::CCAcceleration reading{1, -1, 0, 0};
    QZPObjectAccelerometer::shared()->didAccelerate(&reading);
    EXPECT_FLOAT_EQ(character.anchor.x, size.width * 0.75f);
    EXPECT_FLOAT_EQ(character.anchor.y, size.height * 0.25f);
}

TEST_F(TouchAndTiltControlsTest, EveryUiScreenSwitchesTheTiltOff)
{
    auto* model = create<QZModelObjectAccelerometer>("QZModelObjectAccelerometer");
    QZPObjectAccelerometer::shared()->setModel(model);
    ASSERT_EQ(QZPObjectAccelerometer::shared()->model(), model);
    // The RefPtr keeps the screen alive until the test ends. Merely creating it must already have
    // cleared the tilt's model.
    engine::RefPtr<QZPScreenUi> ui(QZPScreenUi::create());
    ASSERT_TRUE(ui);
    EXPECT_EQ(QZPObjectAccelerometer::shared()->model(), nullptr);
}
