// Where the demo's runner lies when it is defeated: hit on the ground or in
// mid-air (landing on spikes or a crawler, jumping into a crawler or a
// cannonball), it is not carried on from where it was hit until it is taken
// away (a crawler walking into it shoves it back no further than it walks);
// one that runs into a gap is defeated at the bottom of the window and falls on.

#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPInputAction.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/DemoGeometry.h"

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The runner's centre when it runs on the ground, in design pixels: 38 above
// the ground's top.
constexpr float kRunningY = testing_support::kDemoStandingY;

enum class Hit {
    SpikesOnTheGround,
    SpikesUnderALanding,
    CrawlerUnderALanding,
    CrawlerInTheAir,
    CannonballInTheAir,
    IntoAGap,
};

struct KnockdownCase {
    const char* name;
    Hit hit;
    bool inTheAir; // hit above the ground
};

class DemoKnockdown : public DemoGameTest, public ::testing::WithParamInterface<KnockdownCase> {
protected:
    static QZPObject* runner() { return character(true); }

    // A unit of the level's model placed with its centre at (x, y) in the world.
    static QZPObject* placeAt(QZModelObjectAssetUnit* unit, float x, float y)
    {
        if (!unit) return nullptr;
        QZPScreenScene::Placement placement;
        placement.model = unit;
        placement.x = x - unit->positionAt(0, 0).x;
        placement.y = y - unit->positionAt(0, 0).y;
        return field()->createObject(placement);
    }

    // The placed unit whose own name (not its asset's) is that, or null.
    static QZModelObjectAssetUnit* namedUnit(const std::string& name)
    {
        for (QZModel* m : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectAssetUnit"))
            if (m->name() == name) return dynamic_cast<QZModelObjectAssetUnit*>(m);
        return nullptr;
    }
};

} // namespace

TEST_P(DemoKnockdown, TheDefeatedRunnerLiesWhereItWasHit)
{
    const KnockdownCase& c = GetParam();
    ASSERT_TRUE(playFromMenu(0, 90));
    QZPObject* live = runner();
    ASSERT_NE(live, nullptr);
    ASSERT_NEAR(live->getPositionY(), kRunningY, 2) << "not running on the ground";

    switch (c.hit) {
    case Hit::SpikesOnTheGround:
        spikesAhead();
        break;
    case Hit::IntoAGap:
        ASSERT_GT(openGap(live->getPositionX() + 150, live->getPositionX() + 900), 0);
        break;
    default:
        QZPInputController::shared()->actionBegin(kCharacterJumpButton);
        break;
    }

    bool placed = c.hit == Hit::SpikesOnTheGround || c.hit == Hit::IntoAGap;
    int frame = 0;
    bool hit = false;
    engine::CCPoint at;
    float ahead = 0;  // furthest on from where it was hit, along the run
    float behind = 0; // furthest back
    float lowest = 0;
    // A crawler keeps walking and shoves the body back as far as it walks.
    engine::RefPtr<QZPObject> walker;
    float walkerAtHit = 0;
    for (; frame < 300; ++frame) {
        if (frame == 10) QZPInputController::shared()->actionEnd(kCharacterJumpButton);
        step(1);
        QZPObject* now = runner();
        if (!now) break;
        const engine::CCPoint p = now->getPosition();
        if (!placed) {
            const float up = p.y - kRunningY;
            if (c.hit == Hit::SpikesUnderALanding && frame > 20 && up < 40) {
                // A row of spikes where it comes down.
                QZModelObjectAssetUnit* spikes = placedUnit("Spikes");
                ASSERT_NE(spikes, nullptr);
                for (int i = 0; i < 8; ++i)
                    ASSERT_NE(placeAt(spikes, p.x - 64 + 64 * i, spikes->positionAt(0, 0).y), nullptr);
                placed = true;
            } else if (c.hit == Hit::CrawlerUnderALanding && frame > 20 && up < 60) {
                ASSERT_NE(placeAt(placedUnit("Crawler"), p.x + 20, kRunningY - 16), nullptr);
                placed = true;
            } else if (c.hit == Hit::CrawlerInTheAir && up > 60) {
                walker.reset(placeAt(placedUnit("Crawler"), p.x + 80, p.y + 40));
                ASSERT_NE(walker.get(), nullptr);
                placed = true;
            } else if (c.hit == Hit::CannonballInTheAir && up > 60) {
                // A ball as the cannon fires it, where the rising runner
                // will be a few frames on.
                const b2Vec2 v = now->body()->GetLinearVelocity();
                QZPObject* ball = placeAt(namedUnit("Cannon Fire"), p.x + v.x * 4, p.y + v.y * 4);
                ASSERT_NE(ball, nullptr);
                ball->setSpawner(false);
                ball->wakeUp();
                placed = true;
            }
        }
        if (!hit && now->state() == kObjectStateDying) {
            hit = true;
            at = p;
            lowest = p.y;
            if (walker) walkerAtHit = walker->getPositionX();
        }
        if (!hit) continue;
        ahead = std::max(ahead, p.x - at.x);
        behind = std::max(behind, at.x - p.x);
        lowest = std::min(lowest, p.y);
    }
    QZPInputController::shared()->actionEnd(kCharacterJumpButton);
    ASSERT_TRUE(hit) << "the runner was never hit";
    EXPECT_LT(frame, 300) << "the defeated runner was never taken away";
    if (c.inTheAir) {
        EXPECT_GT(at.y, kRunningY + 20) << "hit on the ground";
    } else if (c.hit != Hit::IntoAGap) {
        EXPECT_NEAR(at.y, kRunningY, 2) << "hit in the air";
    }
    const float shove = walker ? walkerAtHit - walker->getPositionX() : 0;
    EXPECT_LT(ahead, 4) << "carried on " << ahead << " pixels from where it was hit at (" << at.x << ", " << at.y
                        << ")";
    EXPECT_LT(behind, 4 + shove) << "moved back " << behind << " pixels";
    if (c.hit == Hit::IntoAGap) {
        EXPECT_LT(lowest, at.y - 20) << "a runner defeated over a gap falls on";
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoKnockdown,
                         ::testing::Values(KnockdownCase{"SpikesOnTheGround", Hit::SpikesOnTheGround, false},
                                           KnockdownCase{"SpikesUnderALanding", Hit::SpikesUnderALanding, true},
                                           KnockdownCase{"CrawlerUnderALanding", Hit::CrawlerUnderALanding, true},
                                           KnockdownCase{"CrawlerInTheAir", Hit::CrawlerInTheAir, true},
                                           KnockdownCase{"CannonballInTheAir", Hit::CannonballInTheAir, true},
                                           KnockdownCase{"IntoAGap", Hit::IntoAGap, false}),
                         [](const ::testing::TestParamInfo<KnockdownCase>& info) {
                             return std::string(info.param.name);
                         });
