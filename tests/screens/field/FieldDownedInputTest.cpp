// What the player holds while a character is down, on a game field with real
// characters (no gravity: each floats where it was placed, and only what it
// is given moves it): the downed one takes none of it, paused or not; the
// next life starts without the keys held before (the restart forgets them;
// the stick is a state, it drives the next life) and takes a new press; in a
// game of two, the one still in the game goes on with what is held until
// the game is over; and a portal sends on no copy of a character that went
// down while it held it or had it queued.
#include "tests/screens/field/FieldFixture.h"
#include "tests/objects/support/CaseName.h"

#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/QZModelObjectAssetTeleport.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "objects/QZPObjectAssetTeleport.h"
#include "objects/QZPObjectKinds.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputSource.h"
#include "screens/NodeChildren.h"

#include <box2d/b2_body.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <vector>

using engine::CCPoint;

namespace {

const QZPInputSource kKey = QZPInputSource::key(0x51);

class FieldDowned : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        QZPObjectKinds::install();
        QZPObjectAsset::registerKind("QZModelObjectAssetCharacter", &QZPObjectAssetCharacter::make);
        QZPObjectAsset::registerKind("QZModelObjectAssetTeleport", [](QZModelObjectAsset* model, bool owns) {
            return static_cast<QZPObjectAsset*>(QZPObjectAssetTeleport::create(model, owns));
        });
        // Down for a second.
        characterAsset->attributeNamed<QZPAttributeAnimation>("Defeated Animation")->setAnimation(animation(1, false));
        characterAsset->attributeNamed<QZPAttributeAnimation>("Default Animation")->setAnimation(animation(1, true));
        characterAsset->attributeNamed<QZPAttributeAnimation>("Bullet Animation")->setAnimation(animation(0.5f, true));
        auto* gameplay = create<QZModelComponentCharacterGameplaySettings>("QZModelComponentCharacterGameplaySettings");
        gameplay->attributeNamed<QZPAttributePoint>("Max Speed")->setValue(CCPoint(10, 10));
        gameplay->attributeNamed<QZPAttributePoint>("Bounce Force")->setValue(CCPoint(0, 0));
        // In the air (always, without gravity) a run dies away once let go.
        gameplay->attributeNamed<QZPAttributePoint>("Air Drag")->setValue(CCPoint(0.8f, 0.8f));
        gameplay->attributeNamed<QZPAttributeFloat>("Left Lean Force")->setValue(0.5f);
        gameplay->attributeNamed<QZPAttributeFloat>("Right Lean Force")->setValue(0.5f);
        gameplay->attributeNamed<QZPAttributeBoolean>("Fixed Rotation")->setValue(false);
        characterAsset->addChild(gameplay);
    }
    void TearDown() override
    {
        QZPObjectAsset::unregisterKind("QZModelObjectAssetTeleport");
        FieldFixture::TearDown();
    }

    QZModelAnimation* animation(float seconds, bool looped)
    {
        auto* made = create<QZModelAnimation>("QZModelAnimation");
        made->setDuration(seconds);
        made->setLooped(looped);
        return made;
    }

    // The field's characters in the state given (live: below dying).
    static std::vector<QZPObjectAssetCharacter*> characters(QZPScreenScene* field, bool live = true)
    {
        std::vector<QZPObjectAssetCharacter*> found;
        for (engine::CCNode* node : NodeChildren::list(field->worldNode())) {
            auto* c = dynamic_cast<QZPObjectAssetCharacter*>(node);
            if (c && (live ? c->state() < kObjectStateDying : c->state() == kObjectStateDying)) found.push_back(c);
        }
        return found;
    }

    // Shots fired so far: spawned copies seen on the field after each frame
    // (a shot leaves once off the screen).
    int shots(QZPScreenScene* field)
    {
        for (engine::CCNode* node : NodeChildren::list(field->worldNode())) {
            auto* object = dynamic_cast<QZPObject*>(node);
            if (!object || !(object->typeFlags() & kObjectTypeSpawned)) continue;
            const auto seen = [node](const engine::RefPtr<engine::CCNode>& shot) { return shot.get() == node; };
            if (std::none_of(m_seen.begin(), m_seen.end(), seen)) m_seen.emplace_back(node);
        }
        return static_cast<int>(m_seen.size());
    }
    // Frames, counting the shots of each.
    void run(QZPScreenScene* field, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            step(1);
            shots(field);
        }
    }

    // Frames until a character of the next life is in the game.
    QZPObjectAssetCharacter* nextLife(QZPScreenScene* field)
    {
        for (int frame = 0; frame < 600; ++frame) {
            if (!characters(field).empty()) return characters(field).front();
            run(field, 1);
        }
        return nullptr;
    }

