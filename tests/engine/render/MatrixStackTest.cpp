#include "engine/base/CCAffineTransform.h"
#include "engine/render/MatrixStack.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The point (x, y, 0, 1) through a column-major matrix.
CCPoint apply(const Mat4& m, float x, float y)
{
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
    EXPECT_FLOAT_EQ(apply(MatrixStack::top(), 1, 1).x, 7);
    MatrixStack::pop();
    EXPECT_FLOAT_EQ(apply(MatrixStack::top(), 1, 1).x, 6);
    MatrixStack::pop();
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
    const float raw[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 0, 1};
    MatrixStack::multiply(raw);
    MatrixStack::multiply(Mat4::fromAffine(t));
    const CCPoint expected = CCPointApplyAffineTransform(CCPoint(4, 5), t) + CCPoint(2, 3);
    const CCPoint actual = apply(MatrixStack::top(), 4, 5);
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}
