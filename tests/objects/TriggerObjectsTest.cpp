// Teleports, gatekeepers and screen jumps: what a touch captures, sends,
// removes or requests, and that nothing of it happens inside the step.
#include "model/catalogue/QZModelObjectAssetGatekeeper.h"
#include "model/catalogue/QZModelObjectAssetScreenJump.h"
#include "model/catalogue/QZModelObjectAssetTeleport.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeString.h"
#include "objects/QZPObjectAssetGatekeeper.h"
#include "objects/QZPObjectAssetScreenJump.h"
#include "objects/QZPObjectAssetTeleport.h"
#include "tests/objects/support/CaseName.h"
#include "tests/objects/support/FakeField.h"
#include "tests/objects/support/ObjectFixture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

using engine::CCPoint;
using engine::RefPtr;

namespace {

// Fixture for the trigger tests. It gives each test a FakeField on the fixture's world, and the
// tests read from it what the triggers asked for: field->teleports for sends and field->jumps for
// screen jumps. field->acceptsTeleports sets whether the field agrees to a send.
class TriggerTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        // The field is built after the base SetUp, because it is handed the world that SetUp
        // makes.
        field = std::make_unique<FakeField>(world.get());
    }
    void TearDown() override
    {
        // The field goes before the base TearDown, so it never outlives the world it was given.
        field.reset();
        ObjectFixture::TearDown();
    }

    // A 20 by 20 placed unit typed as a character. extraFlags are ORed in; for example,
    // kObjectTypeSpawned gives a spawned character, which a teleport must refuse.
    RefPtr<TestAssetObject> character(int extraFlags = 0)
    {
        RefPtr<TestAssetObject> c(TestAssetObject::create(placedUnit(box(20, 20))));
        c->setTypeFlags(kObjectTypeCharacter | extraFlags);
        return c;
    }

    // Teleports pair up by equal Group ID. These tests compare group 3 against 4, 2 against 5, and
    // so on. The two flags decide whether the input character and the sending teleport are removed
    // after a send.
    QZModelObjectAssetTeleport* teleportModel(float group, bool deleteInput, bool singleUse)
    {
        auto* model = create<QZModelObjectAssetTeleport>("QZModelObjectAssetTeleport");
        model->attributeNamed<QZPAttributeFloat>("Group ID")->setValue(group);
        model->attributeNamed<QZPAttributeBoolean>("Delete Input Object")->setValue(deleteInput);
        model->attributeNamed<QZPAttributeBoolean>("Single Use")->setValue(singleUse);
        return model;
    }

    // A teleport on the field's world node at x.
    RefPtr<QZPObjectAssetTeleport> addTeleport(QZModelObjectAssetTeleport* model, float x)
    {
        RefPtr<QZPObjectAssetTeleport> t(QZPObjectAssetTeleport::create(model));
        t->setPosition(CCPoint(x, 0));
        // Being a child of the world node is what lets teleportsInGroup find it. The order of
        // addTeleport calls becomes the child order.
        field->worldNode()->addChild(t.get());
        return t;
    }

    // Owned by the fixture, made in SetUp and reset in TearDown.
    std::unique_ptr<FakeField> field;
};

// One row per pair of Delete Input Object and Single Use settings, with the states expected once
// the sending teleport has done its work.
struct SendCase {
    const char* name;
    bool deleteInput;
    bool singleUse;
    int heldState;     // the input character's state after the sends
    int teleportState; // the sending teleport's state after them
    // Whether the teleport still holds the hero afterwards. It also sets how many listeners the
    // hero should still have: one while held, none once let go.
    bool stillHolding;
};

// Deleting the input removes the hero, and single use removes the teleport. With neither flag set,
// the teleport stays Active and keeps holding the hero after its one send.
const SendCase kSendCases[] = {
    {"delete and single use", true, true, kObjectStateRemoved, kObjectStateRemoved, false},
    {"delete only", true, false, kObjectStateRemoved, kObjectStateNormal, false},
    {"single use only", false, true, kObjectStateNormal, kObjectStateRemoved, false},
    {"neither: sent once, still held", false, false, kObjectStateNormal, kObjectStateActive, true},
};

