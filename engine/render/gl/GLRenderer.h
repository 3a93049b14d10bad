#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// The OpenGL 2.1 backend. Construct it with the context current (GLEW
// initialised); everything GL it makes belongs to that context.
class GLRenderer : public Renderer {
public:
    GLRenderer();
    ~GLRenderer() override;

    bool isHeadless() const override { return false; }

    // RGBA bytes of a rectangle of the current target, rows from the top.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height);

    unsigned int textureName(CCTexture2D* texture) override;
    bool uploadAhead(CCTexture2D* texture, size_t& budget) override;

    bool makesCopies() const override { return true; }
    bool hasCopy(const CCTexture2D* texture) const override;
    void makeStorage(CCTexture2D* texture) override;
    void sendRows(CCTexture2D* texture, unsigned int firstRow, unsigned int rowCount, const uint8_t* rgba) override;
    void copyComplete(CCTexture2D* texture) override;
    void dropCopy(CCTexture2D* texture) override;

protected:
    void drawBatch(const BatchKey& key, const ccV3F_C4B_T2F* vertices, size_t quadCount) override;
    void drawGeometry(PrimitiveMode mode, const BatchKey& key, const ccVertex3F* positions, const ccTex2F* texCoords,
                      size_t count) override;
    void doClear(float r, float g, float b, float a) override;
    void applyViewport() override;
    void bindTarget(CCTexture2D* target) override;
    void doUseProgram(CCGLProgram* program, bool withBuiltins) override;
    // Whatever else drew between frames may have changed the GL state.
    void doBeginFrame() override { forgetState(); }

private:
    bool prepare(const BatchKey& key, bool projectionOnly);
    unsigned int whiteTexture();
    void bindTexture(unsigned int name);
    enum : unsigned int { kPositionArray = 1, kColorArray = 2, kTexCoordArray = 4 };
    void enableArrays(unsigned int arrays);
    // After GL calls made elsewhere: the next batch sets everything again.
    void forgetState();

    unsigned int m_whiteTexture = 0;
    unsigned int m_indexBuffer = 0;
    // What the last batch left bound, so the next one sends only changes.
    bool m_stateKnown = false;
    unsigned int m_boundTexture = 0;
    unsigned int m_usedProgram = 0;
    bool m_blending = true;
    bool m_arraysKnown = false;
    unsigned int m_enabledArrays = 0;
    const void* m_quadVertices = nullptr; // where the quad attribute pointers point
    ccBlendFunc m_blend;
};

} // namespace engine
