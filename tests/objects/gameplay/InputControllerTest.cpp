/*
 * Drives QZPInputController, the hub that turns key, gamepad, on-screen and motor-button events
 * into actions. Fakes for characters, spawners, screens, bound buttons and subscribers record each
 * call as a string or a count. An action begins and ends through actionBegin and actionEnd, which
 * can name a sender and a source. The hub tracks each holder of an action, so the action begins
 * once and ends with the last release, and it passes begins and ends to characters, to subscribers
 * filtered by model id, to registered spawners and to Box2D revolute motors. Static state (the
 * running-screen source, the bound-button registry, the shared hub) is cleared in each TearDown,
 * and the last suite checks how the shared hub registers with the director's keypad dispatcher.
 */
#include "engine/base/CCPoolManager.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCNode.h"
#include "objects/gameplay/QZPCharacterHandle.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/gameplay/QZPInputTargets.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeFloat.h"
#include "tests/services/support/FakeProjectFacts.h"
#include "tests/objects/support/FakeCharacter.h"
#include "tests/support/LogCapture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

#include <ostream>
#include <string>
#include <vector>

using engine::CCObject;
using engine::CCPoint;

namespace {


// Counts each call of heard and keeps its senders in order. onHeard runs inside the call, so a
// test can act while the hub is still dispatching.
class Subscriber : public CCObject {
public:
    void heard(CCObject* sender)
    {
        ++count;
        senders.push_back(sender);
        if (onHeard) onHeard();
    }
    int count = 0;
    std::vector<CCObject*> senders;
    std::function<void()> onHeard;
};

// Keeps each setSpawning value in order, so one begin and one end of the action read as {true,
// false}.
class FakeSpawner : public QZPSpawnerHandle {
public:
    void setSpawning(bool s) override { states.push_back(s); }
    std::vector<bool> states;
};

// Records each call the hub makes on the running screen as text, with its key code or direction;
// direct is what hearsKeypadDirectly reports.
class FakeScreen : public QZPScreenHandle {
public:
    void keyBackClicked() override { calls.push_back("back"); }
    void onKeyDown(int code) override { calls.push_back("down " + std::to_string(code)); }
    void onKeyUp(int code) override { calls.push_back("up " + std::to_string(code)); }
    void pressHighlightedButton() override { calls.push_back("press highlighted"); }
    void highlightButton(int direction) override { calls.push_back("highlight " + std::to_string(direction)); }
    bool hearsKeypadDirectly() const override { return direct; }
    bool direct = false;
    std::vector<std::string> calls;
};

// A bound button that logs press, release (with activation) and let go (without it). onRelease
// runs after the release is logged, so a test can change the bindings in the middle of
// releaseBoundButtons.
class FakeBoundButton : public QZPBoundButton {
public:
    explicit FakeBoundButton(const QZPScreenHandle* s) : screen(s) {}
    void press() override { calls.push_back("press"); }
    void releaseAndActivate() override
    {
        calls.push_back("release");
        if (onRelease) onRelease();
    }
    void releaseWithoutActivating() override { calls.push_back("let go"); }
    const QZPScreenHandle* owningScreen() const override { return screen; }
    bool isOff() const override { return off; }
    const QZPScreenHandle* screen;
    bool off = false;
    std::vector<std::string> calls;
    std::function<void()> onRelease;
};

class InputControllerTest : public ::testing::Test {
protected:
    // A newly constructed hub becomes the shared one, as SharedHubTest shows. The running-screen
    // source points at this fixture's screen, so screen calls land in screen.calls.
    void SetUp() override
    {
        hub = new QZPInputController();
        QZPInputController::setRunningScreenSource([this] { return &screen; });
    }
    void TearDown() override
    {
        // Static state goes first: the screen source refers to this fixture's screen, and the
        // registry to buttons living on test stacks.
        QZPInputController::setRunningScreenSource({});
        QZPInputController::clearBoundButtons();
        // Purge when this hub is still the shared one; when a test replaced or purged the shared
        // hub, release the fixture's own reference instead.
        if (QZPInputController::sharedIfExists() == hub) QZPInputController::purge();
        else hub->release();
        QZPInputController::purgeAll();
        // Characters and subscribers are released only after the hub that was given them has been
        // purged or released.
        for (FakeCharacter* c : characters) c->release();
        for (Subscriber* s : subscribers) s->release();
        // The director and the pool go next, freeing autoreleased nodes and arrays. The model
        // store is destroyed last, so the controls, linkers and assets a test made are gone before
        // the next test.
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        QZModelController::destroySharedInstance();
    }
    // The fixture holds one reference to each character and releases it in TearDown; the hub gets
    // the pointer through addCharacter.
    FakeCharacter* addCharacter()
    {
        auto* c = new FakeCharacter();
        characters.push_back(c);
        hub->addCharacter(c);
        return c;
    }
    // A filter of 0 takes any sender, and a model id narrows the subscriber to matching senders,
    // as the filter cases below show.
    Subscriber* subscribe(int action, unsigned int filter = 0)
    {
        auto* s = new Subscriber();
        subscribers.push_back(s);
        hub->subscribe({action, s, qzp_input_selector(Subscriber::heard), filter});
        return s;
    }
    // A control node whose user object is a model.
    engine::CCNode* controlWithModel(QZModel*& model)
    {
        // The model comes from the shared store and the node is autoreleased; the node's user
        // object is what a subscriber's id filter is matched against.
        model = QZModelController::sharedInstance()->createModel("QZModelObjectButtonControl");
        engine::CCNode* node = engine::CCNode::create();
        node->setUserObject(model);
        return node;
    }

    QZPInputController* hub = nullptr;
    FakeScreen screen;
    std::vector<FakeCharacter*> characters;
    std::vector<Subscriber*> subscribers;
    FakeProjectFacts facts;
};

// One action's expected character calls on begin and on end, and whether the hub keeps it in
// heldActions while it is down.
struct RoutingCase {
    int action;
    std::vector<std::string> onBegin;
    std::vector<std::string> onEnd;
    bool held;
};

class ActionRoutingTest : public InputControllerTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(ActionRoutingTest, ActionReachesCharactersSubscribersAndSpawners)
{
    const RoutingCase& c = GetParam();
    FakeCharacter* live = addCharacter();
    FakeCharacter* dying = addCharacter();
    // A character in state 4 gets none of the calls; only the live one does.
    dying->state = 4;
    Subscriber* mine = subscribe(c.action);
    // A subscriber to another action (2 when the case is 1, else 1) must hear nothing.
    Subscriber* other = subscribe(c.action == 1 ? 2 : 1);
    FakeSpawner spawner;
    // Every action in the table switches a registered spawner on at its begin and off at its end.
    hub->registerObjectForAction(&spawner, c.action);

