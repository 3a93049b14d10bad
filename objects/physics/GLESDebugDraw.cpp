/*
 * Turns Box2D's debug-draw calls into engine primitives drawn with the plain uniform-colour
 * shader. Each public Draw method builds its vertex list in world units and hands it to draw,
 * which binds the program, sets the colour uniform, scales every vertex by m_ratio and issues one
 * drawPrimitives call with straight alpha blending. Solid shapes are drawn twice: a fill at half
 * colour and half alpha, then a full-colour outline. The shader and its colour uniform are looked
 * up once in the constructor; without the shader nothing is drawn.
 */
#include "objects/physics/GLESDebugDraw.h"

#include "engine/render/CCGLProgram.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace {

constexpr int kCircleSegments = 16;
constexpr float kCircleStep = 0.3926991f; // 2 pi / 16

// Fills the array with kCircleSegments points evenly spaced around the circle, starting at angle
// zero on the +x side; the last point stops one step short of a full turn, and the line loop or
// fan closes the shape back to the first.
void circlePoints(const b2Vec2& centre, float radius, b2Vec2 (&points)[kCircleSegments])
{
    float theta = 0.0f;
    for (b2Vec2& p : points) {
        p.Set(centre.x + radius * std::cos(theta), centre.y + radius * std::sin(theta));
        theta += kCircleStep;
    }
}

} // namespace

GLESDebugDraw::GLESDebugDraw(float ratio) : m_ratio(ratio)
{
    // A null program is kept as it is: draw then returns early, so debug drawing is skipped.
    m_program = engine::CCShaderCache::sharedShaderCache()->programForKey(engine::kCCShader_Position_uColor);
    // Without a program the colour location stays -1.
    if (m_program) m_colorLocation = m_program->getUniformLocationForName("u_color");
}

// Points is also the fallback after the switch, so every enum value yields a mode.
engine::PrimitiveMode GLESDebugDraw::modeOf(Primitive primitive)
{
    switch (primitive) {
    case Primitive::LineLoop: return engine::PrimitiveMode::LineLoop;
    case Primitive::Lines: return engine::PrimitiveMode::Lines;
    case Primitive::TriangleFan: return engine::PrimitiveMode::TriangleFan;
    case Primitive::Points: break;
    }
    return engine::PrimitiveMode::Points;
}

void GLESDebugDraw::draw(Primitive primitive, const b2Vec2* vertices, int count, const b2Color& color, float alpha)
{
    // Nothing is drawn without the shader, or for an empty or negative vertex count.
    if (!m_program || count <= 0) return;
    engine::Renderer* renderer = engine::Renderer::current();
    renderer->useProgram(m_program, true);
    // The b2Color carries no alpha; the caller's alpha goes in the fourth component.
    m_program->setUniformLocationWith4f(m_colorLocation, color.r, color.g, color.b, alpha);
    std::vector<engine::ccVertex2F> points(static_cast<size_t>(count));
    // Metres to pixels: with the default ratio of 20, a vertex at (1.5, -2) lands at (30, -40).
    for (int i = 0; i < count; ++i) {
        points[static_cast<size_t>(i)].x = vertices[i].x * m_ratio;
        points[static_cast<size_t>(i)].y = vertices[i].y * m_ratio;
    }
    // The colours are straight, not premultiplied.
    const engine::ccBlendFunc blend{engine::kBlendSrcAlpha, engine::kBlendOneMinusSrcAlpha};
    // One engine draw per call to draw, covering all count vertices in the chosen mode.
    renderer->drawPrimitives(modeOf(primitive), nullptr, m_program, blend,
                             points.data(), nullptr, points.size());
}

// Outline only, at full alpha.
void GLESDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    draw(Primitive::LineLoop, vertices, vertexCount, color, 1.0f);
}

void GLESDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    // The outline is drawn after the fill, so the edges stay at full colour on top of the dimmed
    // interior.
    const b2Color half(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f);
    draw(Primitive::TriangleFan, vertices, vertexCount, half, 0.5f);
    draw(Primitive::LineLoop, vertices, vertexCount, color, 1.0f);
}

// Outline only, built from the same points as the solid circle.
void GLESDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color)
{
    b2Vec2 points[kCircleSegments];
    circlePoints(center, radius, points);
    draw(Primitive::LineLoop, points, kCircleSegments, color, 1.0f);
}

void GLESDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color)
{
    b2Vec2 points[kCircleSegments];
    circlePoints(center, radius, points);
    const b2Color half(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f);
    draw(Primitive::TriangleFan, points, kCircleSegments, half, 0.5f);
    draw(Primitive::LineLoop, points, kCircleSegments, color, 1.0f);
    // A line from the centre out along axis marks the circle's rotation.
    const b2Vec2 segment[2] = {center, center + radius * axis};
    draw(Primitive::Lines, segment, 2, color, 1.0f);
}

void GLESDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    const b2Vec2 segment[2] = {p1, p2};
    draw(Primitive::Lines, segment, 2, color, 1.0f);
}

void GLESDebugDraw::DrawTransform(const b2Transform& xf)
{
    // In world units, so 8 pixels at the default ratio; the x axis is drawn red and the y axis
    // green.
    constexpr float kAxisLength = 0.4f;
    const b2Vec2 xAxis[2] = {xf.p, xf.p + kAxisLength * xf.q.GetXAxis()};
    draw(Primitive::Lines, xAxis, 2, b2Color(1, 0, 0), 1.0f);
    const b2Vec2 yAxis[2] = {xf.p, xf.p + kAxisLength * xf.q.GetYAxis()};
    draw(Primitive::Lines, yAxis, 2, b2Color(0, 1, 0), 1.0f);
}

void GLESDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color)
{
    // Box2D 2.4 asks for points (contact points); a point of the given size is
    // beyond what the plain shader offers, so it is drawn as one point.
    (void)size;
    draw(Primitive::Points, &p, 1, color, 1.0f);
}