class TeleportSendTest : public TriggerTest, public ::testing::WithParamInterface<SendCase> {};

} // namespace

// Capture happens in beginContact and the send in update. Three updates still produce one send,
// because a capture is sent only once.
TEST_P(TeleportSendTest, SendsOneCopyPerCaptureAndLetsGoByItsSettings)
{
    const SendCase& c = GetParam();
    RefPtr<QZPObjectAssetTeleport> from = addTeleport(teleportModel(3, c.deleteInput, c.singleUse), 0);
    RefPtr<QZPObjectAssetTeleport> to = addTeleport(teleportModel(3, false, false), 200);
    RefPtr<QZPObjectAssetTeleport> otherGroup = addTeleport(teleportModel(4, false, false), 100);
    RefPtr<TestAssetObject> hero = character();

    // The last argument false marks the touch as not coming from the physics contact listener. A
    // capture does not need a physics contact.
    from->beginContact(hero.get(), nullptr, false);
    EXPECT_EQ(from->heldObject(), hero.get());
    EXPECT_EQ(from->pendingState(), kObjectStateActive);
    // The capture sets Active only as a pending state and queues nothing. The request reaches the
    // field later, from update.
    EXPECT_TRUE(field->teleports.empty()) << "nothing is sent inside the step";

    for (int frame = 0; frame < 3; ++frame) from->update(1.0f / 60);

    ASSERT_EQ(field->teleports.size(), 1u);
    EXPECT_EQ(field->teleports[0].object, hero.get());
    // The target is `to`, at x 200, not `otherGroup`, although that one is nearer at x 100. Only a
    // teleport with the same Group ID (3) can receive.
    EXPECT_EQ(field->teleports[0].target, to.get());
    // The receiving teleport has its interaction turned off after the send. A teleport of another
    // group is left untouched.
    EXPECT_FALSE(to->isInteractionEnabled());
    EXPECT_TRUE(otherGroup->isInteractionEnabled());
    EXPECT_EQ(hero->state(), c.heldState);
    EXPECT_EQ(from->state(), c.teleportState);
    EXPECT_EQ(from->heldObject() != nullptr, c.stillHolding);
    // The teleport listens to the object it holds, and it drops that listener when it lets go.
    EXPECT_EQ(hero->listenerCount(), c.stillHolding ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Settings, TeleportSendTest, ::testing::ValuesIn(kSendCases), CaseName());

// The Exit Only teleport captures nothing. A normal teleport refuses a plain unit, a spawned
// character, a dying character and any contact while its interaction is off.
TEST_F(TriggerTest, TeleportIgnoresWhatItMustNotCapture)
{
    QZModelObjectAssetTeleport* exitOnly = teleportModel(0, true, true);
    exitOnly->attributeNamed<QZPAttributeBoolean>("Exit Only")->setValue(true);
    RefPtr<QZPObjectAssetTeleport> exit = addTeleport(exitOnly, 0);
    exit->beginContact(character().get(), nullptr, false);
    EXPECT_EQ(exit->heldObject(), nullptr);

    RefPtr<QZPObjectAssetTeleport> t = addTeleport(teleportModel(0, true, true), 50);
    RefPtr<TestAssetObject> unit(TestAssetObject::create(placedUnit(box(20, 20))));
    unit->setTypeFlags(kObjectTypeUnit);
    RefPtr<TestAssetObject> spawned = character(kObjectTypeSpawned);
    RefPtr<TestAssetObject> dying = character();
    dying->setState(kObjectStateDying);
    // The same teleport is tried with each refused object in turn, and it must still hold nothing
    // after every one.
    for (TestAssetObject* other : {unit.get(), spawned.get(), dying.get()}) {
        t->beginContact(other, nullptr, false);
        EXPECT_EQ(t->heldObject(), nullptr);
    }
    t->setInteractionEnabled(false);
    t->beginContact(character().get(), nullptr, false);
    EXPECT_EQ(t->heldObject(), nullptr);
}

// Search Radius 100, with the only partner exactly 100 away (100 - 0 = 100). The check is "below
// the radius", so this partner is out of reach and nothing is sent.
TEST_F(TriggerTest, TeleportWithoutATargetInReachKeepsHolding)
{
    QZModelObjectAssetTeleport* model = teleportModel(1, true, true);
    model->attributeNamed<QZPAttributeFloat>("Search Radius")->setValue(100);
    RefPtr<QZPObjectAssetTeleport> from = addTeleport(model, 0);
    RefPtr<QZPObjectAssetTeleport> far = addTeleport(teleportModel(1, true, true), 100); // not below the radius
    RefPtr<TestAssetObject> hero = character();
    from->beginContact(hero.get(), nullptr, false);
    // Repeated updates with no target leave the hero held and the teleport Active. There is no
    // timeout that lets the hero go.
    from->update(0.1f);
    from->update(0.1f);
    EXPECT_TRUE(field->teleports.empty());
    EXPECT_EQ(from->heldObject(), hero.get());
    EXPECT_EQ(from->state(), kObjectStateActive);
}

TEST_F(TriggerTest, RemovedCharacterFreesTheTeleportAndAGoneTeleportLeavesNoListener)
{
    RefPtr<QZPObjectAssetTeleport> from = addTeleport(teleportModel(1, true, true), 0);
    RefPtr<TestAssetObject> hero = character();
    from->beginContact(hero.get(), nullptr, false);
    from->update(0.1f); // nothing in reach: stays active
    // Interaction is turned off first, to show that the release on removal turns it back on.
    from->setInteractionEnabled(false);
    // The listener on the held hero sees it removed. The teleport then lets go at once, back to
    // Normal, without waiting for an update.
    hero->setState(kObjectStateRemoved);
    EXPECT_EQ(from->heldObject(), nullptr);
    EXPECT_EQ(from->state(), kObjectStateNormal);
    EXPECT_TRUE(from->isInteractionEnabled());

    RefPtr<TestAssetObject> second = character();
    from->beginContact(second.get(), nullptr, false);
    EXPECT_EQ(second->listenerCount(), 1u);
    // The teleport is freed while it still holds `second`. finalize drains the autorelease pool so
    // its destructor runs here, and that destructor must take its listener off `second`.
    from->removeFromParent();
    from.reset(); // the teleport goes while holding
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(second->listenerCount(), 0u);
    // Removing `second` now would call a freed teleport if the listener had been left behind.
    second->setState(kObjectStateRemoved); // must not reach the freed teleport
}

// Only teleports whose Group ID equals the number are listed, in world-node child order. Teleport
// b, group 5, falls between them and is skipped. A null node gives an empty list.
TEST_F(TriggerTest, TeleportGroupListsExactTeleportsInChildOrder)
{
    RefPtr<QZPObjectAssetTeleport> a = addTeleport(teleportModel(2, true, true), 0);
    RefPtr<QZPObjectAssetTeleport> b = addTeleport(teleportModel(5, true, true), 0);
    RefPtr<QZPObjectAssetTeleport> c = addTeleport(teleportModel(2, true, true), 0);
    const std::vector<QZPObject*> group = QZPObjectAssetTeleport::teleportsInGroup(field->worldNode(), 2);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0], a.get());
    EXPECT_EQ(group[1], c.get());
    EXPECT_TRUE(QZPObjectAssetTeleport::teleportsInGroup(nullptr, 2).empty());
}