    hub->actionBegin(c.action);
    EXPECT_EQ(live->calls, c.onBegin);
    EXPECT_TRUE(dying->calls.empty());
    // Held actions are the moves 1 to 4 and the motors 9 and 10. Jump, the rotations and shoot
    // reach the character as calls instead, and 11 to 13 and 16 are neither held nor sent to it.
    EXPECT_EQ(hub->heldActions().size(), c.held ? 1u : 0u);
    live->calls.clear();
    hub->actionEnd(c.action);
    EXPECT_EQ(live->calls, c.onEnd);
    EXPECT_TRUE(hub->heldActions().empty());
    // The matching subscriber hears both the begin and the end, hence 2.
    EXPECT_EQ(mine->count, 2);
    EXPECT_EQ(other->count, 0);
    EXPECT_EQ(spawner.states, (std::vector<bool>{true, false}));
}

// Action numbers follow CharacterButtonsRaiseTheirActions: 1 up, 2 down, 3 right, 4 left, 5 jump,
// 6 and 7 rotate left and right, 8 shoot, 9 and 10 the motors.
INSTANTIATE_TEST_SUITE_P(
    Actions, ActionRoutingTest,
    ::testing::Values(RoutingCase{1, {}, {}, true}, RoutingCase{2, {}, {}, true}, RoutingCase{3, {}, {}, true},
                      RoutingCase{4, {}, {}, true}, RoutingCase{5, {"jump"}, {"releaseJump"}, false},
                      RoutingCase{6, {"pressRotateLeft"}, {"releaseRotateLeft"}, false},
                      RoutingCase{7, {"pressRotateRight"}, {"releaseRotateRight"}, false},
                      RoutingCase{8, {"shoot"}, {"stopShooting"}, false}, RoutingCase{9, {}, {}, true},
                      RoutingCase{10, {}, {}, true}, RoutingCase{11, {}, {}, false}, RoutingCase{12, {}, {}, false},
                      RoutingCase{13, {}, {}, false}, RoutingCase{16, {}, {}, false}));

TEST_F(InputControllerTest, DirectionsAddUpAndReleaseEndsTheMove)
{
    FakeCharacter* c = addCharacter();
    // Held moves add as unit steps: right plus up gives (1, 1), and left then cancels right's x to
    // give (0, 1).
    hub->actionBegin(kCharacterMoveRightButton);
    hub->actionBegin(kCharacterMoveUpButton);
    EXPECT_EQ(c->direction, CCPoint(1, 1)) << "not a unit vector";
    hub->actionBegin(kCharacterMoveLeftButton);
    EXPECT_EQ(c->direction, CCPoint(0, 1));
    hub->actionEnd(kCharacterMoveUpButton);
    hub->actionEnd(kCharacterMoveLeftButton);
    // Only right is still held, so the direction falls back to (1, 0).
    EXPECT_EQ(c->direction, CCPoint(1, 0));
    hub->actionEnd(kCharacterMoveRightButton);
    EXPECT_EQ(c->direction, CCPoint(0, 0));
    EXPECT_TRUE(hub->heldActions().empty());
}

// An action held on several devices at once (a key, a gamepad button, an
// on-screen button) begins with the first of them and ends when the last
// lets go, whatever the order; the gamepad stick adds to the held moves. A
// step checks the character's input direction and what it was told.
struct HoldStep {
    enum Device { Key, Pad, Button, Stick, Unnamed, Reset } device;
    bool down;   // Stick: unused
    int code;    // the action (Key, Button, Unnamed), the pad button, or the stick's x value
    // The character's input after the step: the held moves plus the stick's x.
    CCPoint input;
    std::vector<std::string> calls; // the character's calls and the spawner's switches
};

struct HoldCase {
    const char* what;
    std::vector<HoldStep> steps;
};

// Names each case by its text in gtest's output.
void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.what; }

class HoldTest : public InputControllerTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTest, AnActionEndsWhenItsLastHolderLetsGo)
{
    // Logs into the character's own call list, so one expected list checks both the character's
    // calls and the spawner's switches in their order.
    class LoggingSpawner : public QZPSpawnerHandle {
    public:
        explicit LoggingSpawner(std::vector<std::string>& l) : log(l) {}
        void setSpawning(bool s) override { log.push_back(s ? "spawn" : "no spawn"); }
        std::vector<std::string>& log;
    };
    FakeCharacter* c = addCharacter();
    LoggingSpawner spawner(c->calls);
    hub->registerObjectForAction(&spawner, kCharacterJumpButton);
    hub->registerObjectForAction(&spawner, kCharacterShootButton);
    int onScreen = 0; // an on-screen button, by its identity
    const HoldCase& hold = GetParam();
    for (std::size_t i = 0; i < hold.steps.size(); ++i) {
        const HoldStep& step = hold.steps[i];
        // Calls are cleared before each step, so a step's expected list covers only what that step
        // caused.
        c->calls.clear();
        switch (step.device) {
        case HoldStep::Key:
            // Every key step uses the same key source, so a second press of it is one holder, not
            // two.
            if (step.down) hub->actionBegin(step.code, nullptr, QZPInputSource::key(0x20));
            else hub->actionEnd(step.code, nullptr, QZPInputSource::key(0x20));
            break;
        case HoldStep::Pad:
            if (step.down) hub->gamepadButtonPressed(step.code);
            else hub->gamepadButtonReleased(step.code);
            break;
        case HoldStep::Button:
            if (step.down) hub->actionBegin(step.code, nullptr, QZPInputSource::control(&onScreen));
            else hub->actionEnd(step.code, nullptr, QZPInputSource::control(&onScreen));
            break;
        // Axis 1 is the stick's x; its value passes a dead zone and is scaled as GamepadAxisTest
        // shows, so 16384 becomes 0.5.
        case HoldStep::Stick: hub->gamepadAxisMoved(step.code, 1); break;
        case HoldStep::Unnamed:
            if (step.down) hub->actionBegin(step.code);
            else hub->actionEnd(step.code);
            break;
        // reset() drops the characters along with the held actions, so the character is added
        // again to keep reading its input.
        case HoldStep::Reset:
            hub->reset();
            hub->addCharacter(c);
            break;
        }
        EXPECT_EQ(c->input, step.input) << hold.what << ", step " << i;
        EXPECT_EQ(c->calls, step.calls) << hold.what << ", step " << i;
    }
}

constexpr int kRight = kCharacterMoveRightButton, kJump = kCharacterJumpButton, kShoot = kCharacterShootButton;
// The gamepad buttons that raise move right, jump and shoot, per GamepadButtonTest's table.
constexpr int kPadRight = 13, kPadJump = 0, kPadShoot = 1;
const CCPoint kStill(0, 0), kOn(1, 0);

