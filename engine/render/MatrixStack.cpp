#include "engine/render/MatrixStack.h"

#include <cmath>
#include <vector>

namespace engine {

Mat4 Mat4::identity()
{
    Mat4 result{};
    result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0f;
    return result;
}

Mat4 Mat4::fromAffine(const CCAffineTransform& t)
{
    Mat4 result = identity();
    result.m[0] = t.a;
    result.m[1] = t.b;
    result.m[4] = t.c;
    result.m[5] = t.d;
    result.m[12] = t.tx;
    result.m[13] = t.ty;
    return result;
}

Mat4 Mat4::operator*(const Mat4& other) const
{
    Mat4 result{};
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * other.m[col * 4 + k];
            result.m[col * 4 + row] = sum;
        }
    }
    return result;
}

namespace {
std::vector<Mat4>& stack()
{
    static std::vector<Mat4> matrices{Mat4::identity()};
    return matrices;
}
} // namespace

void MatrixStack::push()
{
    auto& matrices = stack();
    matrices.push_back(matrices.back());
}

void MatrixStack::pop()
{
    auto& matrices = stack();
    if (matrices.size() > 1) matrices.pop_back();
}

void MatrixStack::loadIdentity()
{
    stack().back() = Mat4::identity();
}

void MatrixStack::load(const Mat4& matrix)
{
    stack().back() = matrix;
}

const Mat4& MatrixStack::top()
{
    return stack().back();
}

void MatrixStack::multiply(const float* matrix)
{
    Mat4 other;
    for (int i = 0; i < 16; ++i) other.m[i] = matrix[i];
    multiply(other);
}

void MatrixStack::multiply(const Mat4& matrix)
{
    Mat4& current = stack().back();
    current = current * matrix;
}

void MatrixStack::translate(float x, float y, float z)
{
    Mat4 matrix = Mat4::identity();
    matrix.m[12] = x;
    matrix.m[13] = y;
    matrix.m[14] = z;
    multiply(matrix);
}

void MatrixStack::rotate(float degrees)
{
    const float radians = degrees * 0.01745329252f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Mat4 matrix = Mat4::identity();
    matrix.m[0] = c;
    matrix.m[1] = s;
    matrix.m[4] = -s;
    matrix.m[5] = c;
    multiply(matrix);
}

void MatrixStack::scale(float x, float y, float z)
{
    Mat4 matrix = Mat4::identity();
    matrix.m[0] = x;
    matrix.m[5] = y;
    matrix.m[10] = z;
    multiply(matrix);
}

size_t MatrixStack::depth()
{
    return stack().size();
}

void MatrixStack::reset()
{
    auto& matrices = stack();
    matrices.assign(1, Mat4::identity());
}

} // namespace engine
