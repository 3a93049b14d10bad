// The game field in windows of other shapes than the design's, on a small
// fixture: the flash covers the whole window at every shape, also when the
// window changed its shape during the flash, while a shake moves the field,
// and while the flash stands still (the field paused, or its game over); it
// lies over every object of the world and under the overlay.

#include "engine/base/CCAffineTransform.h"
#include "engine/scene/CCSprite.h"
#include "tests/screens/field/FieldFixture.h"
#include "tests/support/WindowShape.h"

#include <ostream>
#include <string>

using engine::CCPoint;
using engine::CCRect;

namespace {

using testing_support::WindowShapeCase;

constexpr WindowShapeCase kSmall16x9{"16x9", 568, 320};
constexpr WindowShapeCase kWide21x9{"21x9", 840, 360};
constexpr WindowShapeCase kTall{"tall", 600, 900};
constexpr WindowShapeCase kTallFixedWidth{"tall_fixed_width", 600, 900, engine::kResolutionFixedWidth};
constexpr WindowShapeCase kWideNoBorder{"21x9_no_border", 840, 360, engine::kResolutionNoBorder};

class FieldWindowShapes : public FieldFixture {
protected:
    // The field's flash layer: its one sprite child.
    static engine::CCSprite* flashLayer(QZPScreenScene* field)
    {
        for (engine::CCNode* node : NodeChildren::list(field))
            if (auto* sprite = dynamic_cast<engine::CCSprite*>(node)) return sprite;
        return nullptr;
    }

    // Where a node's box shows, in design points.
    static CCRect shownBox(engine::CCNode* node)
    {
        return engine::CCRectApplyAffineTransform(node->boundingBox(), node->getParent()->nodeToWorldTransform());
    }

    static bool covers(const CCRect& outer, const CCRect& inner)
    {
        return outer.getMinX() <= inner.getMinX() && outer.getMaxX() >= inner.getMaxX() &&
               outer.getMinY() <= inner.getMinY() && outer.getMaxY() >= inner.getMaxY();
    }

    // The part of the design space the window shows now.
    static CCRect shownWindow()
    {
        const engine::CCDirector* director = engine::CCDirector::sharedDirector();
        return CCRect(director->getVisibleOrigin().x, director->getVisibleOrigin().y, director->getVisibleSize().width,
                      director->getVisibleSize().height);
    }

    // The flash shows and covers the window as it is now.
    static void expectFlashCoversTheWindow(QZPScreenScene* field, const std::string& when)
    {
        engine::CCSprite* flash = flashLayer(field);
        ASSERT_NE(flash, nullptr);
        EXPECT_GT(flash->getOpacity(), 200) << when << ": the flash does not show";
        const CCRect window = shownWindow();
        const CCRect box = shownBox(flash);
        EXPECT_TRUE(covers(box, window)) << when << ": the flash spans x " << box.getMinX() << " to " << box.getMaxX()
                                         << ", y " << box.getMinY() << " to " << box.getMaxY() << "; the window x "
                                         << window.getMinX() << " to " << window.getMaxX() << ", y "
                                         << window.getMinY() << " to " << window.getMaxY();
    }

    QZPScreenScene* startWithCharacter()
    {
        placeCharacter(section(2000), CCPoint(400, 300));
        return start();
    }
};

// A window shape the flash starts in and the one it is in when looked at.
struct FlashCase {
    const char* name;
    WindowShapeCase from;
    WindowShapeCase to;
    bool shaking;
};

void PrintTo(const FlashCase& c, std::ostream* out)
{
    *out << c.name;
}

class FieldFlashShapes : public FieldWindowShapes, public ::testing::WithParamInterface<FlashCase> {};

} // namespace