// Trigger bodies are dynamic but have zero gravity scale and a sensor fixture. They report
// overlaps without falling or pushing anything.
TEST_F(TriggerTest, TriggerBodiesFloatAsSensors)
{
    RefPtr<QZPObjectAssetTeleport> t = addTeleport(teleportModel(0, true, true), 0);
    t->createBody(*world, true);
    ASSERT_NE(t->body(), nullptr);
    EXPECT_EQ(t->body()->GetType(), b2_dynamicBody);
    EXPECT_EQ(t->body()->GetGravityScale(), 0.0f);
    EXPECT_TRUE(t->body()->GetFixtureList()->IsSensor());
}

// With Passed Amount 1, the first character contact goes through untouched and every later one is
// marked for removal. A unit does not count, so the final count is 3: first, second and first
// again.
TEST_F(TriggerTest, GatekeeperPassesItsAmountThenRemovesEveryCharacterContact)
{
    auto* model = create<QZModelObjectAssetGatekeeper>("QZModelObjectAssetGatekeeper");
    model->attributeNamed<QZPAttributeFloat>("Passed Amount")->setValue(1);
    RefPtr<QZPObjectAssetGatekeeper> gate(QZPObjectAssetGatekeeper::create(model));
    RefPtr<TestAssetObject> first = character();
    RefPtr<TestAssetObject> second = character();
    RefPtr<TestAssetObject> unit(TestAssetObject::create(placedUnit(box(20, 20))));
    unit->setTypeFlags(kObjectTypeUnit);

    gate->beginContact(unit.get(), nullptr, false);
    EXPECT_EQ(gate->passedCount(), 0);
    gate->beginContact(first.get(), nullptr, false);
    // -1 means no pending state was set: the gate let this character pass.
    EXPECT_EQ(first->pendingState(), -1);
    gate->beginContact(second.get(), nullptr, false);
    EXPECT_EQ(second->pendingState(), kObjectStateRemoved);
    // The same object touching again is counted as a new pass. It is now past the amount, so it is
    // removed this time.
    gate->beginContact(first.get(), nullptr, false); // a repeated contact counts again
    EXPECT_EQ(first->pendingState(), kObjectStateRemoved);
    EXPECT_EQ(gate->passedCount(), 3);
}