// In the stick cases the input is the key's 1 plus the stick: 16384 adds 0.5 for 1.5, 8191 is
// inside the dead zone and leaves 1, and -16384 alone gives -0.5, or 0.5 with the key. After the
// reset the stick's 0.5 stays while the held right is dropped, the late key release changes
// nothing, and the pad's new right press adds 1 again for 1.5.
INSTANTIATE_TEST_SUITE_P(
    Devices, HoldTest,
    ::testing::Values(
        HoldCase{"key, then pad; the pad lets go first",
                 {{HoldStep::Key, true, kRight, kOn, {}},
                  {HoldStep::Pad, true, kPadRight, kOn, {}},
                  {HoldStep::Pad, false, kPadRight, kOn, {}},
                  {HoldStep::Key, false, kRight, kStill, {}}}},
        HoldCase{"key, then pad; the key lets go first",
                 {{HoldStep::Key, true, kRight, kOn, {}},
                  {HoldStep::Pad, true, kPadRight, kOn, {}},
                  {HoldStep::Key, false, kRight, kOn, {}},
                  {HoldStep::Pad, false, kPadRight, kStill, {}}}},
        HoldCase{"pad, then key; the pad lets go first",
                 {{HoldStep::Pad, true, kPadRight, kOn, {}},
                  {HoldStep::Key, true, kRight, kOn, {}},
                  {HoldStep::Pad, false, kPadRight, kOn, {}},
                  {HoldStep::Key, false, kRight, kStill, {}}}},
        HoldCase{"an on-screen button and a key",
                 {{HoldStep::Button, true, kRight, kOn, {}},
                  {HoldStep::Key, true, kRight, kOn, {}},
                  {HoldStep::Button, false, kRight, kOn, {}},
                  {HoldStep::Key, false, kRight, kStill, {}}}},
        HoldCase{"a second press of a held key, a release by a pad that holds nothing",
                 {{HoldStep::Key, true, kRight, kOn, {}},
                  {HoldStep::Key, true, kRight, kOn, {}},
                  {HoldStep::Pad, false, kPadRight, kOn, {}},
                  {HoldStep::Key, false, kRight, kStill, {}}}},
        HoldCase{"jump on the key and the pad: one jump, released with the last",
                 {{HoldStep::Key, true, kJump, kStill, {"jump", "spawn"}},
                  {HoldStep::Pad, true, kPadJump, kStill, {}},
                  {HoldStep::Key, false, kJump, kStill, {}},
                  {HoldStep::Pad, false, kPadJump, kStill, {"releaseJump", "no spawn"}}}},
        HoldCase{"shoot on the pad and an on-screen button",
                 {{HoldStep::Pad, true, kPadShoot, kStill, {"shoot", "spawn"}},
                  {HoldStep::Button, true, kShoot, kStill, {}},
                  {HoldStep::Pad, false, kPadShoot, kStill, {}},
                  {HoldStep::Button, false, kShoot, kStill, {"stopShooting", "no spawn"}}}},
        HoldCase{"the stick and a key: the stick lets go first",
                 {{HoldStep::Key, true, kRight, kOn, {}},
                  {HoldStep::Stick, false, 16384, CCPoint(1.5f, 0), {}},
                  {HoldStep::Stick, false, 8191, kOn, {}},
                  {HoldStep::Key, false, kRight, kStill, {}}}},
        HoldCase{"the stick and a key: the key lets go first",
                 {{HoldStep::Stick, false, -16384, CCPoint(-0.5f, 0), {}},
                  {HoldStep::Key, true, kRight, CCPoint(0.5f, 0), {}},
                  {HoldStep::Key, false, kRight, CCPoint(-0.5f, 0), {}},
                  {HoldStep::Stick, false, 0, kStill, {}}}},
        HoldCase{"an end naming no holder ends the action for all (the keypad codes)",
                 {{HoldStep::Key, true, kShoot, kStill, {"shoot", "spawn"}},
                  {HoldStep::Pad, true, kPadShoot, kStill, {}},
                  {HoldStep::Unnamed, false, kShoot, kStill, {"stopShooting", "no spawn"}},
                  {HoldStep::Pad, false, kPadShoot, kStill, {}},
                  {HoldStep::Key, false, kShoot, kStill, {}},
                  {HoldStep::Key, true, kShoot, kStill, {"shoot", "spawn"}}}},
        HoldCase{"a reset lets every holder go, the stick staying where it is: a late release changes nothing, a "
                 "new press begins",
                 {{HoldStep::Key, true, kRight, kOn, {}},
                  {HoldStep::Stick, false, 16384, CCPoint(1.5f, 0), {}},
                  {HoldStep::Reset, false, 0, CCPoint(0.5f, 0), {}},
                  {HoldStep::Key, false, kRight, CCPoint(0.5f, 0), {}},
                  {HoldStep::Pad, true, kPadRight, CCPoint(1.5f, 0), {}}}}));

// A character in state 4 still takes the stick: its input is only the stick's 0.5, without the
// held right's 1.
TEST_F(InputControllerTest, ADyingCharacterGetsTheStickWithoutTheHeldMoves)
{
    FakeCharacter* c = addCharacter();
    hub->actionBegin(kCharacterMoveRightButton, nullptr, QZPInputSource::key(0x20));
    c->state = 4;
    c->setMovementDirection(CCPoint(0, 0)); // what its death does
    hub->gamepadAxisMoved(16384, 1);
    EXPECT_EQ(c->input, CCPoint(0.5f, 0));
}

// A character added while a move is held is given the held direction at once.
TEST_F(InputControllerTest, CharacterAddedWhileLeftIsHeldStartsMoving)
{
    hub->actionBegin(kCharacterMoveLeftButton);
    EXPECT_EQ(addCharacter()->direction, CCPoint(-1, 0));
}

class MotorTest : public InputControllerTest {
protected:
    // Builds a static ground, a dynamic wheel and a revolute joint between them with its motor
    // enabled. The joint is then bound to a linker model whose Speed is 3.
    void SetUp() override
    {
        InputControllerTest::SetUp();
        b2BodyDef def;
        ground = world.CreateBody(&def);
        def.type = b2_dynamicBody;
        wheel = world.CreateBody(&def);
        b2RevoluteJointDef joint;
        joint.Initialize(ground, wheel, b2Vec2(0, 0));
        joint.enableMotor = true;
        motor = static_cast<b2RevoluteJoint*>(world.CreateJoint(&joint));
        linker = QZModelController::sharedInstance()->createModel("QZModelLinker");
        // The catalogue's linker (when another test installed it) has its own "Speed".
        auto* speed = linker->attributeNamed<QZPAttributeFloat>("Speed");
        if (!speed) speed = linker->addAttributeOf<QZPAttributeFloat>("Speed", kQZPAttributeFloat);
        speed->setValue(3.0f);
        // SetUp binds this joint once, so a test that adds it again holds two bindings of it.
        hub->addMotor(motor, linker);
    }

    b2World world{b2Vec2(0, -10)};
    b2Body* ground = nullptr;
    b2Body* wheel = nullptr;
    b2RevoluteJoint* motor = nullptr;
    QZModel* linker = nullptr;
};

