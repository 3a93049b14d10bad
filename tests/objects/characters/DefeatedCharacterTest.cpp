// A defeated character in the kinds of games it may be in: the death fall's
// hop under any gravity, gravity that a power-up changes while it falls, a
// moving platform it lies on, what carried it while alive and nothing more,
// its own run and hover motors, a hop it was hit in, other characters that
// run on, and a hidden one.
#include "tests/objects/characters/DownedFixture.h"
#include "tests/objects/support/CaseName.h"

#include "model/framework/QZPAttributePoint.h"
#include "objects/components/QZComponentIsoJump.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <string>

using engine::CCPoint;

namespace {

using DefeatedCharacterTest = play_testing::DownedFixture;

// --- the death fall

struct GravityCase {
    const char* name;
    b2Vec2 gravity;
};

class DeathFallUnderGravity : public DefeatedCharacterTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(DeathFallUnderGravity, TheDefeatedCharacterHopsUpAndDropsThroughEverything)
{
    // Gravity is set before the model is made and placed, so the whole fall, from the hit on, runs
    // under the case's gravity.
    world->world().SetGravity(GetParam().gravity);
    QZModelObjectAssetCharacter* model = defeatable(CCPoint(0, 2000));
    setFloat(model->asset(), "Fall Attribute", 3);
    QZPObjectAssetCharacter* character = place(model);
    // The height is read before the hit, so the rise is measured from where the character was when
    // it went down.
    const float y = character->getPositionY();
    defeat(character);
    // Six frames at 20 pixels a frame ideally give about 120 pixels up, and gravity takes off well
    // under a pixel of that. The threshold of 60 only asks for half of it, yet no case that stays
    // put or drops can pass.
    frames(6);
    // The hop is 3 x 20 = 60 m/s up: 20 pixels a frame, which a gravity of
    // 10 m/s^2 changes by a twentieth of a pixel a frame.
    EXPECT_GT(character->getPositionY() - y, 60) << GetParam().name << ": no hop";
}

// Besides the usual downward pull, the rows include upward, sideways and zero gravity, so the hop
// cannot depend on gravity pointing down. CaseName() is the generator that names each case.
INSTANTIATE_TEST_SUITE_P(Table, DeathFallUnderGravity,
                         ::testing::Values(GravityCase{"gravity down", b2Vec2(0, -10)},
                                           GravityCase{"gravity up", b2Vec2(0, 10)},
                                           GravityCase{"gravity to the left", b2Vec2(-10, 0)},
                                           GravityCase{"no gravity", b2Vec2(0, 0)}),
                         CaseName());

// --- a runner in a game turned to any side

struct TurnedGameCase {
    const char* name;
    b2Vec2 gravity;
    float gameDirection; // degrees
    CCPoint floorSize;   // pixels, centred on the origin
    // Each row stands it 31 pixels from the floor's middle line. The floor is 20 thick and the
    // test expects it to settle at 30 from that line, so it starts 1 pixel above its resting
    // place.
    CCPoint standing;    // the character's place on it
};

class DefeatedInATurnedGame : public DefeatedCharacterTest, public ::testing::WithParamInterface<TurnedGameCase> {};

TEST_P(DefeatedInATurnedGame, ItLiesWhereItWasHitOnItsFloor)
{
    const TurnedGameCase& c = GetParam();
    world->world().SetGravity(c.gravity);
    // The direction is in degrees. Each row pairs it with a gravity at right angles to it, so the
    // character runs along the floor it is pressed against.
    settings()->setGameplayAngleDirection(c.gameDirection);
    // The minimum and the current game speed are both set to 3, so the running speed does not
    // change during the test.
    settings()->setGameSpeedMin(3);
    settings()->setCurrentGameSpeed(3);
    settings()->setMoveSpeed(10, 10);
    settings()->setFixedRotation(true);
    place(unitModel(CCPoint(0, 0), c.floorSize.x, c.floorSize.y));
    QZPObjectAssetCharacter* character = place(defeatable(c.standing));
    // Thirty frames, half a second, let it settle onto the floor and pick up its run before
    // anything is checked.
    frames(30);
    const CCPoint run = settings()->gameDirectionVector();
    const b2Vec2 v = character->body()->GetLinearVelocity();
    // The velocity is projected onto the game's direction, so the same check works for every row:
    // a positive speed above 5 means it runs the way the game runs.
    ASSERT_GT(v.x * run.x + v.y * run.y, 5) << c.name << ": not running along the game direction";
    // (-run.y, run.x) is the run direction turned a quarter turn. The dot product is the signed
    // distance from the floor's middle line, and fabs makes it 30 whichever side a row stands on;
    // the gravity-up row stands at y = -31, below its floor.
    const float across = engine::ccpDot(character->getPosition(), CCPoint(-run.y, run.x));
    ASSERT_NEAR(std::fabs(across), 30, 2) << c.name << ": not on its floor";

    defeat(character);
    // The position is taken at the hit itself, before any further frame, so every later movement
    // counts against it.
    const CCPoint at = character->getPosition();
    frames(30);
    const CCPoint moved = character->getPosition() - at;
    // Over the 30 frames after the hit it may move at most 2 pixels along the game's direction, so
    // the run must stop at once.
    EXPECT_NEAR(engine::ccpDot(moved, run), 0, 2) << c.name << ": carried on along the game direction";
    // Here the signed value from before the hit is used, not fabs, so crossing to the other side
    // of the floor fails as well as leaving it.
    EXPECT_NEAR(engine::ccpDot(character->getPosition(), CCPoint(-run.y, run.x)), across, 2)
        << c.name << ": left its floor";
}

// Floors 8000 pixels long and 20 thick, one along x and one along y, for the sideways and the
// upright rows.
const CCPoint kAlongX(8000, 20);
const CCPoint kAlongY(20, 8000);

INSTANTIATE_TEST_SUITE_P(
    Table, DefeatedInATurnedGame,
    ::testing::Values(TurnedGameCase{"gravity down running right", b2Vec2(0, -10), 0, kAlongX, CCPoint(0, 31)},
                      TurnedGameCase{"gravity up running right", b2Vec2(0, 10), 0, kAlongX, CCPoint(0, -31)},
                      TurnedGameCase{"gravity left running up", b2Vec2(-10, 0), -90, kAlongY, CCPoint(31, 0)},
                      TurnedGameCase{"gravity right running down", b2Vec2(10, 0), 90, kAlongY, CCPoint(-31, 0)}),
    CaseName());

// --- gravity that a power-up changes while the defeated character falls

struct TurnCase {
    const char* name;
    CCPoint gravity; // the power-up's
};

class GravityTurnsInTheFall : public DefeatedCharacterTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(GravityTurnsInTheFall, TheFallGoesOnAtItsSpeed)
{
    world->world().SetGravity(b2Vec2(0, -10));
    // No floor is placed in this test, and the start at 3000 is high, so nothing stops the fall in
    // the frames watched.
    QZPObjectAssetCharacter* falling = place(defeatable(CCPoint(0, 3000)));
    // Another character, still in the game, takes the power-up.
    QZPObjectAssetCharacter* other = place(characterModel(CCPoint(500, 3000)));
    // The power-up is placed far away at (5000, 0). It is taken below by a direct contact call,
    // not by a character touching it.
    QZModelObjectAssetPowerup* gameplayModel = powerupModel("kPowerupGameplay", 10, CCPoint(5000, 0));
    gameplayModel->asset()->attributeNamed<QZPAttributePoint>("Gravity")->setValue(GetParam().gravity);
    QZPObjectAssetPowerup* powerup = place(gameplayModel);

