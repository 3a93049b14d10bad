// A character knocked down on a scrolling game field: it lies where it was
// hit, a pause holds it there, and every way back into play (the next life
// from the start or from a checkpoint, the field restarted while it is down,
// a pause in between) gives a character that runs as the first one did; the
// last life lies where it was hit until the game is over. A
// character held in place on the screen (fixed position) keeps its place
// there while it is down.
#include "tests/screens/field/FieldFixture.h"
#include "tests/objects/support/CaseName.h"

#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelComponentCharacterGameplaySettings.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "objects/QZPObjectKinds.h"
#include "screens/NodeChildren.h"

#include <box2d/b2_body.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using engine::CCPoint;

namespace {

// Tests hold a standing character to within 2 points of this height; startOnTheFloor puts it one
// point higher so it settles onto the floor.
constexpr float kStandingY = 130; // on the floor, whose top is at 110

// Gives the character asset a one-second, non-looped defeated animation, a one-second idle one,
// and gameplay settings of 10 across at most, no bounce and fixed rotation; each test then builds
// its level and calls start.
class FieldKnockdown : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        QZPObjectKinds::install(); // the floor's unit
        // The placed character model then becomes a QZPObjectAssetCharacter, the type
        // liveCharacter looks for; without it no live character is ever found.
        QZPObjectAsset::registerKind("QZModelObjectAssetCharacter", &QZPObjectAssetCharacter::make);
        // Down for a second.
        auto* defeated = create<QZModelAnimation>("QZModelAnimation");
        defeated->setDuration(1);
        defeated->setLooped(false);
        characterAsset->attributeNamed<QZPAttributeAnimation>("Defeated Animation")->setAnimation(defeated);
        auto* idle = create<QZModelAnimation>("QZModelAnimation");
        idle->setDuration(1);
        characterAsset->attributeNamed<QZPAttributeAnimation>("Default Animation")->setAnimation(idle);
        // Kept as a member so a test can change a gameplay attribute, such as Direct Movement,
        // before start builds the character.
        gameplay = create<QZModelComponentCharacterGameplaySettings>("QZModelComponentCharacterGameplaySettings");
        gameplay->attributeNamed<QZPAttributePoint>("Max Speed")->setValue(CCPoint(10, 0));
        gameplay->attributeNamed<QZPAttributePoint>("Bounce Force")->setValue(CCPoint(0, 0)); // lands and stays
        gameplay->attributeNamed<QZPAttributeBoolean>("Fixed Rotation")->setValue(true);
        characterAsset->addChild(gameplay);
    }

    // A floor along the whole run, its top at 110.
    void floor(QZModelLevelSection* s)
    {
        auto* obstacle = create<QZModelAssetObstacle>("QZModelAssetObstacle");
        // 20000 wide, so the character runs on it for the length of every test at 3 pixels a
        // frame.
        for (const CCPoint& p : box(20000, 20)) obstacle->collisionShape()->addPoint(p);
        auto* still = create<QZModelAnimation>("QZModelAnimation"); // so it has a body
        still->setDuration(1);
        obstacle->setIdleAnimation(still);
        auto* unit = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
        unit->setAsset(obstacle);
        unit->setPosition(CCPoint(0, 100));
        s->addChildObject(unit);
    }

    // The field with a floor and a character on it, `lives` lives, scrolling
    // 3 pixels a frame.
    QZPScreenScene* startOnTheFloor(int lives)
    {
        // Downward gravity pulls the character onto the floor and keeps it there.
        setGravity(-10);
        giveLives(lives);
        QZModelLevelSection* s = section(100000);
        floor(s);
        placeCharacter(s, CCPoint(300, kStandingY + 1));
        QZPScreenScene* field = start();
        // The scroll is set only after start, and only when a field came back; callers assert it
        // is not null.
        if (field) scroll(3);
        return field;
    }

    // The field scrolls `speed` pixels a frame from now on.
    static void scroll(float speed)
    {
        // Minimum, maximum and current speed are all set to `speed`, so the scroll stays constant
        // and two paces can be compared.
        QZPGameplaySettings* s = QZPGameplaySettings::instance();
        s->setGameSpeedMin(speed);
        s->setGameSpeedMax(speed);
        s->setCurrentGameSpeed(speed);
    }

    static QZPObjectAssetCharacter* liveCharacter(QZPScreenScene* field)
    {
        // A defeated character stays among the world node's children, so the state check skips it;
        // every state ordered before kObjectStateDying counts as live, and the first such child
        // wins.
        for (engine::CCNode* node : NodeChildren::list(field->worldNode())) {
            auto* c = dynamic_cast<QZPObjectAssetCharacter*>(node);
            if (c && c->state() < kObjectStateDying) return c;
        }
        return nullptr;
    }

    // Pixels a frame the live character runs, over 30 frames.
    static float pace(QZPScreenScene* field)
    {
        QZPObjectAssetCharacter* c = liveCharacter(field);
        if (!c) return 0;
        // The character is looked up again after the 30 frames because its life may end meanwhile;
        // then 0 is returned. Example: x from 600 to 690 gives (690 - 600) / 30 = 3.
        const float x = c->getPositionX();
        step(30);
        c = liveCharacter(field);
        return c ? (c->getPositionX() - x) / 30 : 0;
    }

    static CCPoint shownAt(QZPScreenScene* field, engine::CCNode* node)
    {
        // Maps the node's position out of the scrolling world node into window space, so a
        // character that keeps its place on the screen keeps this x while the world moves.
        return field->worldNode()->convertToWorldSpace(node->getPosition());
    }

    QZModelComponentCharacterGameplaySettings* gameplay = nullptr;
};

