// The move component: how its velocity combines with the body's, when it
// starts and stops (controls, switch sides, collisions, the level start, the
// timeout, another move of the same owner, a running iso-jump, a dying
// owner), and the restore path that keeps the body's velocity.
#include "objects/components/QZComponentIsoJump.h"
#include "objects/components/QZComponentMove.h"
#include "objects/gameplay/QZPSwitchStates.h"
#include "tests/objects/components/ComponentFixture.h"
#include "tests/objects/support/CaseName.h"

using engine::CCPoint;
using engine::RefPtr;

namespace {

class MoveComponentTest : public ComponentFixture {
protected:
    // Adds a move component to the asset and sets its triggering event token.
    QZModelComponent* addMove(QZModelAssetObstacle* owner, const std::string& event)
    {
        QZModelComponent* move = addComponent(owner, "QZModelComponentMove");
        setEnum(move, "Event", event);
        return move;
    }
    // Sets only x and marks it as present; y is left as it is.
    static void setVelocityX(QZModel* move, float x)
    {
        auto* v = move->attributeNamed<QZPAttributePoint>("Linear Velocity");
        v->setValue(CCPoint(x, 0));
        v->setXEmpty(false);
    }
};

// One row of the operation table: the operation name, the model's velocity and spin, and the body
// velocity and spin expected after one update starting from (1, 3) and 0.5.
struct OperationCase {
    const char* name;
    const char* operation;
    CCPoint model;
    bool yEmpty;
    float angular; // NaN: empty
    b2Vec2 velocity;
    float angularVelocity;
};

class MoveOperationTable : public MoveComponentTest, public ::testing::WithParamInterface<OperationCase> {};

} // namespace

TEST_P(MoveOperationTable, CombinesTheModelsVelocityWithTheBodys)
{
    const OperationCase& c = GetParam();
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    QZModelComponent* move = addMove(obstacle, "kEventStart");
    setEnum(move, "Mathematical Operation", c.operation);
    auto* linear = move->attributeNamed<QZPAttributePoint>("Linear Velocity");
    linear->setValue(c.model);
    linear->setXEmpty(false);
    linear->setYEmpty(c.yEmpty);
    // Leaving the angular attribute empty keeps the body's spin of 0.5.
    if (!std::isnan(c.angular)) {
        setFloat(move, "Angular Velocity", c.angular);
        move->attributeNamed<QZPAttributeFloat>("Angular Velocity")->setEmpty(false);
    }
    RefPtr<TestAssetObject> object = place(obstacle);
    object->body()->SetLinearVelocity(b2Vec2(1, 3));
    object->body()->SetAngularVelocity(0.5f);

    object->update(1.0f / 60);
    ASSERT_TRUE(component<QZComponentMove>(*object)->isActive());
    EXPECT_FLOAT_EQ(velocity(*object).x, c.velocity.x);
    EXPECT_FLOAT_EQ(velocity(*object).y, c.velocity.y);
    EXPECT_FLOAT_EQ(object->body()->GetAngularVelocity(), c.angularVelocity);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, MoveOperationTable,
    ::testing::Values(OperationCase{"add", "kAdd", CCPoint(2, 0), true, NAN, b2Vec2(3, 3), 0.5f},
                      OperationCase{"multiply", "kMultiply", CCPoint(2, 0), true, NAN, b2Vec2(2, 3), 0.5f},
                      OperationCase{"replace", "kReplace", CCPoint(2, 0), true, NAN, b2Vec2(2, 3), 0.5f},
                      OperationCase{"unknown_replaces", "kDivide", CCPoint(2, 0), true, NAN, b2Vec2(2, 3), 0.5f},
                      OperationCase{"add_both_axes_and_spin", "kAdd", CCPoint(2, -1), false, 1, b2Vec2(3, 2), 1.5f},
                      OperationCase{"multiply_spin", "kMultiply", CCPoint(-1, 2), false, 4, b2Vec2(-1, 6), 2},
                      OperationCase{"replace_spin", "kReplace", CCPoint(0, 0), false, 0, b2Vec2(0, 0), 0}),
    CaseName());

