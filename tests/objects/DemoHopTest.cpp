// The demo runner's hop in a real Box2D world: the "Spikes" section's ground
// and spikes as the level places them, and the runner's own asset with its
// components, pushed along at its running speed. Running into the spike row
// touches it (in the game that kills); a hop just before it carries the runner over with only its
// feet on the ground, and it lands on its own shape afterwards.
#include "engine/scene/CCNode.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "objects/components/QZComponentIsoJump.h"
#include "objects/gameplay/QZPInputAction.h"
#include "tests/objects/support/ObjectFixture.h"
#include "tests/support/DemoGeometry.h"
#include "tests/support/ProjectSteps.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <set>

using engine::RefPtr;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kRunSpeed = 22; // the runner's top speed, in metres per second
// Where the runner's position stands on the demo's ground.
constexpr float kStanding = testing_support::kDemoStandingY;

// Remembers the names of the assets it touched.
class Runner : public TestAssetObject {
public:
    using TestAssetObject::TestAssetObject;
    void beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener) override
    {
        QZPObjectAsset::beginContact(other, contact, fromListener);
        if (other && other->assetModel()) touched.insert(other->assetModel()->asset()->name());
    }
    std::set<std::string> touched;
};

class DemoHopTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        ASSERT_TRUE(testing_support::loadProject(store(), testing_support::demoData()));
        world->world().SetGravity(b2Vec2(0, -50));
        QZPGameplaySettings::instance()->setVelocityScale(1); // no drag on the bodies
        QZModelLevelSection* spikes = testing_support::levelSection(store(), "Spikes");
        ASSERT_NE(spikes, nullptr);
        for (QZModelObject* child : spikes->children()) {
            auto* unit = dynamic_cast<QZModelObjectAssetUnit*>(child);
            const std::string name = unit ? unit->asset()->name() : "";
            if (name != "Ground" && name != "Spikes") continue;
            RefPtr<TestAssetObject> object(TestAssetObject::create(unit));
            object->setCollidesWithCharacter(true);
            object->createAssetBody(*world, true, b2_staticBody);
            ASSERT_NE(object->body(), nullptr);
            level.push_back(object);
        }
        ASSERT_GT(level.size(), 10u);

        QZModelLevelSection* start = testing_support::levelSection(store(), "Start");
        ASSERT_NE(start, nullptr);
        for (QZModelObject* child : start->children())
            if (child->isClass("QZModelObjectAssetCharacter")) placed = dynamic_cast<QZModelObjectAsset*>(child);
        ASSERT_NE(placed, nullptr);
        for (QZModel* m : store()->modelsOfClass("QZModelObjectButtonControl"))
            if (m->name() == "Hop") hopButton->setUserObject(m);
        ASSERT_NE(hopButton->getUserObject(), nullptr);
    }

    void TearDown() override
    {
        runner = nullptr;
        level.clear();
        ObjectFixture::TearDown();
    }

    // The runner standing on the ground at x (pixels).
    void placeRunner(float x)
    {
        runner = TestAssetObject::createAs<Runner>(placed);
        runner->setPosition(engine::CCPoint(x, kStanding));
        runner->createAssetBody(*world, true, b2_dynamicBody);
        ASSERT_NE(runner->body(), nullptr);
        runner->body()->SetFixedRotation(true);
        b2Fixture* fixture = runner->body()->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        QZPObjectAssetCharacter::makeCharacterFixture(fixture);
    }

    // Runs until the runner is past x, pressing the HUD's HOP button at `hopAt` (x, pixels).
    void runTo(float x, float hopAt = -1)
    {
        for (int frame = 0; frame < 300 && runner->getPositionX() < x; ++frame) {
            if (hopAt >= 0 && runner->getPositionX() >= hopAt) {
                QZPInputController::shared()->actionBegin(kInputControllerActionButton, hopButton.get());
                QZPInputController::shared()->actionEnd(kInputControllerActionButtonReleased, hopButton.get());
                hopAt = -1;
            }
            b2Body* b = runner->body();
            b->SetLinearVelocity(b2Vec2(kRunSpeed, b->GetLinearVelocity().y));
            world->step(kFrame, 6, 6);
            const b2Vec2 p = b->GetPosition();
            runner->setPosition(p.x * 20, p.y * 20);
            runner->update(kFrame);
        }
    }

    bool hopping() const
    {
        for (QZComponent* c : runner->components())
            if (auto* jump = dynamic_cast<QZComponentIsoJump*>(c)) return jump->isJumping();
        return false;
    }

    std::vector<RefPtr<TestAssetObject>> level;
    QZModelObjectAsset* placed = nullptr;
    RefPtr<Runner> runner;
    RefPtr<engine::CCNode> hopButton{engine::CCNode::create()};
};

} // namespace

TEST_F(DemoHopTest, RunningIntoTheSpikeRowTouchesItAndStopsThere)
{
    placeRunner(450);
    runTo(900);
    EXPECT_EQ(runner->touched.count("Spikes"), 1u);
    EXPECT_LT(runner->getPositionX(), 600);
}

TEST_F(DemoHopTest, AHopJustBeforeTheSpikeRowClearsItAndLandsOnTheOwnShape)
{
    placeRunner(450);
    runTo(575, 570);
    EXPECT_TRUE(hopping());
    runTo(900);
    EXPECT_EQ(runner->touched.count("Spikes"), 0u);
    EXPECT_FALSE(hopping()) << "landed";
    EXPECT_NEAR(runner->getPositionY(), kStanding, 1) << "on the ground all along";
    ASSERT_NE(runner->mainFixture(), nullptr);
    b2AABB box;
    runner->mainFixture()->GetShape()->ComputeAABB(&box, runner->body()->GetTransform(), 0);
    EXPECT_NEAR((box.upperBound.y - box.lowerBound.y) * 20, 80, 1) << "the runner's own shape is back";
}