struct BackCase {
    const char* name;
    bool checkpoint;                                  // a checkpoint ahead before the hit
    std::function<void(QZPScreenScene*)> whileDown; // done while the character is down
};

class FieldKnockdownBack : public FieldKnockdown, public ::testing::WithParamInterface<BackCase> {};

} // namespace

TEST_P(FieldKnockdownBack, TheNextCharacterRunsAsTheFirstDid)
{
    // Used in failure messages so each route shows which way back failed.
    const BackCase& c = GetParam();
    QZPScreenScene* field = startOnTheFloor(3);
    ASSERT_NE(field, nullptr);
    // Thirty frames let the character land and reach its running speed before the pace is
    // measured; with a scroll of 3, more than 2 a frame counts as running.
    step(30);
    const float firstPace = pace(field);
    ASSERT_GT(firstPace, 2) << "the first character does not run";
    QZPObjectAssetCharacter* first = liveCharacter(field);
    ASSERT_NE(first, nullptr);
    ASSERT_NEAR(first->getPositionY(), kStandingY, 2) << "not on the floor";
    // The checkpoint lies 400 points ahead of the character, one point above standing height, so
    // it settles there as the first one did.
    const float checkpointX = first->getPositionX() + 400;
    if (c.checkpoint) field->setCheckpoint(CCPoint(checkpointX, kStandingY + 1), -1);

    // The reference keeps the hit character usable after the field stops treating it as live, so
    // its state and position can still be read each frame.
    const engine::RefPtr<QZPObjectAssetCharacter> hit(first);
    hit->setState(kObjectStateDying);
    ASSERT_EQ(hit->state(), kObjectStateDying);
    const CCPoint at = hit->getPosition();
    // Five frames put the defeat under way before the route's step runs.
    step(5);
    if (c.whileDown) c.whileDown(field);
    QZPObjectAssetCharacter* next = nullptr;
    float carried = 0;
    // For up to 600 frames, until a live character appears; `carried` is the largest horizontal
    // shift while the hit one is still dying, so later movement is not counted.
    for (int frame = 0; frame < 600 && !next; ++frame) {
        step(1);
        if (hit->state() == kObjectStateDying) carried = std::max(carried, std::fabs(hit->getPositionX() - at.x));
        next = liveCharacter(field);
    }
    EXPECT_LT(carried, 4) << c.name << ": carried on while down";
    ASSERT_NE(next, nullptr) << c.name << ": no character came back";
    ASSERT_NE(next, hit.get());
    if (c.checkpoint) {
        // Within 40 points of the checkpoint's x.
        EXPECT_NEAR(next->getPositionX(), checkpointX, 40) << c.name << ": not at the checkpoint";
    }
    // The next character also gets 30 frames to settle; its pace must be within 10 % of the first,
    // e.g. 2.7 to 3.3 for a first pace of 3.
    step(30);
    const float nextPace = pace(field);
    EXPECT_NEAR(nextPace, firstPace, firstPace * 0.1f) << c.name;
    ASSERT_NE(liveCharacter(field), nullptr);
    EXPECT_NEAR(liveCharacter(field)->getPositionY(), kStandingY, 2) << c.name << ": not on the floor";
}