    // The downward velocity of 10 m/s is given before the hit, so the character is already falling
    // when it goes down.
    falling->body()->SetLinearVelocity(b2Vec2(0, -10));
    defeat(falling);
    frames(3);
    const float speed = -falling->body()->GetLinearVelocity().y;
    // If the speed is still above 9 after three frames, the hit kept the fall rather than halting
    // it.
    ASSERT_GT(speed, 9) << "not falling";
    // beginContact followed by update(0) applies the power-up at once, without a physics step. The
    // next line checks that the world's gravity really became the case's.
    powerup->beginContact(other, nullptr, true);
    powerup->update(0);
    ASSERT_EQ(world->world().GetGravity(), b2Vec2(GetParam().gravity.x, GetParam().gravity.y)) << "no gravity change";

    const float y = falling->getPositionY();
    frames(6);
    // At 10 m/s (3.3 pixels a frame) it goes on down some 20 pixels in six
    // frames; any gravity of 10 m/s^2 changes that by less than 4.
    EXPECT_LT(falling->getPositionY() - y, -12) << GetParam().name << ": the fall stopped in mid-air";
}

// None of the rows leaves gravity pointing down, so a fall that goes on can only come from the
// speed the character already has.
INSTANTIATE_TEST_SUITE_P(Table, GravityTurnsInTheFall,
                         ::testing::Values(TurnCase{"gravity turned up", CCPoint(0, 10)},
                                           TurnCase{"gravity turned to the left", CCPoint(-10, 0)},
                                           TurnCase{"gravity switched off", CCPoint(0, 0)}),
                         CaseName());

// --- a moving platform

struct PlatformCase {
    const char* name;
    // For example, 3 units is 4.8 m/s and 2 units is 3.2 m/s.
    CCPoint velocity; // editor units: 1.6 m/s each
};

class DefeatedOnAMovingPlatform : public DefeatedCharacterTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(DefeatedOnAMovingPlatform, ItLiesWhereItWasHitOnThePlatform)
{
    world->world().SetGravity(b2Vec2(0, -10));
    settings()->setPlatformFriction(1); // characters ride platforms in this game
    // A deck 20 thick at y 1000 has its top at 1010. A character placed at 1031 comes to rest 30
    // above the deck's middle, which the check on before.y expects.
    QZModelObjectAssetUnit* deck = unitModel(CCPoint(0, 1000), 400, 20);
    deck->setLinearVelocity(GetParam().velocity);
    QZPObjectAssetUnit* platform = place(deck);
    platform->wakeUp();
    QZPObjectAssetCharacter* character = place(defeatable(CCPoint(0, 1031)));
    frames(60); // it lands and takes up the platform's speed
    // The offset is taken once after landing and again 10 frames later. An x change under 1 pixel
    // between the two shows it rides the platform rather than slides on it.
    const CCPoint riding = character->getPosition() - platform->getPosition();
    frames(10);
    const CCPoint before = character->getPosition() - platform->getPosition();
    ASSERT_NEAR(before.x, riding.x, 1) << "it does not ride the platform before the hit";
    ASSERT_NEAR(before.y, 30, 2) << "not on the platform before the hit";

