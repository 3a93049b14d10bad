/*
 * Checks the polygon check against Box2D itself. A table of outlines, each marked as accepted or
 * not, is run through isAcceptedByBox2D, and every accepted outline is then handed to a real
 * b2PolygonShape::Set to show that Box2D survives it. A death test shows that some rejected
 * outlines really abort Box2D, which is why the check must run before Set. A last test fixes how
 * far hasCloseVertices looks: only the first eight vertices, with a closeness limit between 0.04
 * and 0.05.
 */
#include "model/catalogue/QZPolygonCheck.h"

#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using QZPolygonCheck::hasCloseVertices;
using QZPolygonCheck::isAcceptedByBox2D;

namespace {

// One table row: a label that also becomes the test name, the outline, and whether both the check
// and Box2D should take it.
struct OutlineCase {
    std::string label;
    std::vector<b2Vec2> vertices;
    bool accepted;
};

// Used by the rows whose coordinates are not finite; both rows must be rejected.
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<OutlineCase> outlineCases()
{
    // The concave row passes because Set builds the convex hull and (1,1) lies inside it. Nine
    // points exceed Box2D's default limit of eight vertices. The overflowing row has finite
    // coordinates, but edge products near 6e38 times 6e38 exceed the float range.
    return {
        {"triangle", {{0, 0}, {5, 0}, {0, -5}}, true},
        {"square clockwise", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, true},
        {"eight points", {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}}, true},
        {"concave takes its hull", {{0, 0}, {4, 0}, {1, 1}, {0, 4}}, true},
        {"tiny but above epsilon", {{0, 0}, {0.01f, 0}, {0, 0.01f}}, true},
        {"two points", {{0, 0}, {1, 1}}, false},
        {"nine points", {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}, {0.9f, -0.3f}}, false},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, false},
        {"all one point", {{2, 2}, {2, 2}, {2, 2}}, false},
        {"welded to two", {{0, 0}, {0.001f, 0}, {3, 0}}, false},
        // A real triangle until its two close corners are merged into one.
        {"welded triangle", {{0, 0}, {0.001f, 0}, {0, 1}}, false},
        {"near zero area", {{0, 0}, {1, 0}, {2, 1e-7f}}, false},
        {"infinite", {{0, 0}, {kInf, 0}, {0, 1}}, false},
        {"not a number", {{0, 0}, {1, 0}, {kNaN, 1}}, false},
        {"overflowing area", {{-3e38f, -3e38f}, {3e38f, -3e38f}, {0, 3e38f}}, false},
    };
}

class OutlineTable : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineTable, MatchesBox2D)
{
    const OutlineCase& c = GetParam();
    // The check and Set both take an int count, so the size is narrowed once here.
    const int count = static_cast<int>(c.vertices.size());
    EXPECT_EQ(isAcceptedByBox2D(c.vertices.data(), count), c.accepted);
    // Only accepted outlines reach Set, because a rejected one would abort the whole test binary.
    if (c.accepted) {
        // Real Box2D takes it (assertions are on: a bad outline would abort here).
        b2PolygonShape shape;
        shape.Set(c.vertices.data(), count);
        // Set keeps the hull, so at least three vertices must survive, and a finite centroid shows
        // the area it divided by was not near zero.
        EXPECT_GE(shape.m_count, 3);
        EXPECT_TRUE(std::isfinite(shape.m_centroid.x));
    }
}

INSTANTIATE_TEST_SUITE_P(Outlines, OutlineTable, ::testing::ValuesIn(outlineCases()),
                         [](const ::testing::TestParamInfo<OutlineCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "square clockwise" becomes "square_clockwise".
                             for (char ch : info.param.label) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

using PolygonCheckDeathTest = ::testing::Test;

// The rejected outlines really are fatal for Box2D: that is why they are checked first.
TEST_F(PolygonCheckDeathTest, Box2DAbortsOnRejectedOutlines)
{
    // The threadsafe style re-executes the test binary for each death block instead of forking the
    // running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const b2Vec2 collinear[] = {{0, 0}, {1, 1}, {2, 2}};
    // The empty pattern accepts any message, so only the abort itself is checked.
    EXPECT_DEATH(
        {
            b2PolygonShape shape;
            shape.Set(collinear, 3);
        },
        "");
    const b2Vec2 welded[] = {{0, 0}, {0.001f, 0}, {0, 1}};
    EXPECT_DEATH(
        {
            b2PolygonShape shape;
            shape.Set(welded, 3);
        },
        "");
    const b2Vec2 nine[9] = {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}, {0.9f, -0.3f}};
    EXPECT_DEATH(
        {
            b2PolygonShape shape;
            shape.Set(nine, 9);
        },
        "");
}

TEST(PolygonCheck, CloseVerticesLookAtTheFirstEightOnly)
{
    // The ninth vertex, at 7.01, lies 0.01 from the eighth, but it is not looked at, so no
    // vertices count as close.
    std::vector<b2Vec2> v = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {7.01f, 0}};
    EXPECT_FALSE(hasCloseVertices(v.data(), static_cast<int>(v.size())));
    // The eighth vertex moves to 0.04 from the first, inside the first eight, so now two vertices
    // are close.
    v[7] = {0.04f, 0.0f};
    EXPECT_TRUE(hasCloseVertices(v.data(), static_cast<int>(v.size())));
    // Two vertices 0.05 apart are not close, so the limit lies between 0.04 and 0.05.
    const b2Vec2 apart[] = {{0, 0}, {0.05f, 0}};
    EXPECT_FALSE(hasCloseVertices(apart, 2));
}

} // namespace
