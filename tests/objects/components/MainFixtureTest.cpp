// The owner's main fixture and the components that swap their shapes in for
// it: a replacement keeps the filter, sensor flag, density, friction and
// restitution; only the holder of a swapped fixture puts the own shape back;
// a move and a slide on one body never destroy each other's fixtures.
#include "model/catalogue/QZFixtureDefinition.h"
#include "objects/components/QZComponentIsoJump.h"
#include "objects/components/QZComponentMove.h"
#include "objects/components/QZComponentSlide.h"
#include "tests/objects/components/ComponentFixture.h"

#include <box2d/b2_polygon_shape.h>

using engine::CCPoint;
using engine::RefPtr;

namespace {

// A kind that makes its body's fixtures itself and names none the main one.
class OwnFixturesObject : public TestAssetObject {
public:
    using TestAssetObject::TestAssetObject;
    using QZPObjectAsset::setMainFixture;
};

// Shared helpers for the main-fixture tests: mark the main fixture with values unlike Box2D's
// defaults, check that a fixture still carries them, measure a box fixture's half width in pixels,
// and build a fixture definition from a fresh box asset.
class MainFixtureTest : public ComponentFixture {
protected:
    // A character's filter on the main fixture, and other values that must survive swaps.
    static void markMainFixture(TestAssetObject& object)
    {
        // The object must already have a body and a main fixture, because the fixture is used
        // without a null check.
        b2Fixture* f = object.mainFixture();
        b2Filter filter;
        // Category 0x0002, mask 0x0001 and group -1 all differ from Box2D's default filter
        // (category 1, mask 0xFFFF, group 0), so a swap that fell back to a default filter would
        // fail expectMarked.
        filter.categoryBits = 0x0002;
        filter.maskBits = 0x0001;
        filter.groupIndex = -1;
        f->SetFilterData(filter);
        f->SetDensity(2.5f);
        f->SetFriction(0.7f);
        f->SetRestitution(0.3f);
        // Box2D does not recompute mass when a fixture's density changes, so the body's mass is
        // reset here; otherwise later mass checks would still see the old density.
        object.body()->ResetMassData();
    }
    static void expectMarked(const b2Fixture* f)
    {
        // A fatal assertion inside a helper returns only from the helper, so a null fixture stops
        // the value checks without crashing on the dereferences below.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetFilterData().categoryBits, 0x0002);
        EXPECT_EQ(f->GetFilterData().maskBits, 0x0001);
        EXPECT_EQ(f->GetFilterData().groupIndex, -1);
        EXPECT_FLOAT_EQ(f->GetDensity(), 2.5f);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.7f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.3f);
        EXPECT_FALSE(f->IsSensor());
        // The fixture's user data must name the same object as its body's, so a replacement
        // fixture has to be tagged with its owner as well.
        EXPECT_EQ(QZPBodyUserData::objectOf(f), QZPBodyUserData::objectOf(f->GetBody()));
    }
    // Half the width of the fixture's box, in pixels.
    static float halfWidth(const b2Fixture* f)
    {
        // Assumes the fixture is a polygon, which holds for the box shapes these tests build.
        const auto* polygon = static_cast<const b2PolygonShape*>(f->GetShape());
        // Boxes are centred on the body, so the largest vertex x is the positive half width;
        // starting from 0 is enough.
        float most = 0;
        for (int i = 0; i < polygon->m_count; ++i) most = std::max(most, polygon->m_vertices[i].x);
        // For example, a 60 px wide box has vertices at x = ±1.5, giving 1.5 × 20 = 30.
        return most * 20;
    }
    // Each call makes a new asset, so its shape is independent of the placed object's own shape.
    QZFixtureDefinition definition(float w, float h)
    {
        QZModelPolygon* polygon = asset(box(w, h))->collisionShape();
        return polygon->createFixtureDef(1, 1);
    }
};

} // namespace

TEST_F(MainFixtureTest, ASwapKeepsTheReplacedFixturesValuesAndOnlyItsHolderRestores)
{
    RefPtr<TestAssetObject> object = place(asset(box(40, 40)));
    markMainFixture(*object);
    // The two ints are never read; only their distinct addresses matter, since they serve as
    // holder tokens.
    int holder = 0;
    int stranger = 0;

    // Swapping 40×40 for 60×20 must replace the fixture, not add one: the count stays 1, the main
    // fixture is the body's only fixture, and it now measures 30 px wide on each side.
    ASSERT_TRUE(object->swapMainFixture(definition(60, 20), &holder));
    EXPECT_EQ(fixtureCount(object->body()), 1);
    EXPECT_EQ(object->mainFixture(), object->body()->GetFixtureList());
    EXPECT_FLOAT_EQ(halfWidth(object->mainFixture()), 30);
    expectMarked(object->mainFixture());
    EXPECT_EQ(object->mainFixtureHolder(), &holder);

    // A token other than the holder's is refused and the swapped shape stays in place.
    EXPECT_FALSE(object->restoreMainFixture(&stranger));
    EXPECT_FLOAT_EQ(halfWidth(object->mainFixture()), 30);
    // The holder restores the 40×40 shape (half width 20) with the marked values intact, and
    // holding is cleared.
    EXPECT_TRUE(object->restoreMainFixture(&holder));
    EXPECT_EQ(fixtureCount(object->body()), 1);
    EXPECT_FLOAT_EQ(halfWidth(object->mainFixture()), 20);
    expectMarked(object->mainFixture());
    EXPECT_EQ(object->mainFixtureHolder(), nullptr);
    // After a restore nothing is held, so a second restore by the same holder fails.
    EXPECT_FALSE(object->restoreMainFixture(&holder)); // once only
}

TEST_F(MainFixtureTest, NothingIsSwappedWithoutAShapeOrABody)
{
    RefPtr<TestAssetObject> object = place(asset(box(40, 40)));
    b2Fixture* main = object->mainFixture();
    int holder = 0;
    // A default definition carries no shape, so the swap is refused.
    EXPECT_FALSE(object->swapMainFixture(QZFixtureDefinition(), &holder));
    // A collinear outline gives no shape.
    EXPECT_FALSE(object->swapMainFixture(asset({{0, 0}, {10, 0}, {20, 0}})->collisionShape()->createFixtureDef(1, 1),
                                         &holder));
    // Neither refused swap touched the body: the same fixture is still main and still alone.
    EXPECT_EQ(object->mainFixture(), main);
    EXPECT_EQ(fixtureCount(object->body()), 1);

    // Placed without a body, the object has no main fixture, so both swap and restore fail.
    RefPtr<TestAssetObject> bodiless = place(asset(box(40, 40)), false);
    EXPECT_EQ(bodiless->mainFixture(), nullptr);
    EXPECT_FALSE(bodiless->swapMainFixture(definition(10, 10), &holder));
    EXPECT_FALSE(bodiless->restoreMainFixture(&holder));
}

TEST_F(MainFixtureTest, NothingIsSwappedWithoutAKnownMainFixture)
{
    QZModelAssetObstacle* obstacle = asset(box(40, 40));
    QZModelComponent* slide = addComponent(obstacle, "QZModelComponentSlide");
    setEnum(slide, "Event", "kEventButton");
    shape(slide, "Collision Shape", box(30, 10));
    auto* placed = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
    placed->setAsset(obstacle);
    // Built directly rather than through place(), so that the object makes its own fixtures and
    // the main fixture can then be cleared.
    RefPtr<OwnFixturesObject> object(new OwnFixturesObject(placed));
    object->release();
    object->setCollidesWithCharacter(true);
    object->createAssetBody(*world, true, b2_dynamicBody);
    // The body's only fixture after creation; it is compared again at the end.
    b2Fixture* own = object->body()->GetFixtureList();
    // With no main fixture named, there is nothing for a swap to replace.
    object->setMainFixture(nullptr);

    int holder = 0;
    // The swap is refused because no main fixture is known.
    EXPECT_FALSE(object->swapMainFixture(definition(60, 20), &holder));
    // The slide still becomes active on the button, but holds no swapped fixture, so its release
    // must not create or destroy anything.
    hub->actionBegin(kInputControllerActionButton, nullptr);
    EXPECT_TRUE(component<QZComponentSlide>(*object)->isActive());
    EXPECT_FALSE(component<QZComponentSlide>(*object)->hasSwappedFixture());
    hub->actionEnd(kInputControllerActionButtonReleased, nullptr);
    // The body still has exactly its own fixture.
    EXPECT_EQ(fixtureCount(object->body()), 1);
    EXPECT_EQ(object->body()->GetFixtureList(), own);
}

TEST_F(MainFixtureTest, AFixtureAddedByOthersIsNeitherTakenNorDestroyed)
{
    RefPtr<TestAssetObject> object = place(asset(box(40, 40)));
    b2Fixture* main = object->mainFixture();
    // A fixture of the object's own making is now first in the body's list.
    QZFixtureDefinition extra = definition(4, 4);
    // Box2D prepends new fixtures to the body's list, so this fixture becomes the list head while
    // the object keeps pointing at its real main fixture.
    b2Fixture* sensor = object->body()->CreateFixture(&extra.def);
    ASSERT_EQ(object->body()->GetFixtureList(), sensor);
    EXPECT_EQ(object->mainFixture(), main);

    int holder = 0;
    // The swap and restore must act on the main fixture, not on whichever fixture comes first in
    // the list.
    ASSERT_TRUE(object->swapMainFixture(definition(60, 20), &holder));
    ASSERT_TRUE(object->restoreMainFixture(&holder));
    // Two fixtures: the extra one survived and the main one was swapped back rather than
    // duplicated.
    EXPECT_EQ(fixtureCount(object->body()), 2);
    bool sensorKept = false;
    // The extra fixture is found by pointer, because its position in the list may change.
    for (b2Fixture* f = object->body()->GetFixtureList(); f; f = f->GetNext()) sensorKept = sensorKept || f == sensor;
    EXPECT_TRUE(sensorKept);
    EXPECT_FLOAT_EQ(halfWidth(object->mainFixture()), 20);
}

TEST_F(MainFixtureTest, ASensorStaysASensorThroughTheSwaps)
{
    QZModelAssetObstacle* obstacle = asset(box(40, 40));
    auto* placed = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
    placed->setAsset(obstacle);
    RefPtr<TestAssetObject> object(TestAssetObject::create(placed)); // does not collide: a sensor
    object->createAssetBody(*world, true, b2_dynamicBody);
    // The swap and the restore must both carry the sensor flag over from the fixture they replace.
    ASSERT_TRUE(object->mainFixture()->IsSensor());
    int holder = 0;
    ASSERT_TRUE(object->swapMainFixture(definition(60, 20), &holder));
    EXPECT_TRUE(object->mainFixture()->IsSensor());
    ASSERT_TRUE(object->restoreMainFixture(&holder));
    EXPECT_TRUE(object->mainFixture()->IsSensor());
}

// A move and a slide on one character-like body: each swap replaces the one
// main fixture, the character's filter survives every step, and neither
// component destroys the other's fixture (ASan watches for the double destroy).
TEST_F(MainFixtureTest, MoveAndSlideTogetherKeepOneMainFixtureWithItsFilter)
{
    QZModelAssetObstacle* obstacle = asset(box(40, 40));
    QZModelComponent* move = addComponent(obstacle, "QZModelComponentMove");
    setEnum(move, "Event", "kButton-Dash-0");
    setAnimation(move, "Animation", animation());
    shape(move, "Collision Shape", box(60, 20));
    QZModelComponent* slide = addComponent(obstacle, "QZModelComponentSlide");
    setEnum(slide, "Event", "kEventButton");
    shape(slide, "Collision Shape", box(30, 10));
    RefPtr<TestAssetObject> object = place(obstacle);
    markMainFixture(*object);
    RefPtr<engine::CCNode> dash = control("QZModelObjectButtonControl", "Dash");
    auto* dashMove = component<QZComponentMove>(*object);
    auto* slider = component<QZComponentSlide>(*object);
    // After each step the body has one fixture, still marked, with the given half width: 15 for
    // the slide's 30×10 box, 30 for the move's 60×20 box, 20 for the own 40×40 box.
    auto check = [&](float width, const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(fixtureCount(object->body()), 1);
        expectMarked(object->mainFixture());
        EXPECT_FLOAT_EQ(halfWidth(object->mainFixture()), width);
    };

    // The action button reaches both: the slide at once, the move at the next update.
    hub->actionBegin(kInputControllerActionButton, dash.get());
    ASSERT_TRUE(slider->isActive());
    check(15, "slide in");
    // The move starts only when the object updates, and its 60 px box then replaces the slide's.
    object->update(1.0f / 60);
    ASSERT_TRUE(dashMove->isActive());
    check(30, "move over the slide");
    hub->actionEnd(kInputControllerActionButtonReleased, dash.get());
    EXPECT_FALSE(slider->isActive());
    // Releasing the slide does not restore anything, because the move now holds the main fixture.
    check(30, "slide released: the move's fixture stays");
    object->update(1.0f / 60);
    EXPECT_FALSE(dashMove->isActive());
    // Only when the move stops does the own shape return.
    check(20, "move stopped: the own shape is back");

    // The other order: the move first, then the slide, released in turn.
    dashMove->setActive(true);
    check(30, "move in");
    object->setInteractionEnabled(true); // as after a jump, so the slide may start
    slider->startSlide(nullptr);
    check(15, "slide over the move");
    dashMove->setActive(false);
    // Stopping the move leaves the slide's fixture, because the slide holds the main fixture now.
    check(15, "move stopped: the slide's fixture stays");
    slider->endSlide(nullptr);
    check(20, "slide released: the own shape is back");
    // Once both components have let go, no holder remains.
    EXPECT_EQ(object->mainFixtureHolder(), nullptr);
    // The test drops its reference here, so the object and its components are destroyed within
    // this test.
    object.reset();
}

TEST_F(MainFixtureTest, ASlideWithoutItsOwnShapeAddsNoFixturePerRelease)
{
    QZModelAssetObstacle* obstacle = asset(box(40, 40));
    setEnum(addComponent(obstacle, "QZModelComponentSlide"), "Event", "kEventButton");
    RefPtr<TestAssetObject> object = place(obstacle);
    markMainFixture(*object);
    b2Fixture* main = object->mainFixture();
    // Three press-and-release cycles; a slide with no shape of its own must neither add a fixture
    // nor leave an extra one behind on release.
    for (int press = 0; press < 3; ++press) {
        hub->actionBegin(kInputControllerActionButton, nullptr);
        hub->actionEnd(kInputControllerActionButtonReleased, nullptr);
    }
    EXPECT_EQ(fixtureCount(object->body()), 1);
    EXPECT_EQ(object->mainFixture(), main);
    // The 40 px box is 2 × 2 in body units, so with density 2.5 the mass must be 10; any extra
    // fixture would add to it.
    EXPECT_FLOAT_EQ(object->body()->GetMass(), main->GetDensity() * 2 * 2);
}

TEST_F(MainFixtureTest, AMoveWithoutAnimationSwapsInTheOwnShapeOnlyForCharacterColliders)
{
    QZModelAssetObstacle* obstacle = asset(box(40, 40));
    QZModelComponent* model = addComponent(obstacle, "QZModelComponentMove");
    shape(model, "Collision Shape", box(60, 20)); // used only while an animation shows
    RefPtr<TestAssetObject> object = place(obstacle);
    markMainFixture(*object);
    auto* move = component<QZComponentMove>(*object);
    // With no animation the move's own collision shape is not used, yet for an object that
    // collides with characters it still swaps in a copy of the own shape (half width 20, not 30).
    move->setActive(true);
    EXPECT_TRUE(move->hasSwappedFixture());
    EXPECT_EQ(fixtureCount(object->body()), 1);
    EXPECT_FLOAT_EQ(halfWidth(object->mainFixture()), 20);
    expectMarked(object->mainFixture());
    move->setActive(false);
    EXPECT_EQ(fixtureCount(object->body()), 1);

    // Once the object no longer collides with characters, the move swaps nothing and the main
    // fixture stays the same pointer.
    object->setCollidesWithCharacter(false);
    b2Fixture* main = object->mainFixture();
    move->setActive(true);
    EXPECT_FALSE(move->hasSwappedFixture());
    EXPECT_EQ(object->mainFixture(), main);
}

TEST_F(MainFixtureTest, AJumpShapeGoesInForTheJumpAndTheOwnShapeComesBackOnLanding)
{
    QZModelAssetObstacle* obstacle = asset(box(40, 40));
    QZModelComponent* jump = addComponent(obstacle, "QZModelComponentIsoJump");
    setAnimation(jump, "Animation", animation());
    shape(jump, "Collision Shape", box(20, 20));
    setFloat(jump, "Jump Duration", 0.25f);
    RefPtr<TestAssetObject> object = place(obstacle);
    markMainFixture(*object);
    auto* iso = component<QZComponentIsoJump>(*object);
    // While jumping, the 20 px jump box (half width 10) is the main fixture and keeps the marked
    // values.
    iso->startJump();
    EXPECT_EQ(fixtureCount(object->body()), 1);
    EXPECT_FLOAT_EQ(halfWidth(object->mainFixture()), 10);
    expectMarked(object->mainFixture());
    // Three updates of 0.125 add up to 0.375, past the 0.25 jump duration, so the jump has landed.
    for (int i = 0; i < 3; ++i) object->update(0.125f);
    ASSERT_FALSE(iso->isJumping());
    EXPECT_EQ(fixtureCount(object->body()), 1);
    EXPECT_FLOAT_EQ(halfWidth(object->mainFixture()), 20);
    expectMarked(object->mainFixture());
}
