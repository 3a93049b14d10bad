#pragma once
// Box2D's debug drawing with the engine's plain-colour shader: shapes,
// joints and boxes over the game field, every vertex scaled from metres to
// pixels by `ratio`. The flags are chosen by the game field.

#include <box2d/b2_draw.h>

#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine {
class CCGLProgram;
}

class GLESDebugDraw : public b2Draw {
public:
    explicit GLESDebugDraw(float ratio = 20.0f);

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

    float ratio() const { return m_ratio; }

private:
    enum class Primitive { LineLoop, Lines, TriangleFan, Points };
    static engine::PrimitiveMode modeOf(Primitive primitive);
    void draw(Primitive primitive, const b2Vec2* vertices, int count, const b2Color& color, float alpha);

    float m_ratio;
    engine::CCGLProgram* m_program = nullptr; // the shader cache keeps it
    int m_colorLocation = -1;
};
