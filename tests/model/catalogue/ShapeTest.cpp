/*
 * Tests the collision shape models QZModelPolygon and QZModelCircle. It covers how their points
 * become Box2D fixture definitions at a given scale, which outlines give no shape instead of
 * reaching Box2D, point editing, box fallbacks, convexity, saving a shape through a
 * QZPAttributeShape, and duplication. Shapes are mostly built outside the store with polygonOf or
 * with new followed by release. attachToWorld puts each accepted definition into a real world,
 * where Box2D's mass computation would assert on a bad outline.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "model/catalogue/QZModelCircle.h"
#include "model/catalogue/QZModelPolygon.h"
#include "model/framework/QZPAttributeShape.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::CCPoint;
using engine::CCSize;
using engine::RefPtr;

namespace {

using ShapeTest = CatalogueTest;

RefPtr<QZModelPolygon> polygonOf(const std::vector<CCPoint>& points)
{
    RefPtr<QZModelPolygon> polygon(new QZModelPolygon());
    // Releasing right after new leaves the RefPtr's reference as the one that keeps the polygon
    // alive.
    polygon->release();
    for (const CCPoint& p : points) polygon->addPoint(p);
    return polygon;
}

bool hasVertex(const b2PolygonShape* shape, float x, float y)
{
    for (int i = 0; i < shape->m_count; ++i) {
        // Set may reorder vertices around the hull, so the search ignores order, and the 1e-5
        // tolerance absorbs rounding from scaling.
        if (std::fabs(shape->m_vertices[i].x - x) < 1e-5f && std::fabs(shape->m_vertices[i].y - y) < 1e-5f) return true;
    }
    return false;
}

// Builds a real fixture from the definition: Box2D computes the mass there,
// which asserts on degenerate outlines.
void attachToWorld(const QZFixtureDefinition& definition)
{
    b2World world(b2Vec2(0, -10));
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&bodyDef);
    b2FixtureDef def = definition.def;
    // The definition's default density is 0, which would give no mass; with 1, a positive mass
    // shows that Box2D computed it from the outline.
    def.density = 1.0f;
    body->CreateFixture(&def);
    // One step runs the world with the fixture attached.
    world.Step(1.0f / 60.0f, 6, 6);
    EXPECT_GT(body->GetMass(), 0.0f);
}

TEST_F(ShapeTest, TriangleBecomesAPolygonInMetres)
{
    RefPtr<QZModelPolygon> triangle = polygonOf({{0, 0}, {100, 0}, {0, 100}});
    QZFixtureDefinition def = triangle->createFixtureDef(1, 1);
    ASSERT_TRUE(def.hasShape());
    ASSERT_EQ(def.shape()->GetType(), b2Shape::e_polygon);
    const auto* shape = static_cast<const b2PolygonShape*>(def.shape());
    EXPECT_EQ(shape->m_count, 3);
    EXPECT_TRUE(hasVertex(shape, 0, 0));
    // At scale 1, (100,0) becomes (5,0) and (0,100) becomes (0,-5): coordinates are divided by 20
    // and y is negated.
    EXPECT_TRUE(hasVertex(shape, 5, 0));
    EXPECT_TRUE(hasVertex(shape, 0, -5));
    // These are the definition's defaults: friction 0.2, density 0, not a sensor, category 1 and
    // every mask bit set.
    EXPECT_EQ(def.def.friction, 0.2f);
    EXPECT_EQ(def.def.density, 0.0f);
    EXPECT_FALSE(def.def.isSensor);
    EXPECT_EQ(def.def.filter.categoryBits, 1);
    EXPECT_EQ(def.def.filter.maskBits, 0xFFFF);
    attachToWorld(def);
}

TEST_F(ShapeTest, TinyScaleGivesNoShape)
{
    RefPtr<QZModelPolygon> triangle = polygonOf({{0, 0}, {100, 0}, {0, 100}});
    // At 0.0005 a 100-unit side becomes about 0.0025 metres, too small to give a shape.
    EXPECT_FALSE(triangle->createFixtureDef(0.0005f, 0.0005f).hasShape());
    EXPECT_FALSE(triangle->isValidAtScale(0.0005f, 0.0005f));
    EXPECT_TRUE(triangle->isValidAtScale(1, 1));
}

TEST_F(ShapeTest, ManyPointsUseTheFirstEight)
{
    std::vector<CCPoint> points;
    for (int i = 0; i < 8; ++i) {
        const double a = i * 2 * M_PI / 8;
        // Eight points on a circle of radius 100, 45 degrees apart.
        points.emplace_back(static_cast<float>(100 * std::cos(a)), static_cast<float>(100 * std::sin(a)));
    }
    // Close points after the eighth are not looked at.
    points.emplace_back(0.0f, 0.0f);
    // These four lie 0.1 apart and would count as close if they were checked, but only the first
    // eight points are used.
    points.emplace_back(0.1f, 0.0f);
    points.emplace_back(0.2f, 0.0f);
    points.emplace_back(0.3f, 0.0f);
    RefPtr<QZModelPolygon> polygon = polygonOf(points);
    QZFixtureDefinition def = polygon->createFixtureDef(1, 1);
    ASSERT_TRUE(def.hasShape());
    // Exactly the eight circle points reach Box2D.
    EXPECT_EQ(static_cast<const b2PolygonShape*>(def.shape())->m_count, 8);
    attachToWorld(def);
}

// One bad outline: a label for the test name, its points and the scale applied to both axes.
struct BadOutline {
    std::string label;
    std::vector<CCPoint> points;
    float scale;
};

class BadOutlineTest : public CatalogueTest, public ::testing::WithParamInterface<BadOutline> {};

// None of these may reach b2PolygonShape::Set: Box2D's assertions are on and
// would abort the whole player.
TEST_P(BadOutlineTest, GivesNoShapeInsteadOfAborting)
{
    RefPtr<QZModelPolygon> polygon = polygonOf(GetParam().points);
    const float scale = GetParam().scale;
    EXPECT_FALSE(polygon->createFixtureDef(scale, scale).hasShape());
    EXPECT_FALSE(polygon->isValidAtScale(scale, scale));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// In "collinear in first eight", the ninth point (0,100) would make a triangle, but the first
// eight all lie on the x axis. Zero and NaN scales turn a good triangle bad.
INSTANTIATE_TEST_SUITE_P(
    Outlines, BadOutlineTest,
    ::testing::Values(BadOutline{"empty", {}, 1}, BadOutline{"one", {{1, 1}}, 1},
                      BadOutline{"two", {{0, 0}, {100, 100}}, 1},
                      BadOutline{"collinear", {{0, 0}, {100, 100}, {200, 200}, {300, 300}}, 1},
                      BadOutline{"repeated", {{10, 10}, {10, 10}, {10, 10}}, 1},
                      BadOutline{"flat", {{0, 0}, {100, 0}, {200, 1e-7f}}, 1},
                      BadOutline{"collinear in first eight",
                                 {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}, {70, 0}, {0, 100}},
                                 1},
                      BadOutline{"not a number", {{0, 0}, {100, 0}, {kNaN, 100}}, 1},
                      BadOutline{"infinite", {{0, 0}, {kInf, 0}, {0, 100}}, 1},
                      BadOutline{"overflowing", {{-3e38f, -3e38f}, {3e38f, -3e38f}, {0, 3e38f}}, 1},
                      BadOutline{"zero scale", {{0, 0}, {100, 0}, {0, 100}}, 0},
                      BadOutline{"scale not a number", {{0, 0}, {100, 0}, {0, 100}}, kNaN}),
    [](const ::testing::TestParamInfo<BadOutline>& info) {
        std::string name;
        // Labels become names the same way as in the outline table: anything but letters and
        // digits turns into '_'.
        for (char ch : info.param.label) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST_F(ShapeTest, CircleScalesByXAlone)
{
    RefPtr<QZModelCircle> circle(new QZModelCircle());
    circle->release();
    circle->addPoint(CCPoint(10, 10));
    circle->addPoint(CCPoint(40, 10));
    QZFixtureDefinition def = circle->createFixtureDef(2, 0.5f);
    ASSERT_TRUE(def.hasShape());
    ASSERT_EQ(def.shape()->GetType(), b2Shape::e_circle);
    const auto* shape = static_cast<const b2CircleShape*>(def.shape());
    // The centre (10,10) scales by (2,0.5) and is divided by 20 with y negated, giving (1,-0.25).
    // The radius of 30 uses only the x scale: 30 times 2 over 20 is 3.
    EXPECT_FLOAT_EQ(shape->m_p.x, 1.0f);
    EXPECT_FLOAT_EQ(shape->m_p.y, -0.25f);
    EXPECT_FLOAT_EQ(shape->m_radius, 3.0f);
    EXPECT_TRUE(circle->isValidAtScale(2, 0.5f));
    attachToWorld(def);
}

TEST_F(ShapeTest, CircleEditing)
{
    RefPtr<QZModelCircle> circle(new QZModelCircle());
    circle->release();
    circle->insertPoint(7, CCPoint(99, 99));
    // Inserting into an empty circle gives it two points; the index 7 and the point (99,99) do not
    // show, since the second point reads x 30.
    ASSERT_EQ(circle->pointCount(), 2);
    EXPECT_EQ(circle->pointAt(1).x, 30);
    circle->addPoint(CCPoint(5, 5));
    // A circle stays at two points, so addPoint adds nothing more.
    EXPECT_EQ(circle->pointCount(), 2);
    circle->setPoint(0, CCPoint(10, 5));
    EXPECT_EQ(circle->pointAt(1).x, 40);
    EXPECT_EQ(circle->pointAt(1).y, 5);
    // After point 0 moves to (10,5), point 1 reads (40,5) and the radius is 30, so the edge point
    // follows the centre.
    EXPECT_FLOAT_EQ(circle->radius(), 30);
    circle->removePoint(5);
    // removePoint with index 5 still empties the circle, and its radius drops to 0.
    EXPECT_TRUE(circle->isEmpty());
    EXPECT_EQ(circle->radius(), 0);
}

TEST_F(ShapeTest, PolygonEditingIgnoresIndexesOutside)
{
    RefPtr<QZModelPolygon> polygon = polygonOf({{1, 1}, {2, 2}});
    polygon->insertPoint(3, CCPoint(9, 9));
    polygon->insertPoint(-1, CCPoint(9, 9));
    polygon->removePoint(2);
    polygon->setPoint(-1, CCPoint(9, 9));
    // Inserting at 3 or -1, removing at 2 and setting at -1 are all outside the two points and
    // change nothing.
    EXPECT_EQ(polygon->pointCount(), 2);
    // Index 2 equals the count, so this insert appends.
    polygon->insertPoint(2, CCPoint(3, 3));
    polygon->insertPoint(0, CCPoint(0, 0));
    ASSERT_EQ(polygon->pointCount(), 4);
    EXPECT_EQ(polygon->pointAt(0).x, 0);
    EXPECT_EQ(polygon->pointAt(3).x, 3);
    // A read past the end returns a point with x 0.
    EXPECT_EQ(polygon->pointAt(9).x, 0);
}

TEST_F(ShapeTest, SetBoxFallsBackOnNonPositiveSizes)
{
    RefPtr<QZModelPolygon> polygon = polygonOf({});
    polygon->setBox(CCSize(0, 50), CCPoint(0, 0));
    ASSERT_EQ(polygon->pointCount(), 4);
    // A zero width falls back to a 120 by 80 box, with corners (-60,-40) and (60,40).
    EXPECT_EQ(polygon->pointAt(0).x, -60);
    EXPECT_EQ(polygon->pointAt(0).y, -40);
    EXPECT_EQ(polygon->pointAt(2).x, 60);
    EXPECT_EQ(polygon->pointAt(2).y, 40);

    RefPtr<QZModelCircle> circle(new QZModelCircle());
    circle->release();
    circle->setBox(CCSize(0, 50), CCPoint(0, 0));
    // The circle falls back to a radius of 10 for the same size.
    EXPECT_FLOAT_EQ(circle->radius(), 10);

    RefPtr<QZModelPolygon> offset = polygonOf({});
    offset->setBox(CCSize(10, 10), CCPoint(1, 2));
    // A 10 by 10 box with offset (1,2) has its first corner at minus half minus the offset: -5-1
    // is -6 and -5-2 is -7.
    EXPECT_EQ(offset->pointAt(0).x, -6);
    EXPECT_EQ(offset->pointAt(0).y, -7);
}

TEST_F(ShapeTest, Convexity)
{
    EXPECT_TRUE(polygonOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}})->isConvex());
    // Both winding orders count as convex.
    EXPECT_TRUE(polygonOf({{0, 0}, {100, 0}, {100, 100}, {0, 100}})->isConvex());
    // The point (20,20) dents the square inward, and two points are not a polygon, so both are
    // rejected.
    EXPECT_FALSE(polygonOf({{0, 0}, {0, 100}, {20, 20}, {100, 0}})->isConvex());
    EXPECT_FALSE(polygonOf({{0, 0}, {1, 1}})->isConvex());
    RefPtr<QZModelCircle> circle(new QZModelCircle());
    circle->release();
    // An empty circle counts as convex.
    EXPECT_TRUE(circle->isConvex());
}

TEST_F(ShapeTest, ShapeAttributeRoundTrip)
{
    // A bare model outside the catalogue, with only a shape attribute, isolates the attribute's
    // save and load.
    RefPtr<QZModel> owner(new QZModel("QZModelTest", "owner"));
    owner->release();
    auto* attribute = owner->addAttributeOf<QZPAttributeShape>("Collision Shape", kQZPAttributeShape);
    ASSERT_NE(attribute, nullptr);
    // Shape type 1 builds a polygon.
    QZModel* made = QZPAttributeShape::createShape(1);
    auto* polygon = dynamic_cast<QZModelPolygon*>(made);
    ASSERT_NE(polygon, nullptr);
    polygon->addPoint(CCPoint(1.5f, -2));
    polygon->addPoint(CCPoint(3, 4));
    polygon->setOneWayCollisionVector(CCPoint(0, 1));
    attribute->setShape(polygon);

    engine::CCDictionary* written = owner->attributesDictionary();
    RefPtr<QZModel> reader(new QZModel("QZModelTest", "reader"));
    reader->release();
    auto* readAttribute = reader->addAttributeOf<QZPAttributeShape>("Collision Shape", kQZPAttributeShape);
    // Loading the owner's dictionary into a second model checks the points and the one-way vector
    // in isolation.
    reader->loadAttributes(written);
    auto* read = dynamic_cast<QZModelPolygon*>(readAttribute->shape());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->pointCount(), 2);
    EXPECT_EQ(read->pointAt(0).x, 1.5f);
    EXPECT_EQ(read->pointAt(1).y, 4);
    EXPECT_EQ(read->oneWayCollisionVector().y, 1);

    engine::CCDictionary* entry = written->dictionaryForKey("Collision Shape");
    ASSERT_NE(entry, nullptr);
    // The entry saves the type as "1" alongside the points.
    EXPECT_EQ(entry->valueForKey("shapeType")->m_sString, "1");

    // A circle type in the entry replaces the polygon.
    entry->setObject(engine::CCString::create("2"), "shapeType");
    reader->loadAttributes(written);
    auto* circle = dynamic_cast<QZModelCircle*>(readAttribute->shape());
    ASSERT_NE(circle, nullptr);
    // Switching the type to "2" replaces the polygon with a circle, which still gets two points
    // from the entry.
    EXPECT_EQ(circle->pointCount(), 2);
}

TEST_F(ShapeTest, DuplicateIsRegisteredWithTheSamePoints)
{
    RefPtr<QZModelPolygon> polygon = polygonOf({{1, 2}, {3, 4}, {5, 7}});
    auto* copy = dynamic_cast<QZModelPolygon*>(polygon->duplicate());
    ASSERT_NE(copy, nullptr);
    // The copy is registered in the store, although the polygon built with new is not.
    EXPECT_TRUE(store()->isRegistered(copy));
    EXPECT_EQ(copy->className(), "QZModelPolygon");
    EXPECT_EQ(copy->pointCount(), 3);
    EXPECT_EQ(copy->pointAt(2).y, 7);

    RefPtr<QZModelCircle> circle(new QZModelCircle());
    circle->release();
    circle->insertPoint(0, CCPoint());
    QZModel* circleCopy = circle->duplicate();
    EXPECT_EQ(circleCopy->className(), "QZModelCircle");
    // Only the copy is counted, so the circle built with new is not in the store's list.
    EXPECT_EQ(store()->modelsOfClass("QZModelCircle").size(), 1u);
}

} // namespace
