// Teleport groups in a real field: a dense group of entry portals on one
// spot sends a character on without multiplying it, a group's live copies
// are bounded and its refusals told once, a copy is left alone while it
// touches the portal it came out of, and a loop back into an entry portal
// takes the runner every time round.

#include "tests/screens/field/FieldFixture.h"

#include "model/catalogue/QZModelObjectAssetTeleport.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "objects/QZPObjectAssetTeleport.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <string>

using engine::CCPoint;
using testing_support::LogCapture;

namespace {

class TeleportGroup : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        QZPObjectAsset::registerKind("QZModelObjectAssetTeleport", [](QZModelObjectAsset* model, bool owns) {
            return static_cast<QZPObjectAsset*>(QZPObjectAssetTeleport::create(model, owns));
        });
        StandInCharacter::flying = true;
    }
    void TearDown() override
    {
        QZPObjectAsset::unregisterKind("QZModelObjectAssetTeleport");
        FieldFixture::TearDown();
    }

    // An entry portal that stays after sending and deletes what it sends.
    QZModelObjectAssetTeleport* placeEntry(QZModelLevelSection* s, const CCPoint& at, float group = 1)
    {
        auto* portal = create<QZModelObjectAssetTeleport>("QZModelObjectAssetTeleport");
        portal->attributeNamed<QZPAttributeFloat>("Group ID")->setValue(group);
        portal->attributeNamed<QZPAttributeBoolean>("Single Use")->setValue(false);
        portal->setPosition(at);
        s->addChildObject(portal);
        return portal;
    }

    // A portal that only receives.
    void placeExit(QZModelLevelSection* s, const CCPoint& at, float radius)
    {
        QZModelObjectAssetTeleport* portal = placeEntry(s, at);
        portal->attributeNamed<QZPAttributeBoolean>("Exit Only")->setValue(true);
        portal->attributeNamed<QZPAttributeFloat>("Search Radius")->setValue(radius);
    }

    static std::vector<StandInCharacter*> live(QZPScreenScene* field)
    {
        std::vector<StandInCharacter*> found;
        for (engine::CCNode* node : NodeChildren::list(field->worldNode())) {
            auto* c = dynamic_cast<StandInCharacter*>(node);
            if (c && c->state() < kObjectStateDying) found.push_back(c);
        }
        return found;
    }

    static std::vector<QZPObjectAssetTeleport*> portals(QZPScreenScene* field)
    {
        std::vector<QZPObjectAssetTeleport*> found;
        for (engine::CCNode* node : NodeChildren::list(field->worldNode()))
            if (auto* t = dynamic_cast<QZPObjectAssetTeleport*>(node)) found.push_back(t);
        return found;
    }
};

} // namespace

