/*
 * Tests the global matrix stack. Push copies the top and pop restores it, but never removes the
 * last level. Operations compose so that the last one applied reaches a point first. Affine
 * transforms agree with their 4x4 form. Each level records whether it is flat, meaning a 2D affine
 * transform. Growing past the initial storage keeps every level. Because the stack is shared
 * static state, the fixture resets it before and after each test, and every check reads positions
 * through apply.
 */
#include "engine/base/CCAffineTransform.h"
#include "engine/render/MatrixStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// The point (x, y, 0, 1) through a column-major matrix.
CCPoint apply(const Mat4& m, float x, float y)
{
    // Column-major: m[0], m[1] and m[4], m[5] are the 2D linear part and m[12], m[13] the
    // translation; z is dropped because the point's z is 0.
    return CCPoint(m.m[0] * x + m.m[4] * y + m.m[12], m.m[1] * x + m.m[5] * y + m.m[13]);
}

class MatrixStackTest : public ::testing::Test {
protected:
    void SetUp() override { MatrixStack::reset(); }
    void TearDown() override { MatrixStack::reset(); }
};

} // namespace

TEST_F(MatrixStackTest, PushCopiesTheTopAndPopRestoresIt)
{
    MatrixStack::translate(5, 6, 0);
    MatrixStack::push();
    EXPECT_EQ(MatrixStack::depth(), 2u);
    MatrixStack::scale(2, 2, 1);
    // Translate 5 then scale 2 sends (1, 1) to (2, 2), then to (7, 7); after the pop only the
    // translation is left, giving 6.
    EXPECT_FLOAT_EQ(apply(MatrixStack::top(), 1, 1).x, 7);
    MatrixStack::pop();
    EXPECT_FLOAT_EQ(apply(MatrixStack::top(), 1, 1).x, 6);
    MatrixStack::pop();
    // Only one level remains here, so this pop leaves depth at 1.
    MatrixStack::pop(); // the last matrix stays
    EXPECT_EQ(MatrixStack::depth(), 1u);
    MatrixStack::loadIdentity();
    EXPECT_FLOAT_EQ(apply(MatrixStack::top(), 1, 1).x, 1);
}