// A screen jump is requested only for a live character. The contact just raises the request, and
// the next update sends it to the field once.
TEST_F(TriggerTest, ScreenJumpActsOnTheNextUpdateOnlyForLiveCharacters)
{
    auto* model = create<QZModelObjectAssetScreenJump>("QZModelObjectAssetScreenJump");
    model->nameAttribute()->setValue("Bonus");
    model->attributeNamed<QZPAttributeBoolean>("Pause Current World")->setValue(true);
    RefPtr<QZPObjectAssetScreenJump> jump(QZPObjectAssetScreenJump::create(model));

    RefPtr<TestAssetObject> dying = character();
    dying->setState(kObjectStateDying);
    jump->beginContact(dying.get(), nullptr, false);
    jump->update(0.1f);
    EXPECT_TRUE(field->jumps.empty());

    jump->beginContact(character().get(), nullptr, false);
    EXPECT_TRUE(field->jumps.empty()) << "never inside the step";
    EXPECT_TRUE(jump->isJumpRequested());
    jump->update(0.1f);
    ASSERT_EQ(field->jumps.size(), 1u);
    // The request carries the model's name attribute and its Pause Current World setting. The
    // default Function gives restart true.
    EXPECT_EQ(field->jumps[0].name, "Bonus");
    EXPECT_TRUE(field->jumps[0].paused);
    EXPECT_TRUE(field->jumps[0].restart);
    // A further update with no new contact sends nothing more, so the request is used up.
    jump->update(0.1f);
    EXPECT_EQ(field->jumps.size(), 1u);

    // The Function attribute is changed on the model after the object was made. The next jump
    // reads it, and kStartCheckpointJump gives a request with restart false.
    model->attributeNamed<QZPAttributeEnum>("Function")->setValue("kStartCheckpointJump");
    jump->beginContact(character().get(), nullptr, false);
    jump->update(0.1f);
    ASSERT_EQ(field->jumps.size(), 2u);
    EXPECT_FALSE(field->jumps[1].restart);
}