TEST_F(MotorTest, OppositeButtonsCancel)
{
    // Clockwise runs the motor at minus the linker's Speed (-3), counter-clockwise at +3. Both
    // held cancel to 0, and releasing one leaves the other's speed.
    hub->actionBegin(kMotorSpinCWButton);
    EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), -3.0f);
    hub->actionBegin(kMotorSpinCCWButton);
    EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), 0.0f);
    hub->actionEnd(kMotorSpinCWButton);
    EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), 3.0f);
    hub->actionEnd(kMotorSpinCCWButton);
    EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), 0.0f);
}

TEST_F(MotorTest, AMotorHeldOnTwoDevicesTurnsOnceAndStopsWithTheLast)
{
    // A key and an on-screen press hold the same motor action. The speed stays -3 rather than
    // doubling, and it lasts after the key lets go, stopping only with the second release.
    hub->actionBegin(kMotorSpinCWButton, nullptr, QZPInputSource::key('X'));
    hub->motorCWPressed(nullptr);
    EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), -3.0f);
    hub->actionEnd(kMotorSpinCWButton, nullptr, QZPInputSource::key('X'));
    EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), -3.0f);
    hub->motorCWReleased(nullptr);
    EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), 0.0f);
}

TEST_F(MotorTest, BindingsGoBeforeTheirBody)
{
    class BodyObject : public CCObject, public QZPBodyHandle {
    public:
        explicit BodyObject(b2Body* b) : body(b) {}
        b2Body* physicsBody() const override { return body; }
        b2Body* body;
    };
    // The array retains the object, so the test's reference is released at once, and the
    // autoreleased array lets the pool free it in TearDown.
    engine::CCArray* removed = engine::CCArray::create();
    auto* object = new BodyObject(wheel);
    removed->addObject(object);
    object->release();
    // Drops the motors whose joint is on the body of any object in the array, before the body is
    // destroyed; destroying a Box2D body also destroys its joints.
    hub->removeMotorsOfObjects(removed);
    EXPECT_EQ(hub->motorCount(), 0u);
    world.DestroyBody(wheel);
    hub->actionBegin(kMotorSpinCWButton); // no freed joint is touched

    // A binding with a null joint can still be added, and clearMotors drops it.
    hub->addMotor(static_cast<b2RevoluteJoint*>(nullptr), linker);
    hub->clearMotors();
    EXPECT_EQ(hub->motorCount(), 0u);
}

TEST_F(MotorTest, RemovingABodyDropsOnlyItsMotors)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* other = world.CreateBody(&def);
    b2RevoluteJointDef joint;
    joint.Initialize(ground, other, b2Vec2(1, 0));
    auto* second = static_cast<b2RevoluteJoint*>(world.CreateJoint(&joint));
    // With SetUp's binding, the hub now holds the wheel's joint twice and the second joint once.
    // Removing the wheel's body leaves a count of 1, so both wheel bindings go.
    hub->addMotor(second, linker);
    hub->addMotor(motor, linker);
    hub->removeMotorsOfBody(wheel);
    EXPECT_EQ(hub->motorCount(), 1u);
    // Only the second joint is left to drive, and counter-clockwise sets it to +3.
    hub->actionBegin(kMotorSpinCCWButton);
    EXPECT_FLOAT_EQ(second->GetMotorSpeed(), 3.0f);
}

// The other ways into a held action beside the keys: the gamepad's buttons
// and the on-screen buttons (two of them on one action, as a HUD may have),
// with the components and spawners that hear the action and the motors it
// drives. However many of them hold it, the action begins once, is as strong
// as with one holder, and ends once, with the last release.
using ButtonCallback = void (QZPInputController::*)(CCObject*);

// The ways one action can be held: its gamepad button, and the pair of hub callbacks an on-screen
// button calls on press and release.
struct ActionRoutes {
    const char* name;
    int action;
    int padButton; // -1: none
    ButtonCallback pressed, released;
};

const ActionRoutes kMoveRightRoutes{"move right", kCharacterMoveRightButton, 13,
                                    &QZPInputController::moveRightPressed, &QZPInputController::moveRightReleased};
const ActionRoutes kJumpRoutes{"jump", kCharacterJumpButton, 0, &QZPInputController::jumpPressed,
                               &QZPInputController::jumpReleased};
const ActionRoutes kShootRoutes{"shoot", kCharacterShootButton, 1, &QZPInputController::shootPressed,
                                &QZPInputController::shootReleased};
// The motor action has no gamepad button, so its cases below use on-screen buttons only.
const ActionRoutes kMotorRoutes{"motor clockwise", kMotorSpinCWButton, -1, &QZPInputController::motorCWPressed,
                                &QZPInputController::motorCWReleased};

struct RouteStep {
    enum By { Pad, ButtonA, ButtonB } by;
    bool down;
    int begins, ends; // the begins and ends of the action so far
    float strength;   // the character's push (moves), the motor's speed (motors), spawning 1 or 0 (others)
};

struct RouteCase {
    const ActionRoutes* routes;
    const char* what;
    std::vector<RouteStep> steps;
};

void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.routes->name << ": " << c.what; }

// Built on MotorTest, so the motor action has a joint to drive at speed -3.
class HeldActionRoutesTest : public MotorTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(HeldActionRoutesTest, AnActionHeldManyTimesBeginsOnceIsAsStrongAsOnceAndEndsWithTheLastRelease)
{
    const RouteCase& c = GetParam();
    const ActionRoutes& r = *c.routes;
    FakeCharacter* character = addCharacter();
    // A subscriber hears the begins and the ends of the action (by its one
    // id); a spawner is switched on at a begin and off at an end.
    Subscriber* subscriber = subscribe(r.action);
    FakeSpawner spawner;
    hub->registerObjectForAction(&spawner, r.action);
    CCObject buttonA, buttonB; // the on-screen buttons, by identity
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const RouteStep& step = c.steps[i];
        if (step.by == RouteStep::Pad) {
            if (step.down) hub->gamepadButtonPressed(r.padButton);
            else hub->gamepadButtonReleased(r.padButton);
        } else {
            const ButtonCallback call = step.down ? r.pressed : r.released;
            // Calls the route's press or release member on the hub, with button A or B as the
            // sender.
            std::invoke(call, hub, step.by == RouteStep::ButtonA ? &buttonA : &buttonB);
        }
        // Begins and ends are counted from the spawner's switches: true for a begin, false for an
        // end.
        const auto begins = std::count(spawner.states.begin(), spawner.states.end(), true);
        const auto ends = std::count(spawner.states.begin(), spawner.states.end(), false);
        // Strength is the spawner's last switch (1 on, 0 off), except for the right move, where it
        // is the character's x push, and for the motor, where it is the joint's speed.
        float strength = !spawner.states.empty() && spawner.states.back() ? 1.0f : 0.0f;
        if (r.action == kCharacterMoveRightButton) strength = character->direction.x;
        if (r.action == kMotorSpinCWButton) strength = motor->GetMotorSpeed();
        EXPECT_EQ(begins, step.begins) << "step " << i;
        EXPECT_EQ(ends, step.ends) << "step " << i;
        // The subscriber hears each begin and each end once, so its count is their sum; extra
        // holders add nothing.
        EXPECT_EQ(subscriber->count, step.begins + step.ends) << "step " << i;
        EXPECT_FLOAT_EQ(strength, step.strength) << "step " << i;
    }
    EXPECT_TRUE(hub->heldActions().empty());
    // The spawner lives in this stack frame, so it is unregistered before the hub outlives it.
    hub->unregisterObject(&spawner);
}