TEST_F(MatrixStackTest, OperationsApplyToPointsInReverseOrder)
{
    MatrixStack::translate(10, 0, 0);
    MatrixStack::rotate(90); // counter-clockwise
    MatrixStack::scale(2, 3, 1);
    const CCPoint p = apply(MatrixStack::top(), 1, 1); // scale -> (2,3), rotate -> (-3,2), translate -> (7,2)
    EXPECT_NEAR(p.x, 7, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
}

TEST_F(MatrixStackTest, AffineTransformsMatchTheirFourByFourForm)
{
    CCAffineTransform t = CCAffineTransformMakeIdentity();
    t = CCAffineTransformTranslate(t, 30, -4);
    t = CCAffineTransformRotate(t, 0.7f);
    t = CCAffineTransformScale(t, 1.5f, 0.5f);
    // Column-major translation by (2, 3). Multiplied in before the affine, it acts on the point
    // last, which is why expected adds (2, 3) after t.
    const float raw[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 0, 1};
    MatrixStack::multiply(raw);
    MatrixStack::multiply(Mat4::fromAffine(t));
    const CCPoint expected = CCPointApplyAffineTransform(CCPoint(4, 5), t) + CCPoint(2, 3);
    const CCPoint actual = apply(MatrixStack::top(), 4, 5);
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

namespace {

struct FlatCase {
    const char* name;
    void (*apply)();
    bool flat;
};

// Inherits the fixture, so each parameter starts from a reset stack.
class FlatnessTest : public MatrixStackTest, public ::testing::WithParamInterface<FlatCase> {};

} // namespace

// Each level knows whether it is a 2D affine transform; pushing keeps what
// the level below was, and a pop brings the level below back.
TEST_P(FlatnessTest, EachLevelKnowsWhetherItIsFlat)
{
    EXPECT_TRUE(MatrixStack::topIsFlat());
    MatrixStack::push();
    // Some cases pop the level pushed above and push their own, so depth is still two here.
    GetParam().apply();
    EXPECT_EQ(MatrixStack::topIsFlat(), GetParam().flat);
    EXPECT_EQ(MatrixStack::top().isFlat(), GetParam().flat);
    // A copied level must carry the flat flag of the level below.
    MatrixStack::push();
    EXPECT_EQ(MatrixStack::topIsFlat(), GetParam().flat);
    if (GetParam().flat) {
        // For a flat level, the affine read back and rebuilt into a 4x4 must equal the whole
        // matrix entry by entry.
        const CCAffineTransform affine = MatrixStack::topAffine();
        const Mat4 whole = MatrixStack::top();
        for (int i = 0; i < 16; ++i) EXPECT_EQ(Mat4::fromAffine(affine).m[i], whole.m[i]) << i;
    }
    MatrixStack::pop();
    MatrixStack::pop();
    EXPECT_TRUE(MatrixStack::topIsFlat());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FlatnessTest,
    ::testing::Values(FlatCase{"identity", [] {}, true}, FlatCase{"translate", [] { MatrixStack::translate(3, -2, 0); }, true},
                      FlatCase{"rotate", [] { MatrixStack::rotate(33); }, true},
                      FlatCase{"scale", [] { MatrixStack::scale(2, -1, 1); }, true},
                      FlatCase{"affine_pushed", [] {
                                   // Replaces the level pushed at the test's first push, keeping
                                   // the depth the two later pops expect.
                                   MatrixStack::pop();
                                   MatrixStack::pushAffine(CCAffineTransformMake(0, 1, -1, 0, 5, 6), MatrixStack::newStamp());
                               }, true},
                      FlatCase{"depth", [] { MatrixStack::translate(0, 0, 4); }, false},
                      FlatCase{"scale_z", [] { MatrixStack::scale(1, 1, 2); }, false},
                      FlatCase{"perspective", [] {
                                   Mat4 m = Mat4::identity();
                                   // Index 11 puts z into the w row, a perspective term, so the
                                   // level is not flat.
                                   m.m[11] = -0.5f;
                                   MatrixStack::load(m);
                               }, false},
                      FlatCase{"loaded_with_depth", [] {
                                   Mat4 kept = Mat4::identity();
                                   // Index 14 is a z translation, which also makes the level not
                                   // flat.
                                   kept.m[14] = 1;
                                   MatrixStack::pop();
                                   MatrixStack::pushLoaded(kept, MatrixStack::newStamp());
                               }, false}),
    [](const ::testing::TestParamInfo<FlatCase>& info) { return std::string(info.param.name); });

TEST_F(MatrixStackTest, DeepStacksKeepEveryLevel)
{
    // Deeper than the storage kept up front: growing must not lose a level.
    const int depth = 200;
    for (int i = 0; i < depth; ++i) {
        // Even i pushes and moves x by 1; odd i loads a copy with y set to i. So level i has x =
        // i/2 + 1, and odd levels have y = i: level 199 gives (100, 199).
        if (i % 2 == 0) {
            MatrixStack::push();
            MatrixStack::translate(1, 0, 0);
        } else {
            Mat4 loaded = MatrixStack::top();
            loaded.m[13] = static_cast<float>(i);
            MatrixStack::pushLoaded(loaded, MatrixStack::newStamp());
        }
    }
    // Plus one for the base level that reset leaves.
    EXPECT_EQ(MatrixStack::depth(), static_cast<size_t>(depth) + 1);
    for (int i = depth - 1; i >= 0; --i) {
        const CCPoint p = apply(MatrixStack::top(), 0, 0);
        EXPECT_FLOAT_EQ(p.x, static_cast<float>(i / 2 + 1)) << i;
        if (i % 2 == 1) {
            EXPECT_FLOAT_EQ(p.y, static_cast<float>(i)) << i;
        }
        MatrixStack::pop();
    }
    EXPECT_EQ(MatrixStack::depth(), 1u);
}
