// A flash that stands still, on a small fixture: a paused field and a field
// whose game is over keep showing the flash where it was when they stopped,
// and it still covers the window after the window changed its shape.

#include "engine/base/CCAffineTransform.h"
#include "engine/scene/CCSprite.h"
#include "tests/screens/field/FieldFixture.h"
#include "tests/support/WindowShape.h"

#include <ostream>
#include <string>

using engine::CCPoint;
using engine::CCRect;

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

class FieldStillFlash : public FieldFixture, public ::testing::WithParamInterface<StillCase> {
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

    static engine::CCSprite* flashLayer(QZPScreenScene* field)
    {
        for (engine::CCNode* node : NodeChildren::list(field))
            if (auto* sprite = dynamic_cast<engine::CCSprite*>(node)) return sprite;
        return nullptr;
    }

    // Whether the flash shows and covers the part of the design space the
    // window shows now.
    static ::testing::AssertionResult flashCoversTheWindow(QZPScreenScene* field)
    {
        engine::CCSprite* flash = flashLayer(field);
        if (!flash) return ::testing::AssertionFailure() << "no flash layer";
        if (flash->getOpacity() == 0) return ::testing::AssertionFailure() << "the flash does not show";
        const engine::CCDirector* director = engine::CCDirector::sharedDirector();
        const CCRect window(director->getVisibleOrigin().x, director->getVisibleOrigin().y,
                            director->getVisibleSize().width, director->getVisibleSize().height);
        const CCRect box =
            engine::CCRectApplyAffineTransform(flash->boundingBox(), flash->getParent()->nodeToWorldTransform());
        if (box.getMinX() <= window.getMinX() && box.getMaxX() >= window.getMaxX() &&
            box.getMinY() <= window.getMinY() && box.getMaxY() >= window.getMaxY())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the flash (opacity " << static_cast<int>(flash->getOpacity())
                                             << ") spans x " << box.getMinX() << " to " << box.getMaxX()
                                             << ", the window x " << window.getMinX() << " to " << window.getMaxX();
    }

    engine::ViewMetrics old;
};

} // namespace

// The field flashes in a 16:9 window and stops (paused, or its game over);
// the window is made 21:9. A flash that shows covers the window.
TEST_P(FieldStillFlash, AStillFlashCoversAWindowThatChangedItsShape)
{
    testing_support::showWindowShape(568, 320, engine::kResolutionFixedHeight);
    placeCharacter(section(2000), CCPoint(400, 300));
    QZPScreenScene* field = start();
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
    ASSERT_TRUE(flashCoversTheWindow(field)) << "before the window changed";

    testing_support::showWindowShape(840, 360, engine::kResolutionFixedHeight);
    for (int frame = 0; frame < 3; ++frame) {
        step(1);
        EXPECT_TRUE(flashCoversTheWindow(field)) << "frame " << frame << " after the window changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, FieldStillFlash,
                         ::testing::Values(StillCase{"paused", Stop::Pause}, StillCase{"game_over", Stop::GameOver}),
                         [](const ::testing::TestParamInfo<StillCase>& info) { return std::string(info.param.name); });
