// The camera's frame of a game made for the design area, in windows of
// other shapes, on a small fixture: a life that starts where the game put
// its character, inside the frame the design area gives and in view, is not
// ended by the frame before the player can do anything.

#include "tests/screens/field/FieldFixture.h"
#include "tests/support/WindowShape.h"

#include <array>
#include <ostream>
#include <string>

using engine::CCPoint;
using engine::CCRect;

namespace {

struct Shape {
    const char* name;
    float width;
    float height;
    engine::ResolutionPolicy policy;
};

void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.name;
}

class FieldFrameShapes : public FieldFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        old = engine::CCDirector::sharedDirector()->getViewMetrics();
    }
    void TearDown() override
    {
        FieldFixture::TearDown();
        engine::CCDirector::sharedDirector()->setViewMetrics(old);
    }

    // The scene's frame (shares x, y, width, height) and edge states (top,
    // right, bottom, left), the rest of the scene as it is.
    void useFrame(const char* frame, std::array<int, 4> edges)
    {
        engine::CCDictionary* attributes = scene->attributesDictionary();
        attributes->setObject(engine::CCString::create(frame), "objectFrameRect");
        for (int i = 0; i < 4; ++i)
            attributes->setObject(engine::CCString::create(std::to_string(edges[static_cast<size_t>(i)])),
                                  "objectFrameEdgeState_" + std::to_string(i));
        scene->loadAttributes(attributes);
    }

    engine::ViewMetrics old;
};

} // namespace

// A runner game whose frame is 20 to 50 % of the design's width, killing at
// its left and bottom edges, and whose character starts at x 260 (inside
// that frame, 33 points from its left edge). In each window the character is
// in view from its first frame; it stands still, as no game speed scrolls.
TEST_P(FieldFrameShapes, ALifeStartingInViewInsideTheDesignsFrameGoesOn)
{
    const CCRect window = testing_support::showWindowShape(GetParam().width, GetParam().height, GetParam().policy);
    useFrame("{{0.2,0.05},{0.3,0.87}}", {1, 0, 2, 2});
    giveLives(3);
    const CCPoint spawn(260, 150);
    ASSERT_TRUE(window.containsPoint(spawn)) << "the character starts out of view";
    placeCharacter(section(2000), spawn);
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    step(60);
    EXPECT_NE(character(field), nullptr) << "the life ended at its start (frame from "
                                         << field->worldNode()->frameRect().getMinX() << " to "
                                         << field->worldNode()->frameRect().getMaxX() << ")";
    EXPECT_FALSE(field->isGameOver());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FieldFrameShapes,
    ::testing::Values(Shape{"16x9", 568, 320, engine::kResolutionFixedHeight},
                      Shape{"21x9", 840, 360, engine::kResolutionFixedHeight},
                      Shape{"windowed_16x10", 1152, 720, engine::kResolutionFixedHeight},
                      Shape{"4x3", 640, 480, engine::kResolutionFixedHeight},
                      Shape{"4x3_no_border", 640, 480, engine::kResolutionNoBorder},
                      Shape{"5x4", 1280, 1024, engine::kResolutionFixedHeight}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });
