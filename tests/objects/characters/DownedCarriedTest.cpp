// What carries a downed character is what carried its living twin: off the
// middle of a turning platform, on a platform that a path carries, and
// after a hit in the air, landing on a moving platform. Two like
// characters, each with a like platform; one is hit, and from then on it
// moves and turns as the one still in the game.
#include "tests/objects/characters/DownedFixture.h"
#include "tests/objects/support/CaseName.h"

#include "model/catalogue/QZModelObjectAssetPath.h"
#include "objects/QZPObjectAssetPath.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cmath>

using engine::CCPoint;

namespace {

enum class Carrier { Moving, Turning, Path };

struct TwinCase {
    const char* name;
    float platformFriction;
    Carrier carrier;
    CCPoint velocity;   // a moving platform's, editor units (1.6 m/s each)
    float turn = 0;     // a turning platform's, rad/s
    float offset = 0;   // where on the platform the character stands, pixels from its middle
    bool hitInTheAir = false; // hit as it falls onto the platform, from 200 pixels above it
};

class DownedCarriedAsItsTwin : public play_testing::DownedFixture, public ::testing::WithParamInterface<TwinCase> {
protected:
    // A platform 1600 pixels wide at `at`, moving or turning as the case says
    // (a path carries it 1000 pixels to the right at 5 m/s: the path's pull,
    // made after the platform, is its velocity).
    void platform(const TwinCase& c, const CCPoint& at)
    {
        QZModelObjectAssetUnit* deck = unitModel(at, 1600, 20);
        if (c.carrier == Carrier::Moving) deck->setLinearVelocity(c.velocity);
        // A linear mover turns at its model's speed, in radians per editor tick (32 a second).
        if (c.carrier == Carrier::Turning) setFloat(deck, "Angular Velocity", c.turn * 32);
        QZPObjectAssetUnit* unit = place(deck);
        unit->wakeUp();
        if (c.carrier != Carrier::Path) return;
        auto* route = create<QZModelObjectAssetPath>("QZModelObjectAssetPath");
        route->addPoint(CCPoint(1000, 0));
        setFloat(route, "Speed", 5);
        setFloat(route, "Attraction Force", 100);
        setFloat(route, "Search Radius", 10); // the platform's middle, not the character above it
        engine::RefPtr<QZPObjectAssetPath> path(QZPObjectAssetPath::create(route));
        path->setPosition(at);
        path->setLayer(field->layer());
        field->layer()->addChild(path.get());
    }
};

TEST_P(DownedCarriedAsItsTwin, ItMovesAndTurnsAsTheOneStillInTheGame)
{
    const TwinCase& c = GetParam();
    world->world().SetGravity(b2Vec2(0, -10));
    settings()->setPlatformFriction(c.platformFriction);
    QZPObjectAssetCharacter* twins[2] = {};
    for (int i = 0; i < 2; ++i) {
        const CCPoint at(3000.0f * static_cast<float>(i), 1000);
        platform(c, at);
        twins[i] = place(defeatable(CCPoint(at.x + c.offset, at.y + (c.hitInTheAir ? 231 : 31)), 10));
    }
    // On the platform long enough for a grip to bring it up to speed; in
    // the air a few frames into the fall.
    frames(c.hitInTheAir ? 5 : 60);
    QZPObjectAssetCharacter* hit = twins[0];
    QZPObjectAssetCharacter* living = twins[1];
    const CCPoint hitAt = hit->getPosition();
    const CCPoint livingAt = living->getPosition();
    const float hitAngle = hit->body()->GetAngle();
    const float livingAngle = living->body()->GetAngle();
    ASSERT_NEAR(livingAt.x - hitAt.x, 3000, 1) << c.name << ": the twins went apart before the hit";
    ASSERT_NEAR(livingAt.y, hitAt.y, 1) << c.name << ": the twins went apart before the hit";
    ASSERT_NEAR(livingAngle, hitAngle, 0.01f) << c.name << ": the twins went apart before the hit";

    defeat(hit);
    // Long enough to land and be carried some way after it.
    const int watch = c.hitInTheAir ? 120 : 45;
    for (int i = 0; i < watch; ++i) {
        frame();
        ASSERT_EQ(hit->state(), kObjectStateDying);
        const CCPoint moved = hit->getPosition() - hitAt;
        const CCPoint twin = living->getPosition() - livingAt;
        ASSERT_NEAR(moved.x, twin.x, 2) << c.name << ": carried otherwise than alive, frame " << i;
        ASSERT_NEAR(moved.y, twin.y, 2) << c.name << ": carried otherwise than alive, frame " << i;
        ASSERT_NEAR(hit->body()->GetAngle() - hitAngle, living->body()->GetAngle() - livingAngle, 0.02f)
            << c.name << ": turned otherwise than alive, frame " << i;
    }
    // Each row shows its carrier on the one still in the game: a grip takes
    // it along, a frictionless platform slides under it; a fall ends on the
    // platform; a turning platform turns it.
    const CCPoint twin = living->getPosition() - livingAt;
    if (c.carrier != Carrier::Turning) {
        EXPECT_EQ(std::fabs(twin.x) > 20, c.platformFriction > 0) << c.name << ": the twin moved " << twin.x;
        EXPECT_NEAR(living->getPositionY(), 1030, 3) << c.name << ": the twin is not on its platform";
    } else if (c.platformFriction > 0) {
        EXPECT_GT(std::fabs(living->body()->GetAngle() - livingAngle), 0.05f) << c.name << ": the twin did not turn";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DownedCarriedAsItsTwin,
    ::testing::Values(
        TwinCase{"off the middle of a gripping turning platform", 1, Carrier::Turning, {}, 0.2f, 300},
        TwinCase{"off the middle of a frictionless turning platform", 0, Carrier::Turning, {}, 0.2f, 300},
        TwinCase{"on a gripping platform a path carries", 1, Carrier::Path, {}},
        TwinCase{"on a frictionless platform a path carries", 0, Carrier::Path, {}},
        TwinCase{"landing on a gripping platform moving right", 1, Carrier::Moving, CCPoint(3, 0), 0, 0, true},
        TwinCase{"landing on a gripping platform moving left", 1, Carrier::Moving, CCPoint(-3, 0), 0, 0, true},
        TwinCase{"landing on a frictionless platform moving right", 0, Carrier::Moving, CCPoint(3, 0), 0, 0, true},
        TwinCase{"landing on a frictionless platform moving left", 0, Carrier::Moving, CCPoint(-3, 0), 0, 0, true},
        TwinCase{"landing on a gripping turning platform", 1, Carrier::Turning, {}, 0.2f, 300, true}),
    CaseName());

} // namespace
