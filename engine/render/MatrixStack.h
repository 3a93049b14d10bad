#pragma once

#include "engine/base/CCAffineTransform.h"

#include <cstddef>
#include <vector>

namespace engine {

// A 4x4 float matrix, column-major like GL: m[col * 4 + row].
struct Mat4 {
    float m[16];

    static Mat4 identity();
    // The affine transform as a 4x4 matrix (z untouched).
    static Mat4 fromAffine(const CCAffineTransform& t);
    // this * other: `other` is applied to a vector first.
    Mat4 operator*(const Mat4& other) const;
    // this * fromAffine(t), without the multiplications by the zeros and ones.
    // Inline: the scene walk calls it once per node that moved.
    Mat4 timesAffine(const CCAffineTransform& t) const
    {
        Mat4 result;
        for (int row = 0; row < 4; ++row) {
            const float x = m[row], y = m[4 + row];
            result.m[row] = x * t.a + y * t.b;
            result.m[4 + row] = x * t.c + y * t.d;
            result.m[8 + row] = m[8 + row];
            result.m[12 + row] = x * t.tx + y * t.ty + m[12 + row];
        }
        return result;
    }
    // Whether this is fromAffine() of some transform: z and w untouched.
    bool isFlat() const
    {
        return m[2] == 0 && m[3] == 0 && m[6] == 0 && m[7] == 0 && m[8] == 0 && m[9] == 0 && m[10] == 1 &&
               m[11] == 0 && m[14] == 0 && m[15] == 1;
    }
    // The affine part (meaningful when flat).
    CCAffineTransform affine() const { return CCAffineTransform{m[0], m[1], m[4], m[5], m[12], m[13]}; }
    const float* data() const { return m; }
};

// The model-view matrix stack of the scene walk. `visit` pushes, multiplies
// by the node's transform and pops; the renderer reads `top()` when a
// sprite submits its quad. One stack for the process (main thread only).
//
// Each matrix carries a stamp that names its value: the same stamp means the
// same matrix, so a node that cached its world matrix under its parent's
// stamp may reuse it. Identity is stamp 0; every other change takes a new one.
//
// Each level knows whether its matrix is flat (a 2D affine transform), so
// the scene walk can keep its world transforms as six floats and join them
// like affine transforms.
class MatrixStack {
public:
    using Stamp = unsigned long long;

    static Stamp topStamp() { return s_top->stamp; }
    static bool topIsFlat() { return s_top->flat; }
    // The top's affine part: the whole matrix when topIsFlat().
    static CCAffineTransform topAffine() { return s_top->matrix->affine(); }
    // A stamp no matrix has had yet.
    static Stamp newStamp() { return ++s_lastStamp; }
    // Pushes a copy of `matrix` (not a matrix of this stack) under its stamp.
    static void pushLoaded(const Mat4& matrix, Stamp stamp)
    {
        grow();
        setTop(matrix, stamp);
    }
    // Pushes fromAffine(transform) under its stamp.
    static void pushAffine(const CCAffineTransform& transform, Stamp stamp)
    {
        grow();
        setTopAffine(transform, stamp);
    }
    static void push();
    // Never pops the last matrix.
    static void pop()
    {
        if (s_top != s_bottom) --s_top;
    }
    static void loadIdentity();
    static void load(const Mat4& matrix);
    static const Mat4& top() { return *s_top->matrix; }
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

private:
    // What a walk reads of a level; a level's matrix is kept apart, in
    // s_matrices at the same index, so these stay close together.
    struct Level {
        const Mat4* matrix; // s_matrices[index]
        Stamp stamp;
        bool flat;
    };
    // A new top level, its fields left for the caller to set. Levels are
    // kept after a pop so a push writes only what it needs.
    static Level* grow()
    {
        if (s_top == s_end) return growStorage();
        return ++s_top;
    }
    static Level* growStorage();
    // Replaces the top level's matrix by `matrix` under `stamp`.
    static void setTop(const Mat4& matrix, Stamp stamp);
    // The same with fromAffine(transform), known to be flat.
    static void setTopAffine(const CCAffineTransform& transform, Stamp stamp)
    {
        Mat4& own = topStorage();
        // Whole, so its columns go out as four stores: the renderer reads
        // them back at once, column by column.
        own = Mat4{{transform.a, transform.b, 0, 0, transform.c, transform.d, 0, 0, 0, 0, 1, 0, transform.tx,
                    transform.ty, 0, 1}};
        *s_top = Level{&own, stamp, true};
    }
    static Mat4& topStorage() { return s_matrices[static_cast<size_t>(s_top - s_bottom)]; }

    static std::vector<Level> s_levels;
    static std::vector<Mat4> s_matrices;
    // A walk pushes and pops once per node: these three pointers into
    // s_levels are all it reads.
    static Level* s_bottom;
    static Level* s_top;
    static Level* s_end; // the last level kept
    static inline Stamp s_lastStamp = 0;
};

} // namespace engine
