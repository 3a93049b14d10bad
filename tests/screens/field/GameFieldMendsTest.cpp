/*
 * Checks how the game field handles hard cases: children changing while the field updates them,
 * level resets, sections without width, linkers, placement at a reference node, mirrors,
 * checkpoints, teardown, deletion rules, distance scoring and section building. SetUp registers
 * StandInThing as the maker for the "QZModelObjectAssetLight" kind, so every model that placeThing
 * adds to a section comes out of start() as a StandInThing in the world node. A test can change
 * each one as it is made through the static onMade hook, which must be set before start(), and can
 * change one object's updates through its onUpdate hook. things() then finds these objects among
 * the world node's direct children. TearDown removes the kind and the hook, so neither carries
 * into the next test.
 */
#include "tests/screens/field/FieldFixture.h"

#include "model/catalogue/QZModelLinker.h"
#include "model/catalogue/QZModelObjectAssetLight.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "objects/QZPGameFieldCamera.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <functional>
#include <limits>

using engine::CCNode;
using engine::CCPoint;
using testing_support::LogCapture;

namespace {

// A placed object whose kind, state and behaviour a test chooses.
class StandInThing : public QZPObjectAsset {
public:
    // Runs on every StandInThing that create makes. It is static, so it is shared by all of them.
    // Tests set it before start() to change the objects the field builds, for example to flag them
    // as mirrors or make them move linearly.
    static inline std::function<void(StandInThing&)> onMade;
    // The factory registered in SetUp calls this. The new object is autoreleased, so the pool owns
    // its first reference, and it gets onMade before the field ever sees it.
    static StandInThing* create(QZModelObjectAsset* model)
    {
        auto* thing = new StandInThing(model);
        thing->autorelease();
        if (onMade) onMade(*thing);
        return thing;
    }
    explicit StandInThing(QZModelObjectAsset* model) : QZPObjectAsset(model) {}

    // Counts every update, so a test can tell whether the field's walk over the world reached this
    // object. The base update runs first, then onUpdate, which is free to remove or add world
    // children in the middle of the walk.
    void update(float dt) override
    {
        ++updates;
        QZPObjectAsset::update(dt);
        if (onUpdate) onUpdate(*this);
    }
    // Records whether the node still had a parent at the moment its state became removed, before
    // the base class acts on that state.
    void setState(int s) override
    {
        if (s == kObjectStateRemoved) parentedAtRemoval = getParent() != nullptr;
        QZPObjectAsset::setState(s);
    }
    using QZPObjectAsset::setMovesLinearly;

    // A hook for one object, run after each of its updates. It may set itself to null to run only
    // once.
    std::function<void(StandInThing&)> onUpdate;
    // Counts calls to update on this object.
    int updates = 0;
    // Stays false unless the object had a parent when it was set to the removed state.
    bool parentedAtRemoval = false;
};

class FieldMends : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        StandInThing::onMade = nullptr;
        // The bool the field passes is ignored. Each model of this kind becomes a StandInThing,
        // whatever test set it up.
        QZPObjectAsset::registerKind("QZModelObjectAssetLight", [](QZModelObjectAsset* model, bool) {
            return static_cast<QZPObjectAsset*>(StandInThing::create(model));
        });
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order before the base fixture tears down.
        QZPObjectAsset::unregisterKind("QZModelObjectAssetLight");
        StandInThing::onMade = nullptr;
        FieldFixture::TearDown();
    }

    // Builds an obstacle asset with a 20 by 20 collision box and wraps it in a light object model
    // at `at` inside section s. It returns the model, whose id and links tests use later.
    QZModelObjectAssetLight* placeThing(QZModelLevelSection* s, const CCPoint& at)
    {
        auto* obstacle = create<QZModelAssetObstacle>("QZModelAssetObstacle");
        for (const CCPoint& p : box(20, 20)) obstacle->collisionShape()->addPoint(p);
        auto* placed = create<QZModelObjectAssetLight>("QZModelObjectAssetLight");
        placed->setAsset(obstacle);
        placed->setPosition(at);
        s->addChildObject(placed);
        return placed;
    }

    // Looks only at the world node's direct children. A thing hung under another node, as a linked
    // one is, is not found here.
    static std::vector<StandInThing*> things(QZPScreenScene* field)
    {
        std::vector<StandInThing*> found;
        for (CCNode* node : NodeChildren::list(field->worldNode()))
            if (auto* thing = dynamic_cast<StandInThing*>(node)) found.push_back(thing);
        return found;
    }
};

} // namespace