constexpr RouteStep::By kByPad = RouteStep::Pad, kByA = RouteStep::ButtonA, kByB = RouteStep::ButtonB;

INSTANTIATE_TEST_SUITE_P(
    Routes, HeldActionRoutesTest,
    ::testing::Values(
        RouteCase{&kMoveRightRoutes, "the pad, then a button; the pad lets go first",
                  {{kByPad, true, 1, 0, 1}, {kByA, true, 1, 0, 1}, {kByPad, false, 1, 0, 1}, {kByA, false, 1, 1, 0}}},
        RouteCase{&kMoveRightRoutes, "two buttons of the move",
                  {{kByA, true, 1, 0, 1}, {kByB, true, 1, 0, 1}, {kByA, false, 1, 0, 1}, {kByB, false, 1, 1, 0}}},
        RouteCase{&kJumpRoutes, "the pad and a button",
                  {{kByA, true, 1, 0, 1}, {kByPad, true, 1, 0, 1}, {kByA, false, 1, 0, 1}, {kByPad, false, 1, 1, 0}}},
        RouteCase{&kShootRoutes, "two buttons and the pad",
                  {{kByPad, true, 1, 0, 1},
                   {kByA, true, 1, 0, 1},
                   {kByB, true, 1, 0, 1},
                   {kByPad, false, 1, 0, 1},
                   {kByB, false, 1, 0, 1},
                   {kByA, false, 1, 1, 0}}},
        RouteCase{&kMotorRoutes, "two buttons of the motor",
                  {{kByA, true, 1, 0, -3}, {kByB, true, 1, 0, -3}, {kByB, false, 1, 0, -3}, {kByA, false, 1, 1, 0}}}));

struct FilterCase {
    const char* name;
    bool filtered;      // subscriber wants only the control's model
    int sender;         // 0 none, 1 the control, 2 another control, 3 a node without model
    bool called;
};

class SubscriberFilterTest : public InputControllerTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(SubscriberFilterTest, FilterDecides)
{
    const FilterCase& c = GetParam();
    QZModel* model = nullptr;
    QZModel* otherModel = nullptr;
    engine::CCNode* control = controlWithModel(model);
    engine::CCNode* otherControl = controlWithModel(otherModel);
    engine::CCNode* bare = engine::CCNode::create();
    // A filtered subscriber takes the control's model id. The sender index picks none, that
    // control, a second control with another model, or a node with no model.
    Subscriber* s = subscribe(kInputControllerActionButton, c.filtered ? model->id() : 0);
    CCObject* senders[] = {nullptr, control, otherControl, bare};
    // A filtered subscriber is called with no sender or with a sender carrying its model, and not
    // for another model or a bare node; an unfiltered one is called for any sender.
    hub->actionBegin(kInputControllerActionButton, senders[c.sender]);
    EXPECT_EQ(s->count, c.called ? 1 : 0) << c.name;
    if (c.called) {
        // The sender reaches the subscriber as given.
        EXPECT_EQ(s->senders.front(), senders[c.sender]);
    }
}

INSTANTIATE_TEST_SUITE_P(Filters, SubscriberFilterTest,
                         ::testing::Values(FilterCase{"unfiltered, control", false, 1, true},
                                           FilterCase{"unfiltered, bare node", false, 3, true},
                                           FilterCase{"filtered, its control", true, 1, true},
                                           FilterCase{"filtered, another control", true, 2, false},
                                           FilterCase{"filtered, no model", true, 3, false},
                                           FilterCase{"filtered, no sender", true, 0, true}));

TEST_F(InputControllerTest, FireSubscribersComparesTheGivenId)
{
    Subscriber* any = subscribe(kInputSwipeLeft, 0);
    Subscriber* seven = subscribe(kInputSwipeLeft, 7);
    Subscriber* eight = subscribe(kInputSwipeLeft, 8);
    FakeCharacter* c = addCharacter();
    // Id 0 reaches all three subscribers, and id 7 only the unfiltered one and the 7 one. After
    // both calls the counts are: any 2, seven 2, eight 1.
    hub->fireSubscribers(nullptr, kInputSwipeLeft, 0);
    EXPECT_EQ(any->count + seven->count + eight->count, 3);
    hub->fireSubscribers(nullptr, kInputSwipeLeft, 7);
    EXPECT_EQ(any->count, 2);
    EXPECT_EQ(seven->count, 2);
    EXPECT_EQ(eight->count, 1);
    // fireSubscribers reaches subscribers only; the character gets no jump call.
    hub->fireSubscribers(nullptr, kCharacterJumpButton, 0);
    EXPECT_TRUE(c->calls.empty()); // subscribers only
}

TEST_F(InputControllerTest, UnsubscribeRemovesEveryRecordOfTheTarget)
{
    testing_support::LogCapture log;
    Subscriber* s = subscribe(kCharacterJumpButton);
    // s now holds three records, two for jump and one for swipe up; unsubscribeTarget removes each
    // and logs one line per record.
    hub->subscribe({kCharacterJumpButton, s, qzp_input_selector(Subscriber::heard), 0});
    hub->subscribe({kInputSwipeUp, s, qzp_input_selector(Subscriber::heard), 0});
    Subscriber* stays = subscribe(kCharacterJumpButton);
    hub->unsubscribeTarget(s);
    EXPECT_EQ(log.count("action unsubscribed"), 3);
    // The other jump subscriber's record is kept.
    EXPECT_EQ(hub->subscriptionCount(kCharacterJumpButton), 1u);
    hub->actionBegin(kCharacterJumpButton);
    hub->actionBegin(kInputSwipeUp);
    EXPECT_EQ(s->count, 0);
    EXPECT_EQ(stays->count, 1);
}

TEST_F(InputControllerTest, SubscriberRemovedDuringDispatchIsNotCalled)
{
    Subscriber* first = subscribe(kCharacterJumpButton);
    auto* second = new Subscriber(); // freed by the first, as a destroyed object would be
    hub->subscribe({kCharacterJumpButton, second, qzp_input_selector(Subscriber::heard), 0});
    Subscriber* third = subscribe(kCharacterJumpButton);
    // While the hub dispatches the jump, the first subscriber removes and frees the second and
    // adds a new one. The hub then skips the removed one, still calls the third, and does not call
    // the one added during this dispatch.
    first->onHeard = [&] {
        hub->unsubscribeTarget(second);
        second->release();
        subscribe(kCharacterJumpButton); // a new subscriber hears the next action
    };
    hub->actionBegin(kCharacterJumpButton);
    EXPECT_EQ(third->count, 1);
    EXPECT_EQ(subscribers.back()->count, 0);
}