TEST_P(FieldFlashShapes, TheFlashCoversTheWindowAsItIsNow)
{
    const FlashCase& c = GetParam();
    c.from.show();
    QZPScreenScene* field = startWithCharacter();
    ASSERT_NE(field, nullptr);
    field->flash(10); // stays near full strength for the frames looked at
    if (c.shaking) field->shake(1);
    step(1);
    c.to.show();
    for (int frame = 0; frame < 12; ++frame) {
        step(1);
        expectFlashCoversTheWindow(field, "frame " + std::to_string(frame));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FieldFlashShapes,
    ::testing::Values(FlashCase{"in_16x9", kSmall16x9, kSmall16x9, false},
                      FlashCase{"in_21x9", kWide21x9, kWide21x9, false},
                      FlashCase{"shaking_in_21x9", kWide21x9, kWide21x9, true},
                      FlashCase{"shaking_in_tall", kTall, kTall, true},
                      FlashCase{"shaking_in_tall_fixed_width", kTallFixedWidth, kTallFixedWidth, true},
                      FlashCase{"in_21x9_no_border", kWideNoBorder, kWideNoBorder, false},
                      FlashCase{"16x9_resized_to_21x9", kSmall16x9, kWide21x9, false},
                      FlashCase{"16x9_resized_to_tall_fixed_width", kSmall16x9, kTallFixedWidth, true},
                      FlashCase{"tall_resized_to_21x9", kTall, kWide21x9, true}),
    [](const ::testing::TestParamInfo<FlashCase>& info) { return std::string(info.param.name); });

namespace {

enum class Stop { Pause, GameOver };

struct StillCase {
    const char* name;
    Stop stop;
};

void PrintTo(const StillCase& c, std::ostream* out)
{
    *out << c.name;
}

class FieldStillFlash : public FieldWindowShapes, public ::testing::WithParamInterface<StillCase> {};

} // namespace

// The field flashes in a 16:9 window and stops (paused, or its game over);
// the window is made 21:9. The flash, standing still, covers the window.
TEST_P(FieldStillFlash, AStillFlashCoversAWindowThatChangedItsShape)
{
    kSmall16x9.show();
    QZPScreenScene* field = startWithCharacter();
    ASSERT_NE(field, nullptr);
    field->flash(10);
    step(1);
    if (GetParam().stop == Stop::Pause) {
        field->pause(nullptr);
        ASSERT_TRUE(field->isPaused());
    } else {
        QZPInputController::shared()->killCharacters(); // no lives: the game is over after the delay
        for (int frame = 0; frame < 120 && !field->isGameOver(); ++frame) step(1);
        ASSERT_TRUE(field->isGameOver());
    }
    step(1);
    expectFlashCoversTheWindow(field, "before the window changed");

    kWide21x9.show();
    for (int frame = 0; frame < 3; ++frame) {
        step(1);
        expectFlashCoversTheWindow(field, "frame " + std::to_string(frame) + " after the window changed");
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, FieldStillFlash,
                         ::testing::Values(StillCase{"paused", Stop::Pause}, StillCase{"game_over", Stop::GameOver}),
                         [](const ::testing::TestParamInfo<StillCase>& info) { return std::string(info.param.name); });

// The flash is drawn after the world (over every object of the field,
// whatever its depth) and before the overlay (the HUD stays readable).
TEST_F(FieldWindowShapes, TheFlashLiesOverTheWorldAndUnderTheOverlay)
{
    QZPScreenScene* field = startWithCharacter();
    ASSERT_NE(field, nullptr);
    field->flash(10);
    step(2);
    ASSERT_NE(field->overlay(), nullptr);
    int world = -1;
    int flash = -1;
    int overlay = -1;
    int index = 0;
    for (engine::CCNode* node : NodeChildren::list(field)) {
        if (node == field->worldNode()) world = index;
        if (node == flashLayer(field)) flash = index;
        if (node == field->overlay()) overlay = index;
        ++index;
    }
    ASSERT_GE(world, 0);
    ASSERT_GE(flash, 0);
    ASSERT_GE(overlay, 0);
    EXPECT_LT(world, flash) << "the flash is drawn under the world";
    EXPECT_LT(flash, overlay) << "the flash is drawn over the overlay";
    EXPECT_LT(flashLayer(field)->getZOrder(), field->overlay()->getZOrder());
}
