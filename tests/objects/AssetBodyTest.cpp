// Body creation of asset objects in a real Box2D world: when a body is made,
// and what its fixture carries. Bad outlines give no body instead of an abort.
#include "tests/objects/support/CaseName.h"
#include "tests/objects/support/ObjectFixture.h"
#include "tests/support/LogCapture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <limits>

using engine::CCPoint;
using testing_support::LogCapture;

namespace {

// One table row. The outline and scale go to the placed model; the linear-mover flag, velocity and
// spawner flag go to the object; placed is passed to createBody. The last two fields give the
// expected outcome, and expectVertices stays 4 for rows that stop after expectBody.
struct BodyCase {
    const char* name;
    std::vector<CCPoint> outline;
    CCPoint scale{1, 1};
    bool linearMover = false;
    CCPoint velocity;
    bool spawner = false;
    bool placed = true;
    bool expectBody = true;
    int expectVertices = 4;
};

std::vector<CCPoint> square()
{
    // A 40 by 20 box centred on the origin, with its corners listed counter-clockwise.
    return {{-20, -10}, {20, -10}, {20, 10}, {-20, 10}};
}

// Nine corners of a regular polygon; Box2D takes the first eight.
std::vector<CCPoint> ninePoints(float radius)
{
    std::vector<CCPoint> points;
    for (int i = 0; i < 9; ++i) {
        // Corners are 40 degrees apart, starting at (radius, 0) and going counter-clockwise.
        const double a = 2 * M_PI * i / 9;
        points.emplace_back(static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a)));
    }
    return points;
}

// Used by the non-finite point row, where one corner has a NaN x.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Fields follow BodyCase order: name, outline, scale, linearMover, velocity, spawner, placed,
// expectBody, then an optional vertex count. The rows state the rules. A zero scale on either axis
// gives no body. An idle linear mover gets a body only as a spawner or when not placed, while a
// moving one gets a body. Every degenerate outline gives none. In the last row the ninth point
// would make a valid polygon, but it is not among the eight used.
const BodyCase kBodyCases[] = {
    {"plain box", square(), {1, 1}, false, {}, false, true, true},
    {"mirrored box", square(), {-1, 1}, false, {}, false, true, true},
    {"scale x 0", square(), {0, 1}, false, {}, false, true, false},
    {"scale y 0", square(), {1, 0}, false, {}, false, true, false},
    {"idle linear mover", square(), {1, 1}, true, {0, 0}, false, true, false},
    {"idle linear mover as spawner", square(), {1, 1}, true, {0, 0}, true, true, true},
    {"idle linear mover not placed", square(), {1, 1}, true, {0, 0}, false, false, true},
    {"moving linear mover", square(), {1, 1}, true, {2, 0}, false, true, true},
    {"no points", {}, {1, 1}, false, {}, false, true, false},
    {"two points", {{0, 0}, {40, 0}}, {1, 1}, false, {}, false, true, false},
    {"collinear points", {{0, 0}, {20, 0}, {40, 0}, {60, 0}}, {1, 1}, false, {}, false, true, false},
    {"points closer than a pixel", {{0, 0}, {0.5f, 0}, {40, 0}, {40, 40}}, {1, 1}, false, {}, false, true, false},
    {"tiny triangle", {{0, 0}, {0.1f, 0}, {0, 0.1f}}, {1, 1}, false, {}, false, true, false},
    {"non-finite point", {{0, 0}, {kNaN, 0}, {40, 40}, {0, 40}}, {1, 1}, false, {}, false, true, false},
    {"nine-point outline: first eight taken", ninePoints(60), {1, 1}, false, {}, false, true, true, 8},
    {"nine-point outline, first eight on a line",
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {40, 40}}, {1, 1}, false, {}, false, true, false},
};

// The shared object fixture, parameterised by one BodyCase row.
class AssetBodyCaseTest : public ObjectFixture, public ::testing::WithParamInterface<BodyCase> {};

} // namespace