TEST_F(MoveComponentTest, TimeoutRunsFourUpdatesOfAnEighthAndStopsAtTheFifth)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    QZModelComponent* model = addMove(obstacle, "kEventStart");
    setVelocityX(model, 2);
    setFloat(model, "Timeout", 0.5f);
    RefPtr<TestAssetObject> object = place(obstacle);
    auto* move = component<QZComponentMove>(*object);
    // The start event requests the move as soon as the object is placed.
    ASSERT_TRUE(move->isStartRequested());

    for (int update = 1; update <= 5; ++update) {
        // The velocity is cleared before each update, so an x of 2 shows that the move wrote it
        // during that update.
        object->body()->SetLinearVelocity(b2Vec2(0, 0));
        object->update(0.125f);
        const bool running = update <= 4;
        EXPECT_EQ(move->isActive(), running) << "update " << update;
        EXPECT_FLOAT_EQ(velocity(*object).x, running ? 2.0f : 0.0f) << "update " << update;
        // A 0.5 s timeout at 0.125 s per update reaches 0 on the fourth update, which only
        // requests the stop; the move actually stops on the fifth.
        EXPECT_EQ(move->isStopRequested(), update == 4) << "update " << update;
    }
    EXPECT_FLOAT_EQ(move->timeLeft(), 0.0f);
}

TEST_F(MoveComponentTest, TheCountdownRunsWithoutABody)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    setFloat(addMove(obstacle, "kEventStart"), "Timeout", 0.25f);
    RefPtr<TestAssetObject> object = place(obstacle, false);
    auto* move = component<QZComponentMove>(*object);
    // Without a body the 0.25 s countdown still runs: after two updates the stop is requested, and
    // the third stops the move.
    object->update(0.125f);
    object->update(0.125f);
    EXPECT_TRUE(move->isStopRequested());
    object->update(0.125f);
    EXPECT_FALSE(move->isActive());
}

TEST_F(MoveComponentTest, ASecondButtonStopsTheFirstAfterOneLastUpdate)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    setVelocityX(addMove(obstacle, "kButton-A-0"), 1);
    setVelocityX(addMove(obstacle, "kButton-B-0"), 5);
    RefPtr<TestAssetObject> object = place(obstacle);
    const std::vector<QZComponent*> moves = object->components();
    RefPtr<engine::CCNode> a = control("QZModelObjectButtonControl", "A");
    RefPtr<engine::CCNode> b = control("QZModelObjectButtonControl", "B");

    hub->actionBegin(kInputControllerActionButton, a.get());
    object->update(0.125f);
    EXPECT_TRUE(moves[0]->isActive());
    // While a move runs, the owner's interaction is disabled.
    EXPECT_FALSE(object->isInteractionEnabled());

    // Starting the second move stops the first at the next update, and only the second one's x
    // velocity of 5 is applied.
    hub->actionBegin(kInputControllerActionButton, b.get());
    object->update(0.125f);
    EXPECT_FALSE(moves[0]->isActive());
    EXPECT_TRUE(moves[1]->isActive());
    EXPECT_FLOAT_EQ(velocity(*object).x, 5);

    // Releasing the first stops only the first, which is already stopped.
    hub->actionEnd(kInputControllerActionButtonReleased, a.get());
    object->update(0.125f);
    EXPECT_TRUE(moves[1]->isActive());
    EXPECT_FALSE(object->isInteractionEnabled());
    // Interaction returns only once the last running move has stopped.
    hub->actionEnd(kInputControllerActionButtonReleased, b.get());
    object->update(0.125f);
    EXPECT_FALSE(moves[1]->isActive());
    EXPECT_TRUE(object->isInteractionEnabled());
}

TEST_F(MoveComponentTest, ActivateOnReleaseStartsOnTheReleaseWithoutStoppingOthers)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    setVelocityX(addMove(obstacle, "kButton-A-0"), 1);
    QZModelComponent* onRelease = addMove(obstacle, "kButton-B-0");
    setBool(onRelease, "Activate On Release", true);
    setFloat(onRelease, "Timeout", 0.25f);
    RefPtr<TestAssetObject> object = place(obstacle);
    const std::vector<QZComponent*> moves = object->components();
    RefPtr<engine::CCNode> a = control("QZModelObjectButtonControl", "A");
    RefPtr<engine::CCNode> b = control("QZModelObjectButtonControl", "B");

    hub->actionBegin(kInputControllerActionButton, a.get());
    // The release-triggered move ignores the press of its button, while the other move starts as
    // usual.
    hub->actionBegin(kInputControllerActionButton, b.get());
    object->update(0.125f);
    EXPECT_TRUE(moves[0]->isActive());
    EXPECT_FALSE(moves[1]->isActive());

    hub->actionEnd(kInputControllerActionButtonReleased, b.get());
    object->update(0.125f);
    EXPECT_TRUE(moves[0]->isActive());
    EXPECT_TRUE(moves[1]->isActive());
    // The 0.25 s timeout runs out within these two 0.125 s updates.
    object->update(0.125f);
    object->update(0.125f);
    EXPECT_FALSE(moves[1]->isActive());
}