TEST_F(InputControllerTest, UnregisterObjectRemovesEveryRegistration)
{
    FakeSpawner spawner, other;
    hub->registerObjectForAction(&spawner, kCharacterJumpButton);
    // The same pair is registered twice, and again for a second action; unregisterObject removes
    // all three, while the other spawner still switches on once.
    hub->registerObjectForAction(&spawner, kCharacterJumpButton);
    hub->registerObjectForAction(&spawner, kCharacterShootButton);
    hub->registerObjectForAction(&other, kCharacterJumpButton);
    hub->unregisterObject(&spawner);
    hub->actionBegin(kCharacterJumpButton);
    hub->actionBegin(kCharacterShootButton);
    EXPECT_TRUE(spawner.states.empty());
    EXPECT_EQ(other.states, std::vector<bool>{true});
}

struct GamepadCase {
    int button;
    int action; // 0: none
};

class GamepadButtonTest : public InputControllerTest, public ::testing::WithParamInterface<GamepadCase> {};

TEST_P(GamepadButtonTest, ButtonRaisesItsAction)
{
    testing_support::LogCapture log;
    const GamepadCase& c = GetParam();
    // Index 0 is unused, so subs[action] lines up with actions 1 to 16.
    Subscriber* subs[17] = {};
    for (int action = 1; action <= 16; ++action) subs[action] = subscribe(action);
    hub->gamepadButtonPressed(c.button);
    hub->gamepadButtonReleased(c.button);
    // Only the mapped action's subscriber hears the press and the release (2); buttons 2, 11 and
    // 16 raise nothing but are still logged.
    for (int action = 1; action <= 16; ++action)
        EXPECT_EQ(subs[action]->count, action == c.action ? 2 : 0) << "button " << c.button << " action " << action;
    EXPECT_TRUE(log.contains("Gamepad press button: " + std::to_string(c.button)));
    EXPECT_TRUE(log.contains("Gamepad release button: " + std::to_string(c.button)));
}

// Button to action: 0 jump, 1 shoot, 12 up, 13 right, 14 down, 15 left.
INSTANTIATE_TEST_SUITE_P(Buttons, GamepadButtonTest,
                         ::testing::Values(GamepadCase{0, 5}, GamepadCase{1, 8}, GamepadCase{12, 1},
                                           GamepadCase{13, 3}, GamepadCase{14, 2}, GamepadCase{15, 4},
                                           GamepadCase{2, 0}, GamepadCase{11, 0}, GamepadCase{16, 0}));

struct AxisCase {
    int value;
    int axis;
    CCPoint analog;
};

class GamepadAxisTest : public InputControllerTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(GamepadAxisTest, DeadZoneAndAxes)
{
    FakeCharacter* c = addCharacter();
    c->state = 4; // axes reach every character
    // Starts at (9, 9), so an axis that doesn't touch a coordinate leaves its 9.
    c->analog = CCPoint(9, 9);
    hub->gamepadAxisMoved(GetParam().value, GetParam().axis);
    EXPECT_EQ(c->analog, GetParam().analog);
}

// Axis 1 sets x to value / 32768 once the magnitude reaches 8192, so 8191 gives 0 and 8192 gives
// 0.25. Axis 0 sets y with the sign flipped, so -32768 gives 1, while 100 falls inside the dead
// zone. Axis 2 changes nothing.
INSTANTIATE_TEST_SUITE_P(Axes, GamepadAxisTest,
                         ::testing::Values(AxisCase{8191, 1, {0, 9}}, AxisCase{8192, 1, {0.25f, 9}},
                                           AxisCase{-8192, 1, {-0.25f, 9}}, AxisCase{32767, 1, {32767 / 32768.f, 9}},
                                           AxisCase{-32768, 0, {9, 1}}, AxisCase{100, 0, {9, 0}},
                                           AxisCase{32767, 2, {9, 9}}));

TEST_F(InputControllerTest, LiveCharactersAndAverages)
{
    EXPECT_TRUE(hub->hasLiveCharacter()); // none yet
    FakeCharacter* a = addCharacter();
    FakeCharacter* b = addCharacter();
    // b is fixed, so its anchor (30, 20) counts as its position, and the average of (10, 0) and
    // (30, 20) is (20, 10).
    a->position = CCPoint(10, 0);
    b->fixed = true;
    b->anchor = CCPoint(30, 20);
    a->zOrder = 5;
    // The z order read is the first character's.
    EXPECT_EQ(hub->firstCharacterZOrder(), 5);
    EXPECT_EQ(hub->averagePosition(), CCPoint(20, 10));
    a->state = 4;
    b->state = 4;
    // With every character in state 4 there is no live one.
    EXPECT_FALSE(hub->hasLiveCharacter());
    EXPECT_EQ(hub->averagePosition(), CCPoint(20, 10)); // the frame before
    // reset() drops the characters, so the hub is back to its empty answers: live, (0, 0), z order
    // 0, no health component.
    hub->reset();
    EXPECT_TRUE(hub->hasLiveCharacter());
    EXPECT_EQ(hub->averagePosition(), CCPoint(0, 0));
    EXPECT_EQ(hub->firstCharacterZOrder(), 0);
    EXPECT_EQ(hub->healthComponent(), nullptr);
}

TEST_F(InputControllerTest, BoundingRectJoinsTheBoxesInPixels)
{
    // With no characters the rect has no width.
    EXPECT_EQ(hub->boundingRect().size.width, 0);
    FakeCharacter* a = addCharacter();
    FakeCharacter* b = addCharacter();
    a->aabbLower = CCPoint(0, 1);
    a->aabbUpper = CCPoint(2, 3);
    b->aabbLower = CCPoint(-1, 2);
    b->aabbUpper = CCPoint(1, 5);
    // The boxes join to (-1, 1) through (2, 5) in physics units. At 20 pixels per unit that gives
    // origin (-20, 20) and a size of 60 by 80.
    const engine::CCRect rect = hub->boundingRect();
    EXPECT_EQ(rect.origin, CCPoint(-20, 20));
    EXPECT_FLOAT_EQ(rect.size.width, 60);
    EXPECT_FLOAT_EQ(rect.size.height, 80);
}

