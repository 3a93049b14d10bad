// The camera's frame of a game made for the design area, in windows of
// other shapes, on a small fixture: a life that starts where the game put
// its character, inside the frame the design area gives and in view, is not
// ended by the frame before the player can do anything.

#include "tests/screens/field/FieldFixture.h"
#include "tests/support/WindowShape.h"

#include <string>

using engine::CCPoint;
using engine::CCRect;

namespace {

using testing_support::WindowShapeCase;

class FieldFrameShapes : public FieldFixture, public ::testing::WithParamInterface<WindowShapeCase> {};

} // namespace

// A runner game whose frame is 20 to 50 % of the design's width, killing at
// its left and bottom edges, and whose character starts at x 260 (inside
// that frame, 33 points from its left edge). In each window the character is
// in view from its first frame; it stands still, as no game speed scrolls.
TEST_P(FieldFrameShapes, ALifeStartingInViewInsideTheDesignsFrameGoesOn)
{
    const CCRect window = GetParam().show();
    setObjectFrame("{{0.2,0.05},{0.3,0.87}}", {1, 0, 2, 2});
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
    ::testing::Values(WindowShapeCase{"16x9", 568, 320}, WindowShapeCase{"21x9", 840, 360},
                      WindowShapeCase{"windowed_16x10", 1152, 720}, WindowShapeCase{"4x3", 640, 480},
                      WindowShapeCase{"4x3_no_border", 640, 480, engine::kResolutionNoBorder},
                      WindowShapeCase{"5x4", 1280, 1024}),
    [](const ::testing::TestParamInfo<WindowShapeCase>& info) { return std::string(info.param.name); });
