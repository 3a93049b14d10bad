// The rotation mapper: the body's angle picks the frame of its animation,
// forwards for positive angles and backwards for negative ones; spawners and
// dying owners never show mapped frames.
#include "objects/QZPAnimationPartHost.h"
#include "objects/components/QZComponentRotationMapper.h"
#include "tests/objects/components/ComponentFixture.h"
#include "tests/objects/support/CaseName.h"

#include <memory>

using engine::RefPtr;

namespace {

// Image parts as plain nodes; remembers the frames they were told to show.
class FrameHost : public QZPAnimationPartHost {
public:
    // Hands out a fresh plain node per image, so the mapper's animation has a real part to drive
    // without loading any picture.
    engine::CCNode* createImage(QZModelObjectImage*, float, bool) override { return engine::CCNode::create(); }
    void restartImage(engine::CCNode*) override {}
    void stopImage(engine::CCNode*) override {}
    void pauseImage(engine::CCNode*) override {}
    void resumeImage(engine::CCNode*) override {}
    // Each call is appended in order, so tests read the frame of the latest update with
    // frames.back().
    void showImageFrame(engine::CCNode*, int frame) override { frames.push_back(frame); }
    void setImageOpacityFactor(engine::CCNode*, float) override {}
    std::vector<int> frames;
};

class RotationMapperTest : public ComponentFixture {
protected:
    void SetUp() override
    {
        ComponentFixture::SetUp();
        // The host is set on the class after the fixture's own setup, so the animation built when
        // an object is placed already gets it.
        host = std::make_shared<FrameHost>();
        QZPAnimationObject::setPartHost(host);
    }
    void TearDown() override
    {
        // Cleared before the fixture tears down, so no later test finds this fixture's host still
        // installed.
        QZPAnimationObject::setPartHost(nullptr);
        ComponentFixture::TearDown();
    }
    // 37 frames: 1.25 s at 30 frames a second, truncated.
    RefPtr<TestAssetObject> mapped(bool withBody = true)
    {
        QZModelAssetObstacle* obstacle = asset(box(20, 20));
        // Adds a rotation mapper with a 1.25 s animation to a 20 x 20 box; withBody false places
        // the object without a physics body.
        setAnimation(addComponent(obstacle, "QZModelComponentRotationMapper"), "Animation", animation(1.25f));
        return place(obstacle, withBody);
    }
    std::shared_ptr<FrameHost> host;
};

// One row of the frameForAngle table: name labels the generated test, frames is the animation's
// frame count and frame the expected result, -1 where no frame can be picked.
struct AngleCase {
    const char* name;
    float degrees;
    int frames;
    int frame;
};

class FrameForAngleTable : public ::testing::TestWithParam<AngleCase> {};

} // namespace

TEST_P(FrameForAngleTable, PicksTheFrameOfTheAngle)
{
    const AngleCase& c = GetParam();
    // Traced: 95 / 360 x 36 = 9.5 gives 9; -95 counts the same 9 back from 36, giving 27; -5 gives
    // -0.5, which lands on 0 rather than 35; 815 is two whole turns plus 95.
    EXPECT_EQ(QZComponentRotationMapper::frameForAngle(c.degrees, c.frames), c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, FrameForAngleTable,
    ::testing::Values(AngleCase{"plus_95", 95, 36, 9}, AngleCase{"minus_95", -95, 36, 27},
                      AngleCase{"minus_360", -360, 36, 0}, AngleCase{"zero", 0, 36, 0}, AngleCase{"plus_360", 360, 36, 0},
                      AngleCase{"plus_359", 359, 36, 35}, AngleCase{"minus_10", -10, 36, 35},
                      AngleCase{"minus_5_rounds_to_zero", -5, 36, 0}, AngleCase{"two_turns_and_95", 815, 36, 9},
                      AngleCase{"far_turns", -3.6e9f, 36, 0}, AngleCase{"no_frames", 95, 0, -1},
                      AngleCase{"not_finite", INFINITY, 36, -1}),
    CaseName());

TEST_F(RotationMapperTest, ShowsTheFrameOfTheBodysAngleAsItsStateAnimation)
{
    RefPtr<TestAssetObject> object = mapped();
    auto* mapper = component<QZComponentRotationMapper>(*object);
    ASSERT_NE(mapper->animation(), nullptr);
    EXPECT_TRUE(mapper->isActive());
    EXPECT_EQ(object->currentStateAnimation(), mapper->animation());
    EXPECT_EQ(object->currentStateKey(), 3);
    ASSERT_EQ(mapper->animation()->frameCount(), 37); // 1.25 s: 37.5 frames, truncated

    // Box2D angles are in radians: dividing by 57.29578 degrees per radian turns -95 degrees into
    // radians.
    object->body()->SetTransform(object->body()->GetPosition(), -95 / 57.29578f);
    // Cleared so only frames shown by the next update are checked.
    host->frames.clear();
    mapper->update(1.0f / 60);
    ASSERT_FALSE(host->frames.empty());
    // 95 / 360 x 37 = 9.76: 9 back from the end.
    EXPECT_EQ(host->frames.back(), 28);
}

TEST_F(RotationMapperTest, WithoutABodyTheAngleIsZero)
{
    RefPtr<TestAssetObject> object = mapped(false);
    host->frames.clear();
    // With no body to read, the angle counts as zero and frame 0 is shown.
    component<QZComponentRotationMapper>(*object)->update(1.0f / 60);
    ASSERT_FALSE(host->frames.empty());
    EXPECT_EQ(host->frames.back(), 0);
}

TEST_F(RotationMapperTest, ASpawnerNeverShowsMappedFrames)
{
    RefPtr<TestAssetObject> object = mapped();
    // Marked a spawner before the update; after it the mapper is off and the object has no state
    // animation.
    object->setSpawner(true);
    auto* mapper = component<QZComponentRotationMapper>(*object);
    host->frames.clear();
    mapper->update(1.0f / 60);
    EXPECT_FALSE(mapper->isActive());
    EXPECT_TRUE(host->frames.empty());
    EXPECT_EQ(object->currentStateAnimation(), nullptr);
    // A second update checks the mapper stays off rather than showing frames again.
    mapper->update(1.0f / 60);
    EXPECT_TRUE(host->frames.empty());
}

TEST_F(RotationMapperTest, ADyingOwnerSwitchesItOffForGood)
{
    RefPtr<TestAssetObject> object = mapped();
    auto* mapper = component<QZComponentRotationMapper>(*object);
    // Dying switches the mapper off at once, with no update needed; the update afterwards must
    // show nothing.
    object->setState(kObjectStateDying);
    EXPECT_FALSE(mapper->isActive());
    EXPECT_EQ(object->currentStateAnimation(), nullptr);
    host->frames.clear();
    mapper->update(1.0f / 60);
    EXPECT_TRUE(host->frames.empty());
}

TEST_F(RotationMapperTest, AnEditedTransformLeavesTheNodeUnrotated)
{
    RefPtr<TestAssetObject> object = mapped();
    // The mapper shows rotation through frames, so after a transform edit the node's own rotation
    // is expected back at 0 even though 40 was set.
    object->setRotation(40);
    object->onTransformEdited();
    EXPECT_FLOAT_EQ(object->getRotation(), 0);
}