TEST_F(InputControllerTest, MovingAndKillingCharacters)
{
    FakeCharacter* free = addCharacter();
    FakeCharacter* fixed = addCharacter();
    fixed->fixed = true;
    FakeCharacter* dying = addCharacter();
    dying->state = 4;
    free->position = CCPoint(1, 1);
    // Moving offsets a free character's position and a fixed one's anchor, and skips the character
    // in state 4.
    hub->moveCharactersBy(2, 3);
    EXPECT_EQ(free->position, CCPoint(3, 4));
    EXPECT_EQ(fixed->anchor, CCPoint(2, 3));
    EXPECT_EQ(dying->position, CCPoint(0, 0));
    // Setting the position and driving reach the state-4 character too, and setting the position
    // ends its calls with an update.
    hub->setCharactersPosition(CCPoint(7, 8));
    EXPECT_EQ(dying->position, CCPoint(7, 8));
    EXPECT_EQ(dying->calls.back(), "update");
    hub->driveCharacters(0.5f, -1);
    EXPECT_EQ(dying->driven, CCPoint(0.5f, -1));
    // Killing puts each character in state 4. The free one's call list, never cleared here, holds
    // the earlier update followed by vulnerable and state 4.
    hub->killCharacters();
    EXPECT_EQ(free->state, 4);
    EXPECT_EQ(free->calls, (std::vector<std::string>{"update", "vulnerable", "state 4"}));
}

TEST_F(InputControllerTest, HealthComponentOfTheFirstCharacter)
{
    QZModelController* store = QZModelController::sharedInstance();
    auto* asset = dynamic_cast<QZModelCompound*>(store->createModel("QZModelAssetCharacter"));
    ASSERT_NE(asset, nullptr);
    QZModel* move = store->createModel("QZModelComponentMove");
    QZModel* health = store->createModel("QZModelComponentHealth");
    asset->addChild(move);
    asset->addChild(health);
    // The hub finds the health component among the children of the first character's asset,
    // passing over the move component.
    addCharacter()->asset = asset;
    EXPECT_EQ(hub->healthComponent(), health);
}

TEST_F(InputControllerTest, AverageSpawnPositionOfTheStartSections)
{
    // With no spawn points the average is (0, 0); the two spawns given to the facts average to
    // (10, 20).
    EXPECT_EQ(QZPInputController::averageSpawnPosition(), CCPoint(0, 0));
    facts.spawns = {CCPoint(0, 10), CCPoint(20, 30)};
    EXPECT_EQ(QZPInputController::averageSpawnPosition(), CCPoint(10, 20));
}

struct KeypadCase {
    int code;
    std::vector<std::string> screenCalls;
};

class KeypadTest : public InputControllerTest, public ::testing::WithParamInterface<KeypadCase> {};

TEST_P(KeypadTest, KeyUpReachesTheRunningScreen)
{
    // Every key up is first forwarded to the screen as up. Codes 4 and 97 then go back, 19 to 22
    // highlight directions 12 to 15, and 23, 96, 99 and 100 press the highlighted button; any
    // other code does nothing more.
    hub->onKeyUp(GetParam().code);
    EXPECT_EQ(screen.calls, GetParam().screenCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, KeypadTest,
    ::testing::Values(KeypadCase{4, {"up 4", "back"}}, KeypadCase{97, {"up 97", "back"}},
                      KeypadCase{19, {"up 19", "highlight 12"}}, KeypadCase{20, {"up 20", "highlight 13"}},
                      KeypadCase{21, {"up 21", "highlight 14"}}, KeypadCase{22, {"up 22", "highlight 15"}},
                      KeypadCase{23, {"up 23", "press highlighted"}}, KeypadCase{96, {"up 96", "press highlighted"}},
                      KeypadCase{99, {"up 99", "press highlighted"}}, KeypadCase{100, {"up 100", "press highlighted"}},
                      KeypadCase{50, {"up 50"}}));

TEST_F(InputControllerTest, KeyPressedRaisesActions)
{
    // expected[code] is the action each key code raises, with index 0 unused; each subscriber is
    // removed before the next code, so only one listens at a time.
    const int expected[] = {0, 4, 3, 1, 2, 8, 5, 9, 10, 6, 7};
    for (int code = 1; code <= 10; ++code) {
        Subscriber* s = subscribe(expected[code]);
        hub->keyPressed(code);
        EXPECT_EQ(s->count, 1) << code;
        hub->unsubscribeTarget(s);
    }
}

TEST_F(InputControllerTest, ScreenThatHearsTheKeypadItselfIsNotToldTwice)
{
    // With direct set, the screen gets no forwarded back, key down or key up, and no back from
    // code 4; only the highlight from code 21 still comes.
    screen.direct = true;
    hub->keyBackClicked();
    hub->onKeyDown(19);
    hub->onKeyUp(4);
    hub->onKeyUp(21);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"highlight 14"});
}

TEST_F(InputControllerTest, BoundButtonsOfTheGivenScreenOnly)
{
    FakeScreen otherScreen;
    FakeBoundButton mine(&screen), theirs(&otherScreen), twice(&screen);
    // The bound-button registry is static, and twice is bound to two keys.
    QZPInputController::bindKey('A', &mine);
    QZPInputController::bindKey('A', &theirs);
    QZPInputController::bindKey('A', &twice);
    QZPInputController::bindKey('B', &twice);
    // Pressing A for screen presses only that screen's buttons and leaves theirs, bound to another
    // screen, untouched; the release reaches what the press pressed.
    EXPECT_TRUE(QZPInputController::pressBoundButtons('A', &screen));
    EXPECT_TRUE(QZPInputController::releaseBoundButtons('A'));
    EXPECT_EQ(mine.calls, (std::vector<std::string>{"press", "release"}));
    EXPECT_TRUE(theirs.calls.empty());
    // A key with no bindings takes nothing and returns false.
    EXPECT_FALSE(QZPInputController::pressBoundButtons('C', &screen));
    // Unbinding a button from a key it isn't bound to (C) does nothing. unbindButton removes twice
    // from both its keys, leaving A with only another screen's button.
    QZPInputController::unbindKey('A', &mine);
    QZPInputController::unbindKey('C', &mine);
    QZPInputController::unbindButton(&twice);
    EXPECT_FALSE(QZPInputController::pressBoundButtons('A', &screen));
    EXPECT_FALSE(QZPInputController::pressBoundButtons('B', &screen));
}

// A key's release reaches only the buttons that its press pressed: not a
// button of a screen opened in between (bound to the same key), not one that
// went away, and a key whose press pressed nothing releases nothing.
TEST_F(InputControllerTest, AKeysReleaseReachesOnlyTheButtonsItsPressPressed)
{
    FakeScreen next;
    FakeBoundButton pressed(&screen), goes(&screen), later(&next);
    QZPInputController::bindKey('A', &pressed);
    QZPInputController::bindKey('A', &goes);
    EXPECT_TRUE(QZPInputController::pressBoundButtons('A', &screen));
    // The first release opens the next screen: its own button of the key
    // comes, and the other pressed button goes.
    pressed.onRelease = [&] {
        QZPInputController::unbindButton(&goes);
        QZPInputController::bindKey('A', &later);
    };
    // The release goes to the buttons the press recorded. pressed is released; goes was unbound
    // first, so it gets no release; later was bound after the press and isn't touched.
    EXPECT_TRUE(QZPInputController::releaseBoundButtons('A'));
    EXPECT_EQ(pressed.calls, (std::vector<std::string>{"press", "release"}));
    EXPECT_EQ(goes.calls, (std::vector<std::string>{"press"}));
    EXPECT_TRUE(later.calls.empty());
    EXPECT_FALSE(QZPInputController::releaseBoundButtons('A')) << "the press was released already";
    EXPECT_FALSE(QZPInputController::releaseBoundButtons('B')) << "never pressed";
    EXPECT_TRUE(later.calls.empty());
}