INSTANTIATE_TEST_SUITE_P(
    Routes, FieldKnockdownBack,
    ::testing::Values(BackCase{"the next life from the start", false, nullptr},
                      BackCase{"the next life from a checkpoint", true, nullptr},
                      BackCase{"the field restarted while it is down", false,
                               [](QZPScreenScene* field) { field->restartFromStart(); }},
                      BackCase{"paused while it is down", false,
                               [](QZPScreenScene* field) {
                                   // If more than one child is dying, the last in the list is
                                   // taken.
                                   QZPObjectAssetCharacter* down = nullptr;
                                   for (engine::CCNode* node : NodeChildren::list(field->worldNode()))
                                       if (auto* c = dynamic_cast<QZPObjectAssetCharacter*>(node))
                                           if (c->state() == kObjectStateDying) down = c;
                                   ASSERT_NE(down, nullptr);
                                   field->pause(nullptr);
                                   ASSERT_TRUE(field->isPaused());
                                   const CCPoint at = down->getPosition();
                                   // Sixty frames paused: the body must not move and its defeat
                                   // must not advance.
                                   FieldFixture::step(60);
                                   EXPECT_EQ(down->getPosition(), at) << "moved while paused";
                                   EXPECT_EQ(down->state(), kObjectStateDying) << "its defeat went on while paused";
                                   // Resuming goes through popUiAndResume, which must report
                                   // success.
                                   EXPECT_TRUE(field->popUiAndResume());
                               }}),
    CaseName());

TEST_F(FieldKnockdown, TheLastLifeLiesWhereItWasHitUntilTheGameIsOver)
{
    // A single life, so the hit ends the game.
    QZPScreenScene* field = startOnTheFloor(1);
    ASSERT_NE(field, nullptr);
    step(60);
    const engine::RefPtr<QZPObjectAssetCharacter> hit(liveCharacter(field));
    ASSERT_NE(hit.get(), nullptr);
    hit->setState(kObjectStateDying);
    const CCPoint at = hit->getPosition();
    float moved = 0;
    // Unlike the routes test, `moved` is the full distance from the hit point, so a fall or a
    // slide on either axis counts.
    for (int frame = 0; frame < 600 && !field->isGameOver(); ++frame) {
        step(1);
        if (hit->state() == kObjectStateDying) moved = std::max(moved, hit->getPosition().getDistance(at));
    }
    ASSERT_TRUE(field->isGameOver());
    EXPECT_LT(moved, 4) << "it moved while down";
    EXPECT_EQ(liveCharacter(field), nullptr) << "a character came back after the last life";
    // After game over, the world node's position must not change over 60 frames.
    const CCPoint world = field->worldNode()->getPosition();
    step(60);
    EXPECT_EQ(field->worldNode()->getPosition(), world) << "the field scrolls on after the game is over";
}

// No floor or gravity is set here; the character is placed in mid-air.
TEST_F(FieldKnockdown, AFixedPositionCharacterKeepsItsPlaceOnTheScreenWhileItIsDown)
{
    // A ship held on the screen by its joint while the field scrolls under it.
    gameplay->attributeNamed<QZPAttributeBoolean>("Direct Movement")->setValue(true);
    placeCharacter(section(100000), CCPoint(300, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    scroll(5);
    step(60);
    // Direct Movement is set before start because the character is built from the asset when the
    // field starts.
    QZPObjectAssetCharacter* ship = liveCharacter(field);
    ASSERT_NE(ship, nullptr);
    ASSERT_TRUE(ship->isFixedPosition());
    const CCPoint before = shownAt(field, ship);
    step(10);
    // Before the hit, it must keep its screen x within 2 points over 10 frames.
    ASSERT_NEAR(shownAt(field, ship).x, before.x, 2) << "it does not keep its place on the screen while it flies";

    const engine::RefPtr<QZPObjectAssetCharacter> hit(ship);
    hit->setState(kObjectStateDying);
    ASSERT_EQ(hit->state(), kObjectStateDying);
    const CCPoint shown = shownAt(field, hit.get());
    float drift = 0;
    int frames = 0;
    // Stops when the character leaves the dying state or after 60 frames; `frames` counts the
    // frames it was down, and `drift` keeps the signed shift of largest size, so the message shows
    // which way it slid.
    for (; frames < 60 && hit->state() == kObjectStateDying; ++frames) {
        step(1);
        const float dx = shownAt(field, hit.get()).x - shown.x;
        if (std::fabs(dx) > std::fabs(drift)) drift = dx;
    }
    // More than 30 frames down shows the defeat actually played.
    EXPECT_GT(frames, 30) << "its defeat did not show";
    EXPECT_LT(std::fabs(drift), 20) << "it slid " << drift << " pixels across the screen while down";
}
