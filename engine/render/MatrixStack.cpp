/*
 * Implements the 4x4 matrix math and the single process-wide stack. Each level's pointer, stamp
 * and flat flag live in s_levels, and its matrix lives in s_matrices at the same index. s_bottom,
 * s_top and s_end point into s_levels and are re-derived whenever storage grows. Every push and
 * every change ends in setTop, which writes the top slot and rebuilds its level.
 */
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
            // Entry (row, col) is the row of this matrix dotted with the column of other. For
            // example, identity times a translation gives the translation unchanged.
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * other.m[col * 4 + k];
            result.m[col * 4 + row] = sum;
        }
    }
    return result;
}

namespace {
constexpr size_t kLevelsReserved = 64; // deeper trees grow the storage
}

// This is defined before s_matrices because that initializer writes into s_levels[0], and
// definitions in one file are initialized in order.
std::vector<MatrixStack::Level> MatrixStack::s_levels = [] {
    std::vector<Level> levels;
    levels.reserve(kLevelsReserved);
    levels.push_back(Level{nullptr, 0, true});
    return levels;
}();

std::vector<Mat4> MatrixStack::s_matrices = [] {
    std::vector<Mat4> matrices;
    matrices.reserve(kLevelsReserved);
    matrices.push_back(Mat4::identity());
    s_levels[0].matrix = &matrices[0]; // stays put: the vector is moved, not its storage
    return matrices;
}();

// All three pointers start at the one identity level: depth 1, with no spare levels kept.
MatrixStack::Level* MatrixStack::s_bottom = s_levels.data();
MatrixStack::Level* MatrixStack::s_top = s_levels.data();
MatrixStack::Level* MatrixStack::s_end = s_levels.data();

// Reached only when every kept level is in use. Past the 64 reserved levels, push_back
// reallocates, so any Level pointer or Mat4 reference held across a push goes stale.
MatrixStack::Level* MatrixStack::growStorage()
{
    const size_t depth = s_levels.size();
    s_levels.push_back(Level{nullptr, 0, true});
    s_matrices.emplace_back();
    // Growing may have moved the levels and their matrices.
    for (size_t i = 0; i < s_levels.size(); ++i) s_levels[i].matrix = &s_matrices[i];
    s_bottom = s_levels.data();
    s_end = s_bottom + depth;
    s_top = s_end;
    return s_top;
}

void MatrixStack::setTop(const Mat4& matrix, Stamp stamp)
{
    // The flat flag is recomputed from the values written. A rotate stays flat because it touches
    // only m[0], m[1], m[4] and m[5], while a z translation does not, because it sets m[14].
    Mat4& own = topStorage();
    own = matrix;
    *s_top = Level{&own, stamp, own.isFlat()};
}

void MatrixStack::push()
{
    // The copy keeps the level below's stamp, since it is the same matrix.
    const Level below = *s_top;
    const Mat4 copy = *below.matrix; // growing may move it
    pushLoaded(copy, below.stamp);
}

void MatrixStack::loadIdentity()
{
    setTop(Mat4::identity(), 0);
}

void MatrixStack::load(const Mat4& matrix)
{
    setTop(matrix, newStamp());
}

void MatrixStack::multiply(const float* matrix)
{
    Mat4 other;
    for (int i = 0; i < 16; ++i) other.m[i] = matrix[i];
    multiply(other);
}

void MatrixStack::multiply(const Mat4& matrix)
{
    // The product is built into a temporary from the top's own slot before setTop overwrites that
    // slot.
    setTop(top() * matrix, newStamp());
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
    // The constant is pi/180. For 90 degrees, c is about 0 and s is 1, so the x axis turns onto y.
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
    return static_cast<size_t>(s_top - s_bottom) + 1;
}

void MatrixStack::reset()
{
    // Levels above the bottom stay allocated for later pushes to reuse.
    s_top = s_bottom;
    setTop(Mat4::identity(), 0);
}

} // namespace engine