TEST_F(TeleportGroup, ADenseGroupOfEntriesDoesNotMultiplyTheCharacter)
{
    QZModelLevelSection* first = section(2000, true);
    placeCharacter(first, CCPoint(300, 300));
    for (int i = 0; i < 30; ++i) placeEntry(first, CCPoint(300, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(portals(field).size(), 30u);
    int most = 0;
    for (int frame = 0; frame < 120; ++frame) {
        step(1);
        most = std::max(most, StandInCharacter::alive);
        ASSERT_LE(StandInCharacter::alive, 10 * TeleportCopies::kLimit) << "copies multiply at frame " << frame;
    }
    EXPECT_LE(most, TeleportCopies::kLimit + 1);
    // The character went through: its copies stand on the spot, alive.
    EXPECT_GE(field->inputController()->characterCount(), 1u);
    EXPECT_TRUE(field->inputController()->hasLiveCharacter());
}

TEST_F(TeleportGroup, AGroupsLiveCopiesAreBoundedAndRefusalsLogged)
{
    QZModelLevelSection* first = section(2000, true);
    placeCharacter(first, CCPoint(300, 300));
    placeEntry(first, CCPoint(900, 300), 1);
    placeEntry(first, CCPoint(1200, 300), 2);
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    StandInCharacter* hero = character(field);
    ASSERT_NE(hero, nullptr);
    const std::vector<QZPObjectAssetTeleport*> both = portals(field);
    ASSERT_EQ(both.size(), 2u);
    QZPObjectAssetTeleport* one = both[0]->group() == 1 ? both[0] : both[1];
    QZPObjectAssetTeleport* two = both[0]->group() == 1 ? both[1] : both[0];

    // Queued and made copies both count.
    for (int i = 0; i < TeleportCopies::kLimit / 2; ++i) EXPECT_TRUE(field->queueTeleport(hero, one));
    step(1);
    for (int i = TeleportCopies::kLimit / 2; i < TeleportCopies::kLimit; ++i)
        EXPECT_TRUE(field->queueTeleport(hero, one));
    {
        LogCapture log;
        EXPECT_FALSE(field->queueTeleport(hero, one));
        EXPECT_TRUE(log.contains("teleport group 1: copy of object"));
        EXPECT_TRUE(log.contains("refused"));
    }
    EXPECT_TRUE(field->queueTeleport(hero, two)) << "another group has its own bound";
    step(1);
    EXPECT_EQ(StandInCharacter::alive, 1 + TeleportCopies::kLimit + 1);

    // A copy that goes frees its place.
    StandInCharacter* copy = nullptr;
    for (engine::CCNode* node : NodeChildren::list(field->worldNode())) {
        auto* c = dynamic_cast<StandInCharacter*>(node);
        if (c && c != hero && c->getPosition().getDistance(one->getPosition()) < 1) copy = c;
    }
    ASSERT_NE(copy, nullptr);
    copy->setState(kObjectStateRemoved);
    step(1);
    EXPECT_TRUE(field->queueTeleport(hero, one));
    EXPECT_FALSE(field->queueTeleport(hero, one));
}

// Every copy a full group refuses is a new object: the group tells its
// first refusal and no more.
TEST_F(TeleportGroup, ARefusalIsLoggedOncePerGroup)
{
    QZModelLevelSection* first = section(2000, true);
    placeCharacter(first, CCPoint(300, 300));
    placeCharacter(first, CCPoint(600, 300));
    placeEntry(first, CCPoint(900, 300), 1);
    placeEntry(first, CCPoint(1200, 300), 2);
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    const std::vector<StandInCharacter*> characters = live(field);
    ASSERT_EQ(characters.size(), 2u);
    const std::vector<QZPObjectAssetTeleport*> both = portals(field);
    ASSERT_EQ(both.size(), 2u);

    LogCapture log;
    for (QZPObjectAssetTeleport* portal : both) {
        for (int i = 0; i < TeleportCopies::kLimit; ++i) ASSERT_TRUE(field->queueTeleport(characters[0], portal));
        for (int i = 0; i < 3; ++i)
            for (StandInCharacter* c : characters) EXPECT_FALSE(field->queueTeleport(c, portal));
    }
    step(3);
    for (QZPObjectAssetTeleport* portal : both)
        for (StandInCharacter* c : characters) EXPECT_FALSE(field->queueTeleport(c, portal));
    EXPECT_EQ(log.count("teleport group 1: copy of object " + std::to_string(characters[0]->model()->id()) +
                        " refused, 32 copies live or queued"),
              1);
    EXPECT_EQ(log.count("teleport group 2: copy of object"), 1);
    EXPECT_EQ(log.count("refused"), 2);
}

TEST_F(TeleportGroup, ADenseGroupLogsItsRefusalsOnce)
{
    QZModelLevelSection* first = section(2000, true);
    placeCharacter(first, CCPoint(300, 300));
    for (int i = 0; i < 50; ++i) placeEntry(first, CCPoint(300, 300));
    LogCapture log;
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    step(600);
    EXPECT_EQ(log.count("teleport group 1: copy of object"), 1);
    EXPECT_LE(StandInCharacter::alive, TeleportCopies::kLimit);
}

// Three portals of one group at x 300, 390 and 410 with a radius of 100:
// the first sends to the second only, and the copy that comes out there
// stands in the third's sensor as well.
TEST_F(TeleportGroup, ACopyIsTakenAgainOnlyOnceItHasLeftItsArrivalPortal)
{
    QZModelLevelSection* first = section(2000, true);
    placeCharacter(first, CCPoint(300, 300));
    for (float x : {300.0f, 390.0f, 410.0f})
        placeEntry(first, CCPoint(x, 300))->attributeNamed<QZPAttributeFloat>("Search Radius")->setValue(100);
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    step(2);
    std::vector<StandInCharacter*> now = live(field);
    ASSERT_EQ(now.size(), 1u);
    const engine::RefPtr<StandInCharacter> copy(now[0]);
    ASSERT_NEAR(copy->getPositionX(), 390, 1) << "sent to the portal at 390";

    // While it touches its arrival portal no portal of the group takes it:
    // neither the one at 410 it stands in, nor the one at 300 it is moved
    // into (at 345 it touches the portals at 300 and 390), nor the one at
    // 410 again when it comes back.
    for (float x : {390.0f, 345.0f, 390.0f}) {
        copy->setBodyPosition(CCPoint(x, 300));
        step(10);
        now = live(field);
        ASSERT_EQ(now.size(), 1u) << "at " << x;
        EXPECT_EQ(now[0], copy.get()) << "taken at " << x;
    }

    // Once it has left it, coming back is a new entry: the portal at 410
    // takes it and sends a fresh copy to 390.
    copy->setBodyPosition(CCPoint(700, 300));
    step(2);
    ASSERT_EQ(live(field).size(), 1u);
    copy->setBodyPosition(CCPoint(390, 300));
    step(2);
    now = live(field);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], copy.get()) << "not taken again";
    EXPECT_EQ(copy->state(), kObjectStateRemoved);
    EXPECT_NEAR(now[0]->getPositionX(), 390, 1);
}