TEST_P(AssetBodyCaseTest, BodyOnlyWhereTheShapeAndFlagsAllowIt)
{
    const BodyCase& c = GetParam();
    auto* model = placedUnit(c.outline);
    model->setScale(c.scale);
    engine::RefPtr<TestAssetObject> object(TestAssetObject::create(model));
    object->setMovesLinearly(c.linearMover);
    object->setVelocity(c.velocity);
    object->setSpawner(c.spawner);
    LogCapture log;
    object->createBody(*world, c.placed);
    // The world's body count is checked as well as the pointer, so a body created in the world but
    // not kept by the object still fails the case.
    if (!c.expectBody) {
        EXPECT_EQ(object->body(), nullptr);
        EXPECT_EQ(world->world().GetBodyCount(), 0);
        object->update(1.0f / 60); // the node still updates
        return;
    }
    ASSERT_NE(object->body(), nullptr);
    const b2Fixture* fixture = object->body()->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    // The mirrored box still yields 4 vertices, and the nine-point row yields 8.
    EXPECT_EQ(static_cast<const b2PolygonShape*>(fixture->GetShape())->m_count, c.expectVertices);
    // One world step is taken with the accepted body in place, so the shape Box2D took is also
    // simulated.
    world->step(1.0f / 60, 6, 6);
}

INSTANTIATE_TEST_SUITE_P(Outlines, AssetBodyCaseTest, ::testing::ValuesIn(kBodyCases),
                         CaseName());

TEST_F(ObjectFixture, AnOutlineBox2DRefusesIsLoggedWithTheObject)
{
    // The three points lie on one line, so the outline has no area.
    auto* model = placedUnit({{0, 0}, {20, 0}, {40, 0}});
    engine::RefPtr<TestAssetObject> object(TestAssetObject::create(model));
    // The tag is the number that the log line reports as "object 17".
    object->setTag(17);
    LogCapture log;
    object->createBody(*world, true);
    EXPECT_TRUE(log.contains("object 17: its collision shape gives no body"));
}

TEST_F(ObjectFixture, NonFinitePlacementGivesNoBody)
{
    auto* model = placedUnit(box(40, 20));
    engine::RefPtr<TestAssetObject> object(TestAssetObject::create(model));
    // The outline is valid; only the infinite x position stands between the object and a body.
    object->setPosition(std::numeric_limits<float>::infinity(), 0);
    object->createBody(*world, true);
    EXPECT_EQ(object->body(), nullptr);
}

TEST_F(ObjectFixture, FixtureCarriesTheGameplayValuesAndTheDefaultFilter)
{
    QZPGameplaySettings::instance()->setFriction(0.7f);
    // Restitution is read but not set, so the later check compares against whatever the setting
    // holds.
    QZPGameplaySettings::instance()->restitution();
    auto* model = placedUnit(box(40, 20));
    // With 20 pixels to a metre, (100, -60) pixels is expected to become the body position (5,
    // -3).
    model->setPosition(CCPoint(100, -60));
    // A node rotation of 90 degrees is expected as a body angle of -90 degrees in radians, because
    // the sign is flipped.
    model->setRotation(90);
    engine::RefPtr<TestAssetObject> solid(TestAssetObject::create(model));
    solid->setCollidesWithCharacter(true);
    solid->createBody(*world, true);
    // Built from the same model but without setCollidesWithCharacter, this object is expected to
    // get a sensor fixture.
    engine::RefPtr<TestAssetObject> sensor(TestAssetObject::create(model));
    sensor->createBody(*world, true);

    for (TestAssetObject* object : {solid.get(), sensor.get()}) {
        b2Body* body = object->body();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_staticBody);
        EXPECT_FLOAT_EQ(body->GetPosition().x, 5.0f);
        EXPECT_FLOAT_EQ(body->GetPosition().y, -3.0f);
        EXPECT_NEAR(body->GetAngle(), -90 * 0.017453292f, 1e-6);
        EXPECT_FALSE(body->IsSleepingAllowed());
        // The cast goes through QZPObject*, so the pointer compared is the same base-class address
        // that is stored in the body.
        EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<uintptr_t>(static_cast<QZPObject*>(object)));
        b2Fixture* fixture = body->GetFixtureList();
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.1f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.7f);
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), QZPGameplaySettings::instance()->restitution());
        EXPECT_EQ(fixture->GetUserData().pointer, body->GetUserData().pointer);
        // These are Box2D's default b2Filter values: category 1, mask all bits, group 0.
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
        EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
    }
    EXPECT_FALSE(solid->body()->GetFixtureList()->IsSensor());
    EXPECT_TRUE(sensor->body()->GetFixtureList()->IsSensor());
}