private:
    std::vector<engine::RefPtr<engine::CCNode>> m_seen;
};

// How much the held input moves a character: its turning, its run, its shots.
struct Held {
    const char* name;
    std::function<void(QZPInputController*)> press;
    std::function<void(QZPInputController*)> release;
    bool isState; // the gamepad stick: a state that the restart keeps
};

float acting(const Held& held, QZPObjectAssetCharacter* c)
{
    const std::string name = held.name;
    if (name.find("lean") != std::string::npos) return std::fabs(c->body()->GetAngularVelocity());
    return std::fabs(c->body()->GetLinearVelocity().x);
}

bool shoots(const Held& held) { return std::string(held.name).find("shoot") != std::string::npos; }

class HeldThroughADeath : public FieldDowned, public ::testing::WithParamInterface<Held> {};

} // namespace

TEST_P(HeldThroughADeath, TheDownedTakesNoneOfItAndTheNextLifeTakesANewPress)
{
    const Held& c = GetParam();
    giveLives(2);
    placeCharacter(section(100000), CCPoint(300, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    QZPInputController* hub = field->inputController();
    run(field, 10);
    const engine::RefPtr<QZPObjectAssetCharacter> first(characters(field).front());
    int fired = shots(field);
    c.press(hub);
    run(field, 20);
    if (shoots(c))
        ASSERT_GT(shots(field), fired) << c.name << ": no shot before the hit";
    else
        ASSERT_GT(acting(c, first.get()), 1) << c.name << ": it does not act before the hit";

    first->setState(kObjectStateDying);
    const CCPoint at = first->getPosition();
    const float angle = first->body()->GetAngle();
    fired = shots(field);
    for (int frame = 0; frame < 50; ++frame) {
        run(field, 1);
        if (first->state() != kObjectStateDying) break; // the restart took it away
        ASSERT_NEAR(first->getPositionX(), at.x, 1) << c.name << ": the downed one moved, frame " << frame;
        ASSERT_NEAR(first->body()->GetAngle(), angle, 0.05f) << c.name << ": the downed one turned, frame " << frame;
        ASSERT_EQ(shots(field), fired) << c.name << ": the downed one shot, frame " << frame;
    }

    // Still held at the restart: only the stick drives the next life.
    QZPObjectAssetCharacter* next = nextLife(field);
    ASSERT_NE(next, nullptr) << c.name << ": no next life";
    ASSERT_NE(next, first.get());
    fired = shots(field);
    run(field, 20);
    if (shoots(c)) {
        EXPECT_EQ(shots(field) > fired, c.isState) << c.name << ": the next life and what is still held";
    } else {
        EXPECT_EQ(acting(c, next) > 1, c.isState) << c.name << ": the next life and what is still held";
    }

    // Let go and pressed again: the next life takes it.
    c.release(hub);
    run(field, 30);
    ASSERT_LT(acting(c, next), 1) << c.name << ": still acting after the release";
    fired = shots(field);
    c.press(hub);
    run(field, 20);
    if (shoots(c))
        EXPECT_GT(shots(field), fired) << c.name << ": the next life does not take a new press";
    else
        EXPECT_GT(acting(c, next), 1) << c.name << ": the next life does not take a new press";
    c.release(hub);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeldThroughADeath,
    ::testing::Values(
        Held{"lean left on a key", [](QZPInputController* h) { h->actionBegin(kCharacterRotateLeftButton, nullptr, kKey); },
             [](QZPInputController* h) { h->actionEnd(kCharacterRotateLeftButton, nullptr, kKey); }, false},
        Held{"lean right on a key", [](QZPInputController* h) { h->actionBegin(kCharacterRotateRightButton, nullptr, kKey); },
             [](QZPInputController* h) { h->actionEnd(kCharacterRotateRightButton, nullptr, kKey); }, false},
        Held{"move right on a key", [](QZPInputController* h) { h->actionBegin(kCharacterMoveRightButton, nullptr, kKey); },
             [](QZPInputController* h) { h->actionEnd(kCharacterMoveRightButton, nullptr, kKey); }, false},
        Held{"shoot on the gamepad", [](QZPInputController* h) { h->gamepadButtonPressed(1); },
             [](QZPInputController* h) { h->gamepadButtonReleased(1); }, false},
        Held{"shoot on a key", [](QZPInputController* h) { h->actionBegin(kCharacterShootButton, nullptr, kKey); },
             [](QZPInputController* h) { h->actionEnd(kCharacterShootButton, nullptr, kKey); }, false},
        Held{"the gamepad stick to the right", [](QZPInputController* h) { h->gamepadAxisMoved(32000, 1); },
             [](QZPInputController* h) { h->gamepadAxisMoved(0, 1); }, true}),
    CaseName());

// --- paused while down

TEST_F(FieldDowned, APauseWhileDownGivesTheDownedNothingOfWhatIsHeldOrLetGo)
{
    giveLives(2);
    placeCharacter(section(100000), CCPoint(300, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    QZPInputController* hub = field->inputController();
    run(field, 10);
    const engine::RefPtr<QZPObjectAssetCharacter> hit(characters(field).front());
    hub->actionBegin(kCharacterRotateLeftButton, nullptr, kKey);
    hub->actionBegin(kCharacterMoveRightButton, nullptr, kKey);
    run(field, 20);
    ASSERT_GT(std::fabs(hit->body()->GetAngularVelocity()), 1) << "no lean before the hit";

    hit->setState(kObjectStateDying);
    const CCPoint at = hit->getPosition();
    const float angle = hit->body()->GetAngle();
    run(field, 5);
    field->pause(nullptr);
    ASSERT_TRUE(field->isPaused());
    // Let go and pressed again while paused, and the stick pushed.
    hub->actionEnd(kCharacterRotateLeftButton, nullptr, kKey);
    hub->actionBegin(kCharacterRotateRightButton, nullptr, kKey);
    hub->gamepadAxisMoved(32000, 1);
    run(field, 30);
    ASSERT_TRUE(field->popUiAndResume());
    for (int frame = 0; frame < 20; ++frame) {
        run(field, 1);
        if (hit->state() != kObjectStateDying) break; // the restart took it away
        ASSERT_NEAR(hit->getPositionX(), at.x, 1) << "the downed one moved, frame " << frame;
        ASSERT_NEAR(hit->body()->GetAngle(), angle, 0.05f) << "the downed one turned, frame " << frame;
    }
    hub->actionEnd(kCharacterRotateRightButton, nullptr, kKey);
    hub->actionEnd(kCharacterMoveRightButton, nullptr, kKey);
    hub->gamepadAxisMoved(0, 1);
    QZPObjectAssetCharacter* next = nextLife(field);
    ASSERT_NE(next, nullptr) << "no next life";
    hub->actionBegin(kCharacterRotateRightButton, nullptr, kKey);
    run(field, 20);
    EXPECT_GT(std::fabs(next->body()->GetAngularVelocity()), 1) << "the next life does not take a new press";
}

// --- two characters: the second goes down while the first holds on

TEST_F(FieldDowned, TheOneInTheGameGoesOnUntilBothAreDownAndTheGameIsOver)
{
    giveLives(1);
    QZModelLevelSection* s = section(100000);
    placeCharacter(s, CCPoint(300, 300));
    placeCharacter(s, CCPoint(300, 500));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    QZPInputController* hub = field->inputController();
    run(field, 10);
    std::vector<QZPObjectAssetCharacter*> both = characters(field);
    ASSERT_EQ(both.size(), 2u);
    const engine::RefPtr<QZPObjectAssetCharacter> first(both[0]);
    const engine::RefPtr<QZPObjectAssetCharacter> second(both[1]);
    hub->actionBegin(kCharacterRotateLeftButton, nullptr, kKey);
    hub->gamepadButtonPressed(1);
    run(field, 20);

    second->setState(kObjectStateDying);
    const float secondAngle = second->body()->GetAngle();
    const float firstTurning = std::fabs(first->body()->GetAngularVelocity());
    ASSERT_GT(firstTurning, 1) << "no lean before the hit";
    int fired = shots(field);
    run(field, 30);
    EXPECT_GE(std::fabs(first->body()->GetAngularVelocity()), firstTurning) << "the first stopped leaning";
    EXPECT_GT(shots(field), fired) << "the first stopped shooting";
    EXPECT_NEAR(second->body()->GetAngle(), secondAngle, 0.05f) << "the downed second one turned";
    EXPECT_FALSE(field->isGameOver());

    first->setState(kObjectStateDying);
    const float firstAngle = first->body()->GetAngle();
    fired = shots(field);
    for (int frame = 0; frame < 300 && !field->isGameOver(); ++frame) {
        run(field, 1);
        if (first->state() == kObjectStateDying) {
            ASSERT_NEAR(first->body()->GetAngle(), firstAngle, 0.05f) << "the downed first one turned, frame " << frame;
        }
        ASSERT_EQ(shots(field), fired) << "a downed one shot, frame " << frame;
    }
    ASSERT_TRUE(field->isGameOver());
    hub->actionEnd(kCharacterRotateLeftButton, nullptr, kKey);
    hub->gamepadButtonReleased(1);

    // A new game: both take a new press.
    field->restartFromStart();
    run(field, 5);
    both = characters(field);
    ASSERT_EQ(both.size(), 2u) << "not two characters in the new game";
    hub->actionBegin(kCharacterRotateLeftButton, nullptr, kKey);
    run(field, 20);
    for (QZPObjectAssetCharacter* c : both)
        EXPECT_GT(std::fabs(c->body()->GetAngularVelocity()), 1) << "a character of the new game does not lean";
    hub->actionEnd(kCharacterRotateLeftButton, nullptr, kKey);
}

// --- a portal and a character that goes down

namespace {

struct PortalCase {
    const char* name;
    bool held; // held by an entry whose partner comes into reach later; else queued as it goes down
};

class PortalAndTheDowned : public FieldDowned, public ::testing::WithParamInterface<PortalCase> {
protected:
    QZModelObjectAssetTeleport* portal(const CCPoint& at, bool exitOnly)
    {
        auto* made = create<QZModelObjectAssetTeleport>("QZModelObjectAssetTeleport");
        made->attributeNamed<QZPAttributeFloat>("Group ID")->setValue(1);
        made->attributeNamed<QZPAttributeFloat>("Search Radius")->setValue(500);
        made->attributeNamed<QZPAttributeBoolean>("Single Use")->setValue(false);
        made->attributeNamed<QZPAttributeBoolean>("Exit Only")->setValue(exitOnly);
        made->setPosition(at);
        return made;
    }
};

} // namespace

TEST_P(PortalAndTheDowned, NoCopyOfTheDownedCharacterPlaysOn)
{
    const PortalCase& c = GetParam();
    giveLives(2);
    QZModelLevelSection* s = section(100000);
    placeCharacter(s, CCPoint(300, 300));
    // An entry on the character; its partner, out of its reach, comes later.
    if (c.held) s->addChildObject(portal(CCPoint(300, 300), false));
    QZModelObjectAssetTeleport* exit = portal(CCPoint(1400, 300), true);
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    run(field, 10);
    const std::vector<QZPObjectAssetCharacter*> live = characters(field);
    ASSERT_EQ(live.size(), 1u) << c.name << ": sent on before the test";
    const engine::RefPtr<QZPObjectAssetCharacter> hit(live.front());
    const CCPoint at = hit->getPosition();

    QZPScreenScene::Placement placement;
    placement.model = exit;
    placement.x = c.held ? -1000 : 0;
    QZPObject* target = field->createObject(placement);
    ASSERT_NE(target, nullptr);
    if (c.held) {
        hit->setState(kObjectStateDying);
    } else {
        ASSERT_TRUE(field->queueTeleport(hit.get(), target));
        hit->setState(kObjectStateDying);
    }
    for (int frame = 0; frame < 20; ++frame) {
        run(field, 1);
        ASSERT_TRUE(characters(field).empty()) << c.name << ": a copy of the downed character plays on, frame " << frame;
        ASSERT_FALSE(field->inputController()->hasLiveCharacter()) << c.name << ": a live character, frame " << frame;
        ASSERT_EQ(hit->state(), kObjectStateDying) << c.name << ": the downed one was taken away, frame " << frame;
        ASSERT_NEAR(hit->getPositionX(), at.x, 1) << c.name << ": the downed one moved, frame " << frame;
    }
    // The next life comes as after any death.
    EXPECT_NE(nextLife(field), nullptr) << c.name << ": no next life";
}

INSTANTIATE_TEST_SUITE_P(Table, PortalAndTheDowned,
                         ::testing::Values(PortalCase{"held by an entry", true},
                                           PortalCase{"queued as it goes down", false}),
                         CaseName());