TEST_F(FieldMends, UpdatesMayRemoveAndAddWorldChildrenDuringTheWalk)
{
    QZModelLevelSection* first = section(1000);
    placeCharacter(first, CCPoint(300, 300));
    placeThing(first, CCPoint(100, 300));
    placeThing(first, CCPoint(200, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    std::vector<StandInThing*> made = things(field);
    ASSERT_EQ(made.size(), 2u);
    // This reference keeps the second object alive after the world drops it, so its update count
    // can still be read at the end.
    const engine::RefPtr<StandInThing> second(made[1]);
    const int updatesBefore = second->updates;
    // The first one takes the second out of the world (its last reference)
    // and puts a fresh node in, once.
    made[0]->onUpdate = [field, victim = second.get()](StandInThing& self) {
        // It removes the victim only while the victim is still in the world. It then clears its
        // own hook, so this runs once, and adds a plain node, so the child list grows during the
        // walk.
        if (victim->getParent() == field->worldNode()) field->worldNode()->removeChild(victim, true);
        self.onUpdate = nullptr;
        field->worldNode()->addChild(CCNode::create());
    };
    step(1);
    EXPECT_EQ(things(field).size(), 1u);
    // The second object comes after the first in the walk, so an update here would mean the walk
    // reached a removed child.
    EXPECT_EQ(second->updates, updatesBefore); // taken out before its turn: skipped
}

TEST_F(FieldMends, ResetEmptiesTheQueuesAndTheMirrorList)
{
    QZModelLevelSection* first = section(1000);
    placeCharacter(first, CCPoint(300, 300));
    QZModelLevelSection* big = section(2000);
    // Forty-five image objects. Adding the section below still counts as one queued creation, not
    // forty-five.
    for (int i = 0; i < 45; ++i) big->addChildObject(create<QZModelObject>("QZModelObjectImage"));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);

    field->addLevelSection(big, 5000);
    EXPECT_EQ(field->queuedCreations(), 1u);
    StandInCharacter* c = character(field);
    ASSERT_NE(c, nullptr);
    field->queueTeleport(c, field->worldNode());
    EXPECT_EQ(field->queuedTeleports(), 1u);
    // After one reset, both queues and the mirror list are empty.
    field->resetLevel();
    EXPECT_EQ(field->queuedCreations(), 0u);
    EXPECT_EQ(field->queuedTeleports(), 0u);
    EXPECT_EQ(field->mirrorCount(), 0u);
}

TEST_F(FieldMends, ResetSetsStateFiveWhileTheObjectIsStillInTheWorld)
{
    QZModelLevelSection* first = section(1000);
    placeCharacter(first, CCPoint(300, 300));
    placeThing(first, CCPoint(100, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    engine::RefPtr<StandInThing> thing(things(field).at(0));
    // Two bodies: the character's and the thing's.
    ASSERT_EQ(field->physicsWorld()->world().GetBodyCount(), 2);
    field->resetLevel();
    EXPECT_EQ(thing->state(), kObjectStateRemoved);
    EXPECT_TRUE(thing->parentedAtRemoval);
    EXPECT_EQ(thing->getParent(), nullptr);
    // The old level's bodies left the world at once (the engine keeps the
    // removed nodes until the frame ends): only the new level's are there.
    EXPECT_EQ(thing->body(), nullptr);
    // Two bodies again: these belong to the rebuilt level's character and thing, since the old
    // thing has lost its body.
    EXPECT_EQ(field->physicsWorld()->world().GetBodyCount(), 2);
}

TEST_F(FieldMends, SectionsWithoutWidthAreRefused)
{
    QZModelLevelSection* first = section(1000);
    placeCharacter(first, CCPoint(300, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    // Zero, negative and NaN widths are each refused. The call returns 0, queues nothing, and logs
    // a line containing "refused".
    for (float width : {0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN()}) {
        LogCapture log;
        QZModelLevelSection* flat = section(width);
        EXPECT_EQ(field->addLevelSection(flat, 100), 0.0f);
        EXPECT_EQ(field->queuedCreations(), 0u);
        EXPECT_TRUE(log.contains("refused"));
    }
    // A null section also returns 0.
    EXPECT_EQ(field->addLevelSection(nullptr, 100), 0.0f);
    // A section with a real width returns that width, 250, and queues one creation.
    EXPECT_EQ(field->addLevelSection(section(250), 100), 250.0f);
    EXPECT_EQ(field->queuedCreations(), 1u);
}

TEST_F(FieldMends, ARefusedSectionIsLoggedOncePerField)
{
    placeCharacter(section(1000), CCPoint(300, 300));
    // Open-ended sections without width: the streaming trigger meets one of
    // them at every step, and again after a reset.
    QZModelLevelSection* flat = section(0, false, -1);
    QZModelLevelSection* sunken = section(-5, false, -1);
    LogCapture log;
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    step(60);
    field->resetLevel();
    step(60);
    const std::string refused = " refused";
    // Over 120 steps and a reset, each bad section is logged exactly once, although the trigger
    // reaches it at every step.
    EXPECT_EQ(log.count("add level section: " + std::to_string(flat->id()) + refused), 1);
    EXPECT_EQ(log.count("add level section: " + std::to_string(sunken->id()) + refused), 1);
    EXPECT_EQ(field->queuedCreations(), 0u);

    // A new field tells it again, once.
    engine::CCDirector::purgeDirector();
    // Draining the pool destroys the old field before a fresh one starts. Clearing the log means
    // only the new field's lines are counted.
    engine::CCPoolManager::sharedPoolManager()->finalize();
    log.clear();
    field = start();
    ASSERT_NE(field, nullptr);
    step(60);
    EXPECT_EQ(log.count("add level section: " + std::to_string(flat->id()) + refused), 1);
}

TEST_F(FieldMends, LinkersNeverMakeALoop)
{
    // Set before start(), so each thing the field builds moves linearly. With that, the linker
    // below is expected to hang y under x.
    StandInThing::onMade = [](StandInThing& thing) { thing.setMovesLinearly(true); };
    QZModelLevelSection* first = section(1000);
    placeCharacter(first, CCPoint(300, 300));
    QZModel* x = placeThing(first, CCPoint(100, 300));
    QZModel* y = placeThing(first, CCPoint(200, 300));
    // Three linkers: x to y, y to x, and x to itself. Only x to y is expected to take effect. The
    // other two would close a loop or attach x to itself.
    for (auto ends : {std::make_pair(x, y), std::make_pair(y, x), std::make_pair(x, x)}) {
        auto* linker = create<QZModelLinker>("QZModelLinker");
        linker->setObjectA(ends.first);
        linker->setObjectB(ends.second);
        first->addChildLinker(linker);
    }
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    CCNode* nodeX = field->worldNode()->getChildByTag(static_cast<int>(x->id()));
    ASSERT_NE(nodeX, nullptr);
    CCNode* nodeY = nodeX->getChildByTag(static_cast<int>(y->id()));
    ASSERT_NE(nodeY, nullptr); // y hangs under x
    EXPECT_EQ(nodeY->getParent(), nodeX);
    EXPECT_EQ(nodeX->getParent(), field->worldNode()); // and x not under y
    // Attached where it was: (200, 300) in the world is (100, 0) under x.
    EXPECT_NEAR(nodeY->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(nodeY->getPositionY(), 0, 1e-3);
    // Runs three frames with the linked pair in place. Nothing is checked afterwards.
    step(3);
}

TEST_F(FieldMends, ObjectsAtAReferenceKeepTheQuadrantAndNeedFinitePositions)
{
    QZModelLevelSection* first = section(1000);
    placeCharacter(first, CCPoint(300, 300));
    // This model is placed in a second section and serves as the template for createObjectAt.
    QZModel* model = placeThing(section(1000), CCPoint(0, 0));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    // The angles fall in three different quadrants. The made object must keep its rotation within
    // 0.01 degrees and sit at the reference's x of 50.
    for (float degrees : {30.0f, 135.0f, -120.0f}) {
        engine::RefPtr<CCNode> reference(CCNode::create());
        reference->setPosition(CCPoint(50, 60));
        reference->setRotation(degrees);
        QZPObject* made = field->createObjectAt(model, reference.get());
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(made->getRotation(), degrees, 1e-2) << degrees;
        EXPECT_NEAR(made->getPositionX(), 50, 1e-3);
    }
    engine::RefPtr<CCNode> lost(CCNode::create());
    lost->setPosition(CCPoint(std::numeric_limits<float>::quiet_NaN(), 0));
    // A reference at NaN makes nothing. So does a null model.
    EXPECT_EQ(field->createObjectAt(model, lost.get()), nullptr);
    EXPECT_EQ(field->createObjectAt(nullptr, lost.get()), nullptr);

    // A unit whose y is not a number spawns nothing.
    const size_t before = field->worldNode()->getChildrenCount();
    engine::RefPtr<QZPObjectAsset> spawned(QZPObjectAsset::createObjectForModel(model));
    engine::RefPtr<QZPObjectAsset> unit(QZPObjectAsset::createObjectForModel(model));
    field->worldNode()->addChild(unit.get());
    unit->setPosition(CCPoint(10, std::numeric_limits<float>::infinity()));
    field->addObjectAtUnit(spawned.get(), unit.get());
    EXPECT_EQ(spawned->getParent(), nullptr);
    EXPECT_EQ(field->worldNode()->getChildrenCount(), before + 1);
}

TEST_F(FieldMends, MirrorsRedrawTheFieldOnceEachThroughThePlainVisit)
{
    // Flags every thing as a mirror, so the field lists both of them.
    StandInThing::onMade = [](StandInThing& thing) { thing.setTypeFlags(kObjectTypeMirror); };
    QZModelLevelSection* first = section(1000);
    placeCharacter(first, CCPoint(300, 300));
    placeThing(first, CCPoint(100, 300));
    placeThing(first, CCPoint(200, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->mirrorCount(), 2u);
    int begins = 0;
    int ends = 0;
    bool overlayShownInMirror = true;
    // The begin callback counts mirror passes and records whether the overlay was visible during
    // one. The end callback counts how many passes finished.
    QZPScreenScene::setMirrorRenderer({[&](QZPObject*) {
                                           ++begins;
                                           overlayShownInMirror = field->overlay() && field->overlay()->isVisible();
                                       },
                                       [&](QZPObject*) { ++ends; }});
    // One visit of the field must call begin and end once for each of the two mirrors. The overlay
    // is hidden while a mirror draws and visible again afterwards.
    field->visit();
    // Cleared straight after the visit, so the shared renderer keeps no callbacks that capture
    // this test's locals by reference.
    QZPScreenScene::setMirrorRenderer({});
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(overlayShownInMirror);
    ASSERT_NE(field->overlay(), nullptr);
    EXPECT_TRUE(field->overlay()->isVisible());

    // A removed mirror leaves the list.
    things(field).at(0)->setState(kObjectStateRemoved);
    // The removal only takes effect at the next step, when the mirror list is rebuilt.
    step(1);
    EXPECT_EQ(field->mirrorCount(), 1u);
}

TEST_F(FieldMends, CheckpointIsRestoredWithCharactersMadeAfterwards)
{
    QZModelLevelSection* first = section(1000);
    QZModelLevelSection* init = section(1000, true);
    placeCharacter(init, CCPoint(300, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(character(field), nullptr);

    // This field keeps its own record ("Level") besides the global one.
    scoreRecordFor("").points.session = 7;
    // The scores at the time of the checkpoint: 7 in the global record and 4 in the field's own
    // record.
    scoreRecordFor("Level").points.session = 4;
    field->setCheckpoint(CCPoint(800, 400), static_cast<int>(first->id()));
    const QZPCheckpointRecord* record = currentCheckpointRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->position, CCPoint(800, 400));
    EXPECT_EQ(record->sectionId, static_cast<int>(first->id()));
    EXPECT_NEAR(record->cameraPosition.x, -500, 0.01);
    EXPECT_NEAR(record->cameraPosition.y, 0, 0.01);

    // The scores change after the checkpoint. The restart must bring back 7 and 4.
    scoreRecordFor("").points.session = 20;
    scoreRecordFor("Level").points.session = 13;
    field->requestRestart(); // as a lost life does
    step(1);
    StandInCharacter* c = character(field);
    ASSERT_NE(c, nullptr);
    // Made by createCharacters after the restore, and still put at the checkpoint.
    EXPECT_NEAR(c->getPositionX(), 800, 1);
    EXPECT_NEAR(c->getPositionY(), 400, 1);
    // The world node must come back within 20 of the camera x stored with the checkpoint, which is
    // -500.
    EXPECT_NEAR(field->worldNode()->getPositionX(), -500, 20);
    EXPECT_EQ(scoreRecordFor("").points.session, 7);
    EXPECT_EQ(scoreRecordFor("Level").points.session, 4);
    EXPECT_GE(field->travelledDistance(), 1900);
}

TEST_F(FieldMends, DestroyingTheFieldLeavesNoBody)
{
    QZModelLevelSection* first = section(1000);
    placeCharacter(first, CCPoint(300, 300));
    placeThing(first, CCPoint(100, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    step(5);
    // The character counter shows one live character while the field runs.
    EXPECT_EQ(StandInCharacter::alive, 1);
    engine::CCDirector::purgeDirector();
    QZPScreenNavigator::purgeShared(); // it holds the scene it built
    // Only once the autorelease pool is drained does the last character go, bringing the counter
    // to zero.
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(StandInCharacter::alive, 0);
}

TEST_F(FieldMends, RemovalTestExemptions)
{
    QZModelLevelSection* first = section(1000);
    placeCharacter(first, CCPoint(300, 300));
    QZModel* model = placeThing(section(1000), CCPoint(0, 0));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    struct Case {
        int type;
        int state;
        bool removed;
    };
    // Characters stay unless they are dying, and power-ups stay only while active. Text, group and
    // background objects stay in the normal state, while a unit is removed.
    const Case cases[] = {
        {kObjectTypeCharacter, kObjectStateNormal, false}, {kObjectTypeCharacter, kObjectStateDying, true},
        {kObjectTypePowerup, kObjectStateActive, false},   {kObjectTypePowerup, kObjectStateNormal, true},
        {kObjectTypeText, kObjectStateNormal, false},      {kObjectTypeGroup, kObjectStateNormal, false},
        {kObjectTypeBackground, kObjectStateNormal, false}, {kObjectTypeUnit, kObjectStateNormal, true},
    };
    for (const Case& c : cases) {
        engine::RefPtr<QZPObjectAsset> object(QZPObjectAsset::createObjectForModel(model));
        object->setTypeFlags(c.type);
        object->setState(c.state);
        // Every case is put at the same far-off position, so only its type and state decide
        // whether it is removed.
        object->setPosition(CCPoint(500, -5000));
        field->checkDeletion(object.get());
        EXPECT_EQ(object->state() == kObjectStateRemoved, c.removed) << c.type << " " << c.state;
    }
    // A unit holding an active power-up stays.
    engine::RefPtr<QZPObjectAsset> unit(QZPObjectAsset::createObjectForModel(model));
    unit->setTypeFlags(kObjectTypeUnit);
    unit->setPosition(CCPoint(500, -5000));
    // Held through a raw pointer. Once added, the unit's child list keeps it.
    QZPObjectAsset* held = QZPObjectAsset::createObjectForModel(model);
    held->setTypeFlags(kObjectTypePowerup);
    held->setState(kObjectStateActive);
    unit->addChild(held);
    field->checkDeletion(unit.get());
    EXPECT_EQ(unit->state(), kObjectStateNormal);
}

TEST_F(FieldMends, DistanceScoresOnlyWhileACharacterLives)
{
    placeCharacter(section(100000), CCPoint(300, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    // Setting minimum and maximum both to 5 fixes the scroll speed, so ten steps should score
    // about 50.
    QZPGameplaySettings::instance()->setGameSpeedMin(5);
    QZPGameplaySettings::instance()->setGameSpeedMax(5);
    const float before = scoreRecordFor("").distance.session;
    step(10);
    const float gained = scoreRecordFor("").distance.session - before;
    // The camera scrolls 5 pixels a frame along the game direction.
    EXPECT_NEAR(gained, 50, 6);
    // The field's own record must track the global distance.
    EXPECT_NEAR(scoreRecordFor("Level").distance.session, scoreRecordFor("").distance.session, 1e-3);
}

TEST_F(FieldMends, SectionsBuildTextsGroupsAndBackgrounds)
{
    QZModelLevelSection* first = section(1000);
    placeCharacter(first, CCPoint(300, 300));
    auto* label = create<QZModelObject>("QZModelObjectLabel");
    label->setPosition(CCPoint(40, 50));
    first->addChildObject(label);
    auto* group = create<QZModelObject>("QZModelObjectGroup");
    first->addChildObject(group);
    auto* background = create<QZModelObject>("QZModelObjectBackground");
    background->setScale(CCPoint(0, -2)); // made visible: neither axis may be flat
    scene->addScreenChild(background);
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    auto* text = dynamic_cast<QZPObject*>(field->worldNode()->getChildByTag(static_cast<int>(label->id())));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->typeFlags(), kObjectTypeText);
    EXPECT_EQ(text->getPosition(), CCPoint(0, 0)); // the section's origin; the label inside keeps the model's place
    int groups = 0;
    int backgrounds = 0;
    for (CCNode* node : NodeChildren::list(field->worldNode())) {
        auto* object = dynamic_cast<QZPObject*>(node);
        if (object && object->typeFlags() == kObjectTypeGroup) ++groups;
        if (object && object->typeFlags() == kObjectTypeBackground) ++backgrounds;
    }
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(backgrounds, 1);
    // After start, the background model's scale at (0, 0) must read 0.1 on both axes.
    EXPECT_EQ(background->scaleAt(0, 0), CCPoint(0.1f, 0.1f));
    // A level reset keeps the backgrounds and rebuilds the rest.
    field->resetLevel();
    backgrounds = 0;
    for (CCNode* node : NodeChildren::list(field->worldNode())) {
        auto* object = dynamic_cast<QZPObject*>(node);
        if (object && object->typeFlags() == kObjectTypeBackground) ++backgrounds;
    }
    EXPECT_EQ(backgrounds, 1);
    step(3);
}

TEST_F(FieldMends, LinkersJoinBodiesWithMotorsAndFollowMissingPowerups)
{
    QZModelLevelSection* first = section(1000);
    placeCharacter(first, CCPoint(300, 300));
    QZModel* a = placeThing(first, CCPoint(100, 300));
    QZModel* b = placeThing(first, CCPoint(200, 300));
    QZModel* c = placeThing(first, CCPoint(400, 300));
    QZModel* hanging = placeThing(first, CCPoint(500, 300));
    // A power-up model whose kind makes nothing: as if it did not appear.
    auto* missing = create<QZModelObject>("QZModelObjectAssetPowerup");
    first->addChildObject(missing);
    struct Link {
        QZModel* a;
        QZModel* b;
        float speed;
        bool button;
    };
    // Four links. Speed 0 leaves the motor off, speed 2.5 turns it on, and the button-activated
    // link at speed 1 also has it on. The fourth starts from the power-up that makes nothing.
    for (const Link& l : {Link{a, b, 0, false}, Link{b, c, 2.5f, false}, Link{a, c, 1, true}, Link{missing, hanging, 0, false}}) {
        auto* linker = create<QZModelLinker>("QZModelLinker");
        linker->setObjectA(l.a);
        linker->setObjectB(l.b);
        linker->attributeNamed<QZPAttributeFloat>("Speed")->setValue(l.speed);
        linker->attributeNamed<QZPAttributeFloat>("Torque")->setValue(10);
        linker->attributeNamed<QZPAttributeBoolean>("Button Activated")->setValue(l.button);
        first->addChildLinker(linker);
    }
    LogCapture log;
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    // Three motors are logged, one for each of the first three links. The link from the missing
    // power-up makes no motor.
    EXPECT_EQ(log.count("Created motor at:"), 3);
    std::vector<const b2RevoluteJoint*> joints;
    for (const b2Joint* j = field->physicsWorld()->world().GetJointList(); j; j = j->GetNext())
        joints.push_back(static_cast<const b2RevoluteJoint*>(j));
    ASSERT_EQ(joints.size(), 3u);
    int motorsOn = 0;
    for (const b2RevoluteJoint* joint : joints) {
        EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 10);
        if (joint->IsMotorEnabled()) ++motorsOn;
        if (joint->IsMotorEnabled() && joint->GetMotorSpeed() != 0) {
            // The joint's speed has the opposite sign to the linker's attribute: 2.5 becomes -2.5.
            EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), -2.5f);
        }
    }
    EXPECT_EQ(motorsOn, 2); // speed 2.5, and the button-driven one; speed 0 leaves it off
    EXPECT_EQ(field->inputController()->motorCount(), 1u);

    // The object hanging on the power-up that did not appear leaves through state 5.
    step(1);
    // By the next step, the object linked to the missing power-up is gone from the world.
    EXPECT_EQ(field->worldNode()->getChildByTag(static_cast<int>(hanging->id())), nullptr);
    // A reset drops the old motor with its joint; the rebuilt section brings a new one.
    field->resetLevel();
    // After the reset, the input controller again holds one motor, and the world again holds three
    // joints.
    EXPECT_EQ(field->inputController()->motorCount(), 1u);
    EXPECT_EQ(field->physicsWorld()->world().GetJointCount(), 3);
    // Runs two frames on the rebuilt level. Nothing is checked afterwards.
    step(2);
}