    defeat(character);
    // The check runs every frame, not only at the end, so a slide that is later undone still
    // fails. The character must also stay dying on each frame.
    for (int i = 0; i < 60; ++i) {
        frame();
        ASSERT_EQ(character->state(), kObjectStateDying);
        const CCPoint on = character->getPosition() - platform->getPosition();
        ASSERT_NEAR(on.x, before.x, 4) << GetParam().name << ": slid over the platform, frame " << i;
        ASSERT_NEAR(on.y, before.y, 4) << GetParam().name << ": left the platform, frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DefeatedOnAMovingPlatform,
                         ::testing::Values(PlatformCase{"moving right", CCPoint(3, 0)},
                                           PlatformCase{"moving left", CCPoint(-3, 0)},
                                           PlatformCase{"rising", CCPoint(0, 2)},
                                           PlatformCase{"sinking", CCPoint(0, -2)}),
                         CaseName());

// --- what carried it while alive, and nothing more

struct CarryCase {
    const char* name;
    float platformFriction;
    bool onAPlatform; // else in the air
    CCPoint velocity; // the platform's, editor units: 1.6 m/s each
    // The turn defaults to 0, so only the turning rows give it; the platform's body only gets an
    // angular velocity when it is not 0.
    float turn = 0;   // the platform's, rad/s about its middle, where the character stands
};

class CarriedAsWhileAlive : public DefeatedCharacterTest, public ::testing::WithParamInterface<CarryCase> {};

// Two like characters, each on a like platform (or both falling): the one
// that is hit moves on as its twin still in the game, which nothing but
// what carries it moves.
TEST_P(CarriedAsWhileAlive, TheDownedCharacterMovesOnAsItsLivingTwin)
{
    const CarryCase& c = GetParam();
    world->world().SetGravity(b2Vec2(0, -10));
    settings()->setPlatformFriction(c.platformFriction);
    QZPObjectAssetCharacter* twins[2] = {};
    for (int i = 0; i < 2; ++i) {
        // The twins stand 2000 pixels apart. Their 1200-wide decks span -600 to 600 and 1400 to
        // 2600, so the two setups never touch each other.
        const float x = 2000.0f * static_cast<float>(i);
        if (c.onAPlatform) {
            QZModelObjectAssetUnit* deck = unitModel(CCPoint(x, 1000), 1200, 20);
            deck->setLinearVelocity(c.velocity);
            QZPObjectAssetUnit* platform = place(deck);
            platform->wakeUp();
            if (c.turn != 0) platform->body()->SetAngularVelocity(c.turn);
        }
        // The 1031 start lands it just on the deck. In the air rows no deck is made and it starts
        // at 3000, so it is still falling when hit.
        twins[i] = place(defeatable(CCPoint(x, c.onAPlatform ? 1031 : 3000)));
    }
    // Long enough for a slight grip to bring it up to the platform's speed.
    frames(c.onAPlatform ? 150 : 10);
    // Both twins are built alike, so any difference after the hit can only come from one being
    // down.
    QZPObjectAssetCharacter* hit = twins[0];
    QZPObjectAssetCharacter* living = twins[1];
    const CCPoint hitAt = hit->getPosition();
    const CCPoint livingAt = living->getPosition();
    // Angles are kept as well as positions because the turning rows rotate the character along
    // with its platform.
    const float hitAngle = hit->body()->GetAngle();
    const float livingAngle = living->body()->GetAngle();
    // Before the hit the twins must still be 2000 apart and level, or the comparison after it
    // would mean nothing.
    ASSERT_NEAR(livingAt.x - hitAt.x, 2000, 1) << "the twins went apart before the hit";
    ASSERT_NEAR(livingAt.y, hitAt.y, 1) << "the twins went apart before the hit";

    defeat(hit);
    for (int i = 0; i < 30; ++i) {
        frame();
        ASSERT_EQ(hit->state(), kObjectStateDying);
        const CCPoint moved = hit->getPosition() - hitAt;
        const CCPoint twin = living->getPosition() - livingAt;
        // Each twin's movement is measured from its own position at the hit, within 2 pixels and
        // 0.02 radians. So the downed one must take the same carry as the living one, whatever
        // that is.
        ASSERT_NEAR(moved.x, twin.x, 2) << c.name << ": carried otherwise than alive, frame " << i;
        ASSERT_NEAR(moved.y, twin.y, 2) << c.name << ": carried otherwise than alive, frame " << i;
        ASSERT_NEAR(hit->body()->GetAngle() - hitAngle, living->body()->GetAngle() - livingAngle, 0.02f)
            << c.name << ": turned otherwise than alive, frame " << i;
    }
}

// Friction values of 0, 0.3 and 1 cover sliding, slight grip and full grip. The two air rows show
// that friction makes no difference to a fall.
INSTANTIATE_TEST_SUITE_P(
    Table, CarriedAsWhileAlive,
    ::testing::Values(CarryCase{"frictionless platform moving right", 0, true, CCPoint(3, 0)},
                      CarryCase{"frictionless platform moving left", 0, true, CCPoint(-3, 0)},
                      CarryCase{"frictionless platform rising", 0, true, CCPoint(0, 2)},
                      CarryCase{"frictionless platform sinking", 0, true, CCPoint(0, -2)},
                      CarryCase{"frictionless platform moving up and right", 0, true, CCPoint(3, 2)},
                      CarryCase{"frictionless platform standing still", 0, true, CCPoint(0, 0)},
                      CarryCase{"gripping platform moving right", 1, true, CCPoint(3, 0)},
                      CarryCase{"gripping platform moving left", 1, true, CCPoint(-3, 0)},
                      CarryCase{"gripping platform rising", 1, true, CCPoint(0, 2)},
                      CarryCase{"gripping platform sinking", 1, true, CCPoint(0, -2)},
                      CarryCase{"gripping platform standing still", 1, true, CCPoint(0, 0)},
                      CarryCase{"slightly gripping platform moving right", 0.3f, true, CCPoint(3, 0)},
                      CarryCase{"gripping platform turning", 1, true, CCPoint(0, 0), 0.1f},
                      CarryCase{"frictionless platform turning", 0, true, CCPoint(0, 0), 0.1f},
                      CarryCase{"in the air", 0, false, CCPoint(0, 0)},
                      CarryCase{"in the air of a gripping game", 1, false, CCPoint(0, 0)}),
    CaseName());

// --- its own motors, a hop, other characters, a hidden one

TEST_F(DefeatedCharacterTest, ItsRunAndHoverMotorsNoLongerCarryItOn)
{
    world->world().SetGravity(b2Vec2(0, -10));
    QZModelObjectAssetCharacter* runnerModel = defeatable(CCPoint(0, 2000));
    // Motors are added to the models before they are placed: one runs the runner sideways, and one
    // pushes the hover character sideways and down.
    addComponent(runnerModel, "QZModelComponentMotor")
        ->attributeNamed<QZPAttributePoint>("Linear Velocity")
        ->setValue(CCPoint(18, 0));
    QZModelObjectAssetCharacter* hoverModel = defeatable(CCPoint(1000, 2000));
    addComponent(hoverModel, "QZModelComponentMotor")
        ->attributeNamed<QZPAttributePoint>("Linear Velocity")
        ->setValue(CCPoint(20, -6));
    QZPObjectAssetCharacter* runner = place(runnerModel);
    QZPObjectAssetCharacter* hover = place(hoverModel);
    frames(3);
    // A sideways speed above 10 after three frames shows the motors drive both characters before
    // the hit.
    ASSERT_GT(runner->body()->GetLinearVelocity().x, 10) << "the motor does not run it";
    ASSERT_GT(hover->body()->GetLinearVelocity().x, 10) << "the motor does not run it";

    defeat(runner);
    defeat(hover);
    // Positions are read after both are down, so only the motor's push from then on is measured.
    const float runnerX = runner->getPositionX();
    const float hoverX = hover->getPositionX();
    const float hoverY = hover->getPositionY();
    frames(30);
    EXPECT_NEAR(runner->getPositionX(), runnerX, 2) << "carried on by its run";
    EXPECT_NEAR(hover->getPositionX(), hoverX, 2) << "carried on by its hover jets";
    // No floor is placed here. Falling from rest at 10 m/s² for half a second drops 1.25 m, about
    // 25 pixels at 20 pixels a metre, so more than 20 shows gravity works on it.
    EXPECT_LT(hover->getPositionY(), hoverY - 20) << "it does not come down";
}

TEST_F(DefeatedCharacterTest, HitInAHopItDropsWhereItWasSeen)
{
    world->world().SetGravity(b2Vec2(0, -10));
    settings()->setGameSpeedMin(3);
    settings()->setCurrentGameSpeed(3);
    settings()->setMoveSpeed(10, 0);
    floor();
    QZModelObjectAssetCharacter* model = defeatable(CCPoint(0, 31));
    QZModel* hop = addComponent(model, "QZModelComponentIsoJump");
    hop->attributeNamed<QZPAttributeAnimation>("Animation")->setAnimation(animation(1));
    // The demo's hop: 300 px/s up for a tenth of a second, then 1500 px/s^2 down.
    hop->attributeNamed<QZPAttributePoint>("Jump Velocity")->setValue(CCPoint(0, 300));
    hop->attributeNamed<QZPAttributePoint>("Jump Gravity")->setValue(CCPoint(0, 1500));
    setFloat(hop, "Jump Speed", 1);
    setFloat(hop, "Jump Duration", 1);
    setFloat(hop, "Jump Timeout", 0.1f);
    setFloat(hop, "Jump Count", 1);
    QZPObjectAssetCharacter* character = place(model);
    // The characters' components are searched for the jump; if there were several, the last match
    // would win. The assert stops the test before startJump could be called through a null
    // pointer.
    QZComponentIsoJump* jump = nullptr;
    for (QZComponent* c : character->components())
        if (auto* found = dynamic_cast<QZComponentIsoJump*>(c)) jump = found;
    ASSERT_NE(jump, nullptr);
    frames(30);
    const float standing = character->getPositionY();
    // Placed at 31 on the floor, it should settle at 30, as in the turned-game rows.
    ASSERT_NEAR(standing, 30, 2) << "not on the floor";
    ASSERT_GT(character->body()->GetLinearVelocity().x, 5) << "not running";

    jump->startJump();
    // Four frames are a fifteenth of a second, still inside the tenth of a second of rising. At
    // 300 px/s that puts it about 20 pixels up, well above the 5 checked below.
    frames(4);
    ASSERT_TRUE(jump->isJumping());
    defeat(character);
    const float x = character->getPositionX();
    // No frame runs between the hit and this check, so the character must still be at the height
    // where it was in the hop.
    EXPECT_GT(character->getPositionY(), standing + 5) << "not where it was seen in the hop";
    frames(40);
    EXPECT_NEAR(character->getPositionX(), x, 2) << "carried on";
    // Forty frames are enough for it to drop back within 5 pixels of its standing height.
    EXPECT_LT(character->getPositionY(), standing + 5) << "it does not come down";
}

TEST_F(DefeatedCharacterTest, TheOtherCharactersRunOn)
{
    world->world().SetGravity(b2Vec2(0, -10));
    settings()->setGameSpeedMin(3);
    settings()->setCurrentGameSpeed(3);
    settings()->setMoveSpeed(10, 0);
    floor();
    // Three characters stand in a row 200 pixels apart on the same floor, so the one still in the
    // game runs in line with the others.
    QZPObjectAssetCharacter* hit = place(defeatable(CCPoint(0, 31)));
    QZPObjectAssetCharacter* runs = place(defeatable(CCPoint(-200, 31)));
    QZPObjectAssetCharacter* hidden = place(defeatable(CCPoint(-400, 31)));
    // The hidden one is defeated too, so the check below can show that a hidden character stops as
    // a visible one does.
    hidden->setVisible(false);
    frames(30);
    // All three must run at about 10 m/s before the hit, so any later difference comes from the
    // hit.
    for (QZPObjectAssetCharacter* c : {hit, runs, hidden}) ASSERT_NEAR(c->body()->GetLinearVelocity().x, 10, 0.5f);

    defeat(hit);
    defeat(hidden);
    const float hitX = hit->getPositionX();
    const float hiddenX = hidden->getPositionX();
    const float runsX = runs->getPositionX();
    frames(30);
    EXPECT_NEAR(hit->getPositionX(), hitX, 2) << "carried on";
    EXPECT_NEAR(hidden->getPositionX(), hiddenX, 2) << "the hidden one is carried on";
    // 10 m/s: 100 pixels in half a second.
    EXPECT_NEAR(runs->getPositionX() - runsX, 100, 5) << "the one still in the game";
    // The third one was never hit, so it must not have gone into the dying state along with the
    // others.
    EXPECT_NE(runs->state(), kObjectStateDying);
}

} // namespace