// A loop: the runner runs right from an exit-only portal at x 500 into a
// reusable entry at x 900, which sends it back to the exit. However far the
// exit's own radius reaches, the copy it lets out is the entry's again.
struct LoopCase {
    const char* name;
    float exitRadius;
};

class TeleportLoop : public TeleportGroup, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TeleportLoop, TheEntryTakesTheRunnerEveryTimeRound)
{
    QZModelLevelSection* first = section(2000, true);
    placeCharacter(first, CCPoint(300, 300));
    placeEntry(first, CCPoint(900, 300));
    placeExit(first, CCPoint(500, 300), GetParam().exitRadius);
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    // The field stands still (a scrolling camera would leave the loop
    // behind); the runner keeps 5 pixels a frame, and so does every copy:
    // a round from the exit into the entry takes some 70 frames.
    QZPGameplaySettings::instance()->setGameSpeedMin(0);
    QZPGameplaySettings::instance()->setGameSpeedMax(0);
    QZPGameplaySettings::instance()->setCurrentGameSpeed(0);
    StandInCharacter* runner = character(field);
    ASSERT_NE(runner, nullptr);
    runner->body()->SetLinearVelocity(b2Vec2(15, 0));

    int rounds = 0;
    float lastX = 300;
    float farthest = 0;
    for (int frame = 0; frame < 400; ++frame) {
        step(1);
        const std::vector<StandInCharacter*> now = live(field);
        ASSERT_EQ(now.size(), 1u) << "at frame " << frame;
        const float x = now[0]->getPositionX();
        if (x < lastX - 200) ++rounds;
        lastX = x;
        farthest = std::max(farthest, x);
    }
    // Its sensor ends 30 pixels right of the entry, the runner's box 20.
    EXPECT_LT(farthest, 950) << "ran through the entry after " << rounds << " rounds";
    EXPECT_GE(rounds, 3);
}

INSTANTIATE_TEST_SUITE_P(Field, TeleportLoop,
                         ::testing::Values(LoopCase{"DefaultExitRadius", 600}, LoopCase{"SmallerExitRadius", 200}),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });
