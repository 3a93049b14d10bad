// What lies at the camera frame's kill edges stays in the field, on a small
// fixture: the field removes and hides only objects beyond its play area (the
// design area grown by the deletion margins, and what the window shows), so
// a character alive inside the frame keeps the ground it stands on, in
// windows of any shape.

#include "objects/QZPObjectAssetUnit.h"
#include "tests/screens/field/FieldFixture.h"
#include "tests/support/WindowShape.h"

#include <ostream>
#include <string>

using engine::CCPoint;
using engine::CCRect;

namespace {

enum class Edge { Left, Bottom };

using testing_support::WindowShapeCase;

struct KeptCase {
    WindowShapeCase shape; // its name the case's
    Edge edge;
};

void PrintTo(const KeptCase& c, std::ostream* out)
{
    *out << c.shape.name;
}

class FieldFrameKept : public FieldFixture, public ::testing::WithParamInterface<KeptCase> {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        QZPObjectAsset::registerKind("QZModelObjectAssetUnit", &QZPObjectAssetUnit::make);
    }
    void TearDown() override
    {
        FieldFixture::TearDown();
        QZPObjectAsset::unregisterKind("QZModelObjectAssetUnit");
    }
};

} // namespace

// The demo's frame (8 to 25 % of the width; the left and bottom edges kill).
// The character stands at the frame's right edge, where the camera follows
// it. A block 50 points wide is put just inside the kill edge: it lies in
// the frame, where a character lives, and it is still there and shown a few
// frames later.
TEST_P(FieldFrameKept, ABlockInsideTheFramesKillEdgeStays)
{
    const KeptCase& c = GetParam();
    c.shape.show();
    setObjectFrame("{{0.08,0.05},{0.17,0.87}}", {1, 0, 2, 2});
    placeCharacter(section(4000), CCPoint(600, 300));
    QZModelScreenScene* elsewhere = QZModelScreenScene::findOrCreate("Elsewhere");
    QZModelObjectAssetUnit* block = placeObstacle(section(100, false, 1, elsewhere), CCPoint(0, 0));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    step(120); // the camera has followed the character to the frame's right edge
    ASSERT_NE(character(field), nullptr);

    const CCRect frame = field->worldNode()->frameRect();
    const CCPoint world = field->worldNode()->getPosition();
    const CCPoint shown = c.edge == Edge::Left ? CCPoint(frame.getMinX() + 10, frame.getMidY())
                                               : CCPoint(frame.getMidX(), frame.getMinY() + 10);
    QZPScreenScene::Placement placement;
    placement.model = block;
    placement.x = shown.x - world.x;
    placement.y = shown.y - world.y;
    engine::RefPtr<QZPObject> made(field->createObject(placement));
    ASSERT_NE(made.get(), nullptr);
    step(5);
    EXPECT_EQ(made->getParent(), field->worldNode()) << "the block at (" << shown.x << ", " << shown.y
                                                     << ") inside the frame was removed";
    EXPECT_NE(made->state(), kObjectStateRemoved);
    EXPECT_TRUE(made->isVisible()) << "the block inside the frame is hidden";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FieldFrameKept,
    ::testing::Values(KeptCase{{"left_16x9", 568, 320}, Edge::Left}, KeptCase{{"left_21x9", 840, 360}, Edge::Left},
                      KeptCase{{"left_tall", 600, 900}, Edge::Left}, KeptCase{{"left_32x9", 1600, 450}, Edge::Left},
                      KeptCase{{"bottom_16x9", 568, 320}, Edge::Bottom},
                      KeptCase{{"bottom_tall_fixed_width", 600, 900, engine::kResolutionFixedWidth}, Edge::Bottom},
                      KeptCase{{"bottom_1x3_fixed_width", 400, 1200, engine::kResolutionFixedWidth}, Edge::Bottom}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.shape.name); });