TEST_F(MoveComponentTest, OnlyTheNamedControlOfAControlClassIsHeard)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    addMove(obstacle, "kButton-Go-0");
    addMove(obstacle, "kSwipe-Pad-2");
    RefPtr<TestAssetObject> object = place(obstacle);
    const std::vector<QZComponent*> moves = object->components();
    auto* button = static_cast<QZComponentMove*>(moves[0]);
    auto* swipe = static_cast<QZComponentMove*>(moves[1]);

    // None of these is heard: no control, a button with another name, and controls of other
    // classes with the right name.
    hub->actionBegin(kInputControllerActionButton, nullptr);
    hub->actionBegin(kInputControllerActionButton, control("QZModelObjectButtonControl", "Gone").get());
    hub->actionBegin(kInputControllerActionButton, control("QZModelObjectImage", "Go").get());
    hub->actionBegin(kInputControllerActionButton, control("QZModelObjectButton", "Go").get());
    EXPECT_FALSE(button->isStartRequested());
    // A switch named Go counts as a button control for the kButton token.
    hub->actionBegin(kInputControllerActionButton, control("QZModelObjectButtonSwitch", "Go").get());
    EXPECT_TRUE(button->isStartRequested());

    // Swipe index 2 is the swipe up (action 15), heard from the named swipe area.
    hub->actionBegin(kInputSwipeLeft, control("QZModelObjectSwipeControl", "Pad").get());
    EXPECT_FALSE(swipe->isStartRequested());
    hub->fireSubscribers(control("QZModelObjectSwipeControl", "Pad").get(), kInputSwipeUp, 0);
    EXPECT_TRUE(swipe->isStartRequested());
}

TEST_F(MoveComponentTest, TokensSubscribeByPrefixAndIndex)
{
    struct Case {
        const char* event;
        size_t on, off, swipeDown;
    };
    // Each row gives the expected subscriptions for button press, button release and swipe down.
    // Button and switch tokens subscribe to press and release; swipe index 3 subscribes to swipe
    // down; index 7, a bare prefix, kEventNone, and a prefix with extra letters subscribe to
    // nothing.
    for (const Case& c : {Case{"kButton-A-0", 1, 1, 0}, Case{"kSwitch-A-1", 1, 1, 0}, Case{"kSwipe-A-3", 0, 0, 1},
                          Case{"kSwipe-A-7", 0, 0, 0}, Case{"kSwipe", 0, 0, 0}, Case{"kEventNone", 0, 0, 0},
                          Case{"kButtonX-A-0", 0, 0, 0}}) {
        QZModelAssetObstacle* obstacle = asset(box(20, 20));
        addMove(obstacle, c.event);
        {
            RefPtr<TestAssetObject> object = place(obstacle, false);
            EXPECT_EQ(hub->subscriptionCount(kInputControllerActionButton), c.on) << c.event;
            EXPECT_EQ(hub->subscriptionCount(kInputControllerActionButtonReleased), c.off) << c.event;
            EXPECT_EQ(hub->subscriptionCount(kInputSwipeDown), c.swipeDown) << c.event;
        }
        // Draining the pool removes this case's object, so the next case's counts see only its own
        // object.
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }
}

TEST_F(MoveComponentTest, SwitchSideBStartsWhenTheSwitchTurnsOffAndStopsWhenItTurnsOn)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    setVelocityX(addMove(obstacle, "kSwitch-Lever-1"), 2);
    RefPtr<TestAssetObject> object = place(obstacle);
    auto* move = component<QZComponentMove>(*object);
    RefPtr<engine::CCNode> lever = control("QZModelObjectButtonSwitch", "Lever");

    // For switch side 1 the move starts when the switch turns off and stops when it turns on.
    hub->fireSubscribers(lever.get(), kInputControllerActionButtonReleased, 0); // off
    object->update(0.125f);
    EXPECT_TRUE(move->isActive());
    hub->fireSubscribers(lever.get(), kInputControllerActionButton, 0); // on
    object->update(0.125f);
    EXPECT_FALSE(move->isActive());
}

TEST_F(MoveComponentTest, AUnitTouchingACharacterStartsTheMoveOfTheAffectedAsset)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    QZModelComponent* model = addMove(obstacle, "kEventCollision");
    RefPtr<TestAssetObject> unit = place(obstacle, false);
    RefPtr<TestAssetObject> character = place(asset(box(10, 10)), false);
    character->setTypeFlags(kObjectTypeCharacter);
    auto* move = component<QZComponentMove>(*unit);

    // None, -1, another asset's id and an empty key all fail to name this asset, so a character
    // contact starts nothing.
    for (const std::string& key : {std::string("None"), std::string("-1"), std::to_string(obstacle->id() + 1), std::string()}) {
        setEnum(model, "Affected asset", key);
        unit->beginContact(character.get(), nullptr, true);
        EXPECT_FALSE(move->isStartRequested()) << key;
    }
    setEnum(model, "Affected asset", std::to_string(obstacle->id()));
    // The right asset, but the other party is not a character, so nothing is requested.
    RefPtr<TestAssetObject> other = place(asset(box(10, 10)), false); // a unit: not a character
    unit->beginContact(other.get(), nullptr, true);
    EXPECT_FALSE(move->isStartRequested());
    unit->beginContact(character.get(), nullptr, true);
    EXPECT_TRUE(move->isStartRequested());
}

TEST_F(MoveComponentTest, AStartWaitsWhileAnIsoJumpOfTheOwnerRuns)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    QZModelComponent* jump = addComponent(obstacle, "QZModelComponentIsoJump");
    setAnimation(jump, "Animation", animation());
    setFloat(jump, "Jump Duration", 0.25f);
    QZModelComponent* model = addMove(obstacle, "kEventStart");
    setVelocityX(model, 2);
    setFloat(model, "Timeout", 1);
    RefPtr<TestAssetObject> object = place(obstacle);
    auto* iso = component<QZComponentIsoJump>(*object);
    auto* move = component<QZComponentMove>(*object);
    iso->startJump();

    // The request is kept while the jump runs, but the move does not start and its timer does not
    // count down.
    object->update(0.125f);
    ASSERT_TRUE(iso->isActive());
    EXPECT_TRUE(move->isStartRequested());
    EXPECT_FALSE(move->isActive());
    EXPECT_FLOAT_EQ(move->timeLeft(), 0);
    object->update(0.125f);
    object->update(0.125f); // the jump's duration is over: it lands
    ASSERT_FALSE(iso->isJumping());
    // The first update after landing starts the move that was waiting.
    object->update(0.125f);
    EXPECT_TRUE(move->isActive());
    EXPECT_FLOAT_EQ(velocity(*object).x, 2);
}

TEST_F(MoveComponentTest, ADyingOwnerStopsTheMoveAndGetsItsInteractionBack)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    QZModelComponent* model = addMove(obstacle, "kButton-A-0");
    setAnimation(model, "Animation", animation());
    RefPtr<TestAssetObject> object = place(obstacle);
    auto* move = component<QZComponentMove>(*object);
    move->setActive(true);
    EXPECT_EQ(object->currentStateAnimation(), move->animation());
    EXPECT_FALSE(object->isInteractionEnabled());

    // Dying stops the move, gives interaction back and clears the state animation.
    object->setState(kObjectStateDying);
    EXPECT_FALSE(move->isActive());
    EXPECT_TRUE(object->isInteractionEnabled());
    EXPECT_EQ(object->currentStateAnimation(), nullptr);
    move->setActive(true); // nothing starts on a dying owner
    EXPECT_FALSE(move->isActive());
}

TEST_F(MoveComponentTest, ACopiedStateKeepsTheBodysVelocity)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    setVelocityX(addMove(obstacle, "kButton-A-0"), 9);
    RefPtr<TestAssetObject> original = place(obstacle);
    component<QZComponentMove>(*original)->setActive(true);
    RefPtr<TestAssetObject> copy = place(obstacle);
    // The copy's body velocity before the states are copied.
    copy->body()->SetLinearVelocity(b2Vec2(5, 6));

    copy->copyComponentStates(*original);
    auto* move = component<QZComponentMove>(*copy);
    ASSERT_TRUE(move->isActive());
    copy->body()->SetLinearVelocity(b2Vec2(0, 0));
    copy->update(1.0f / 60);
    // The update writes back 5, the x the copy's body had when the states were copied, not the
    // model's 9.
    EXPECT_FLOAT_EQ(velocity(*copy).x, 5);
}

TEST_F(MoveComponentTest, AForcedSwitchButtonTurnsEverySwitchOver)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    setBool(addMove(obstacle, "kButton-A-0"), "Forced Switch Button", true);
    RefPtr<TestAssetObject> object = place(obstacle, false);
    QZModel* on = store()->createModel("QZModelObjectButtonSwitch");
    QZModel* off = store()->createModel("QZModelObjectButtonSwitch");
    // A global map from switch models to their on states; the forced move flips every entry.
    gSwitchStates = {{on, true}, {off, false}};
    component<QZComponentMove>(*object)->setActive(true);
    EXPECT_FALSE(gSwitchStates.at(on));
    EXPECT_TRUE(gSwitchStates.at(off));
    // The global is cleared so that later tests start with no switch states.
    gSwitchStates.clear();
}