// The contacts come as the contact listener gives them (from the listener,
// one per fixture pair), the update as the field's pass after the step.
TEST_F(TriggerTest, ACopyMadeAtATeleportIsLeftAloneByItsGroupWhileItTouchesTheTeleport)
{
    // All three teleports sit at x 0, so the copy overlaps each of them. Only `arrival` knows the
    // copy as its fresh arrival.
    RefPtr<QZPObjectAssetTeleport> arrival = addTeleport(teleportModel(2, true, false), 0);
    RefPtr<QZPObjectAssetTeleport> neighbour = addTeleport(teleportModel(2, true, false), 0);
    RefPtr<QZPObjectAssetTeleport> otherGroup = addTeleport(teleportModel(5, true, false), 0);
    RefPtr<TestAssetObject> copy = character();
    field->worldNode()->addChild(copy.get());
    arrival->addArrival(copy.get());

    // Its first step: the neighbour's touch may begin before the arrival's.
    neighbour->beginContact(copy.get(), nullptr, true);
    EXPECT_EQ(neighbour->heldObject(), nullptr) << "captured before its arrival touch began";
    arrival->beginContact(copy.get(), nullptr, true);
    // The copy touches the arrival through two fixtures, so two endContact calls are needed before
    // that contact is over.
    arrival->beginContact(copy.get(), nullptr, true); // a second fixture's contact
    EXPECT_EQ(arrival->heldObject(), nullptr) << "captured again on arrival";
    otherGroup->beginContact(copy.get(), nullptr, true);
    // Protection from recapture covers only the arrival's own group. Group 5 may capture the copy
    // at once.
    EXPECT_EQ(otherGroup->heldObject(), copy.get()) << "another group may take it";
    // This update is the end of the copy's first step.
    arrival->update(1.0f / 60);

    // Far or near, it is fresh while any contact with its arrival lasts.
    copy->setPosition(CCPoint(1000, 0));
    neighbour->endContact(copy.get(), nullptr);
    neighbour->beginContact(copy.get(), nullptr, true);
    EXPECT_EQ(neighbour->heldObject(), nullptr) << "still touching its arrival";
    // This ends only the first of the two arrival contacts.
    arrival->endContact(copy.get(), nullptr);
    arrival->update(1.0f / 60);
    EXPECT_TRUE(arrival->isFreshArrival(copy.get())) << "one contact goes on";
    arrival->endContact(copy.get(), nullptr);
    EXPECT_FALSE(arrival->isFreshArrival(copy.get()));
    neighbour->endContact(copy.get(), nullptr);
    neighbour->beginContact(copy.get(), nullptr, true);
    // With every arrival contact gone, the copy is no longer fresh, and a new touch by the
    // neighbour captures it.
    EXPECT_EQ(neighbour->heldObject(), copy.get()) << "a new entry once it has left";
}

// A copy counts as a fresh arrival only until the first update, unless a physics contact with its
// arrival began before then.
TEST_F(TriggerTest, ACopyThatNeverTouchedItsTeleportIsNoArrivalAfterItsFirstStep)
{
    RefPtr<QZPObjectAssetTeleport> arrival = addTeleport(teleportModel(2, true, false), 0);
    RefPtr<TestAssetObject> copy = character();
    field->worldNode()->addChild(copy.get());
    arrival->addArrival(copy.get());
    EXPECT_TRUE(arrival->isFreshArrival(copy.get())) << "before its first step";
    // A touch reported by a ground ray is no contact of the physics.
    arrival->beginContact(copy.get(), nullptr, false);
    arrival->update(1.0f / 60);
    EXPECT_FALSE(arrival->isFreshArrival(copy.get()));
}

// The field refuses every copy. The teleport still asks once for this capture, but it keeps the
// hero and does not act on Delete Input Object or Single Use. The target stays enabled.
TEST_F(TriggerTest, ACopyTheFieldRefusesLeavesTheCharacterHeldAndIsNotAskedAgain)
{
    field->acceptsTeleports = false;
    RefPtr<QZPObjectAssetTeleport> from = addTeleport(teleportModel(3, true, true), 0);
    RefPtr<QZPObjectAssetTeleport> to = addTeleport(teleportModel(3, false, false), 200);
    RefPtr<TestAssetObject> hero = character();
    from->beginContact(hero.get(), nullptr, false);
    for (int frame = 0; frame < 3; ++frame) from->update(1.0f / 60);
    // The refused request is still recorded, which is how the test sees that the teleport asked
    // only once over three updates.
    EXPECT_EQ(field->teleports.size(), 1u) << "asked once per capture";
    EXPECT_EQ(hero->state(), kObjectStateNormal) << "the input stays when no copy was made";
    EXPECT_EQ(from->heldObject(), hero.get());
    EXPECT_NE(from->state(), kObjectStateRemoved);
    EXPECT_TRUE(to->isInteractionEnabled());
}
