#pragma once

#include "engine/base/CCAffineTransform.h"

#include <cstddef>

namespace engine {

// A 4x4 float matrix, column-major like GL: m[col * 4 + row].
struct Mat4 {
    float m[16];

    static Mat4 identity();
    // The affine transform as a 4x4 matrix (z untouched).
    static Mat4 fromAffine(const CCAffineTransform& t);
    // this * other: `other` is applied to a vector first.
    Mat4 operator*(const Mat4& other) const;
    const float* data() const { return m; }
};

// The model-view matrix stack of the scene walk. `visit` pushes, multiplies
// by the node's transform and pops; the renderer reads `top()` when a
// sprite submits its quad. One stack for the process (main thread only).
class MatrixStack {
public:
    static void push();
    // Never pops the last matrix.
    static void pop();
    static void loadIdentity();
    static void load(const Mat4& matrix);
    static const Mat4& top();
    // top = top * matrix (column-major 16 floats).
    static void multiply(const float* matrix);
    static void multiply(const Mat4& matrix);
    static void translate(float x, float y, float z);
    // Counter-clockwise about z, as GL's rotate.
    static void rotate(float degrees);
    static void scale(float x, float y, float z);
    static size_t depth();
    // Back to a single identity matrix.
    static void reset();
};

} // namespace engine