TEST_F(InputControllerTest, ACancelledKeyLetsItsButtonsGoWithoutTheirAction)
{
    FakeBoundButton button(&screen);
    QZPInputController::bindKey('A', &button);
    // Cancelling a key that pressed nothing returns false.
    EXPECT_FALSE(QZPInputController::cancelBoundButtons('A'));
    EXPECT_TRUE(QZPInputController::pressBoundButtons('A', &screen));
    // Cancel lets the pressed button go without its action and clears the press, so the later
    // release has nothing to do.
    EXPECT_TRUE(QZPInputController::cancelBoundButtons('A'));
    EXPECT_FALSE(QZPInputController::releaseBoundButtons('A'));
    EXPECT_EQ(button.calls, (std::vector<std::string>{"press", "let go"}));
}

// A button that is off takes its key (no action and no back key come of it)
// but is neither pressed nor released by it; another button of the key is.
TEST_F(InputControllerTest, AButtonThatIsOffTakesItsKeyButIsNotPressed)
{
    FakeBoundButton off(&screen), on(&screen);
    off.off = true;
    QZPInputController::bindKey('A', &off);
    // The key is taken (true) even though its only button is off and gets no press.
    EXPECT_TRUE(QZPInputController::pressBoundButtons('A', &screen));
    EXPECT_FALSE(QZPInputController::releaseBoundButtons('A')) << "nothing was pressed";
    EXPECT_TRUE(off.calls.empty());
    QZPInputController::bindKey('A', &on);
    // With an on button also bound, only that one is pressed and released, and the off one stays
    // untouched.
    EXPECT_TRUE(QZPInputController::pressBoundButtons('A', &screen));
    EXPECT_TRUE(QZPInputController::releaseBoundButtons('A'));
    EXPECT_TRUE(off.calls.empty());
    EXPECT_EQ(on.calls, (std::vector<std::string>{"press", "release"}));
}

TEST_F(InputControllerTest, CharacterButtonsRaiseTheirActions)
{
    QZPInputController* h = hub;
    // Each pair of hub callbacks, given a null sender, raises its action on press and release (2
    // calls) and leaves nothing held.
    const std::vector<std::pair<int, std::function<void()>>> presses = {
        {5, [h] { h->jumpPressed(nullptr); h->jumpReleased(nullptr); }},
        {8, [h] { h->shootPressed(nullptr); h->shootReleased(nullptr); }},
        {6, [h] { h->rotateLeftPressed(nullptr); h->rotateLeftReleased(nullptr); }},
        {7, [h] { h->rotateRightPressed(nullptr); h->rotateRightReleased(nullptr); }},
        {3, [h] { h->moveRightPressed(nullptr); h->moveRightReleased(nullptr); }},
        {4, [h] { h->moveLeftPressed(nullptr); h->moveLeftReleased(nullptr); }},
        {1, [h] { h->moveUpPressed(nullptr); h->moveUpReleased(nullptr); }},
        {2, [h] { h->moveDownPressed(nullptr); h->moveDownReleased(nullptr); }},
        {9, [h] { h->motorCWPressed(nullptr); h->motorCWReleased(nullptr); }},
        {10, [h] { h->motorCCWPressed(nullptr); h->motorCCWReleased(nullptr); }}};
    for (const auto& press : presses) {
        Subscriber* s = subscribe(press.first);
        press.second();
        EXPECT_EQ(s->count, 2) << press.first;
        EXPECT_TRUE(hub->heldActions().empty());
        hub->unsubscribeTarget(s);
    }
}

// The shared hub and the keypad dispatcher.
class SharedHubTest : public ::testing::Test {
protected:
    // These tests use the shared hub, so every hub is purged before the director goes.
    void TearDown() override
    {
        QZPInputController::purgeAll();
        QZPInputController::setRunningScreenSource({});
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }
    static engine::CCKeypadDispatcher* keypad() { return engine::CCDirector::sharedDirector()->getKeypadDispatcher(); }
};

TEST_F(SharedHubTest, OneBackPressActsOnceAcrossGameFields)
{
    FakeScreen menu;
    QZPInputController::setRunningScreenSource([&menu] { return &menu; });
    // shared() creates the hub on first use and registers it with the keypad dispatcher; later
    // calls return the same one.
    QZPInputController* menuHub = QZPInputController::shared();
    EXPECT_EQ(QZPInputController::shared(), menuHub);
    EXPECT_TRUE(keypad()->isRegistered(menuHub));

    // A game field's own hub becomes the shared one, then goes with the field.
    auto* fieldHub = new QZPInputController();
    // Constructing a hub makes it the shared one without registering it with the keypad
    // dispatcher.
    EXPECT_EQ(QZPInputController::shared(), fieldHub);
    EXPECT_FALSE(keypad()->isRegistered(fieldHub));
    fieldHub->actionBegin(kCharacterMoveLeftButton);
    // Purging drops the field's hub together with its held left move, and no hub is shared
    // afterwards.
    QZPInputController::purge();
    EXPECT_EQ(QZPInputController::sharedIfExists(), nullptr);

    // Back in the menus: still one keypad hub, with no state of before.
    QZPInputController* again = QZPInputController::shared();
    // shared() hands back the menu hub, still registered and with nothing held, and one back press
    // reaches the menu screen once.
    EXPECT_EQ(again, menuHub);
    EXPECT_TRUE(again->heldActions().empty());
    keypad()->dispatchKeypadMSG(engine::kTypeBackClicked);
    EXPECT_EQ(menu.calls, std::vector<std::string>{"back"});
}

TEST_F(SharedHubTest, PurgedHubLeavesTheDispatcher)
{
    FakeScreen menu;
    QZPInputController::setRunningScreenSource([&menu] { return &menu; });
    QZPInputController* hub = QZPInputController::shared();
    hub->retain(); // look at it after the purge
    QZPInputController::purge();
    // purge unregisters the shared hub from the keypad dispatcher, so a back press afterwards
    // reaches no screen.
    EXPECT_FALSE(keypad()->isRegistered(hub));
    hub->release();
    keypad()->dispatchKeypadMSG(engine::kTypeBackClicked);
    EXPECT_TRUE(menu.calls.empty());
    // The next shared() makes a fresh hub and registers it, so back presses reach the screen
    // again.
    QZPInputController* fresh = QZPInputController::shared();
    keypad()->dispatchKeypadMSG(engine::kTypeBackClicked);
    EXPECT_EQ(menu.calls.size(), 1u);
    EXPECT_TRUE(keypad()->isRegistered(fresh));
}

} // namespace
