#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/StorageRecord.h"

namespace engine {

class CCGLProgram;
class CCTexture2D;

// The one drawing interface of the engine. Sprites, labels and particles submit
// quads in their node space; the renderer transforms them on the CPU by the
// current model-view matrix (MatrixStack::top()) and gathers consecutive quads
// with the same texture, shader and blend into one draw call.
//
// Two backends: gl/ (OpenGL 2.1, needs a current context) and headless/
// (records the draw calls and uploads nothing, unless asked to make copies
// of the pictures as a backend with textures does). Without an installed renderer,
// `current()` is a process-wide headless one, so scenes can be built, measured
// and drawn in tests without a window.
class Renderer {
public:
    using Mat4 = std::array<float, 16>; // column-major, like OpenGL

    static Renderer* current();
    // Installs a renderer (not owned); null puts the shared headless one back.
    static void setCurrent(Renderer* renderer);

    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual bool isHeadless() const = 0;

    // Textured quads; a null program means the sprite shader, a null texture a white one.
    void drawQuads(CCTexture2D* texture, CCGLProgram* program, const ccBlendFunc& blend,
                   const ccV3F_C4B_T2F_Quad* quads, size_t count);

    // Geometry that objects draw themselves with a uniform-colour program
    // ("ShaderPosition_uColor" or "ShaderPositionTexture_uColor"): the colour is
    // the program's "u_color" value at the time of the call. Positions are in
    // node space (transformed like quads); texCoords may be null. Never batched.
    void drawPrimitives(PrimitiveMode mode, CCTexture2D* texture, CCGLProgram* program,
                        const ccBlendFunc& blend, const ccVertex2F* positions, const ccTex2F* texCoords,
                        size_t count);

    // Sends the pending batch out.
    void flush();

    // Frame bracket: beginFrame resets the draw-call counter; endFrame flushes.
    void beginFrame();
    void endFrame();

    // Draw calls issued since the last beginFrame (or reset).
    unsigned int drawCallCount() const { return m_drawCalls; }
    void resetDrawCallCount() { m_drawCalls = 0; }

    // Clears the current target (window or render texture) to a premultiplied colour.
    void clear(float r, float g, float b, float a);

    // Projection applied after the model-view transform (world -> clip space).
    void setProjection(const Mat4& projection);
    const Mat4& projection() const { return m_projection; }
    // An orthographic projection with (0, 0) at the bottom-left and (w, h) at the top-right.
    static Mat4 orthographic(float width, float height);

    // The pixel rectangle of the current target that the projection maps onto.
    void setViewport(int x, int y, int width, int height);
    std::array<int, 4> viewport() const { return m_viewport; }

    // Render-texture passes: draws go into `target` until the matching pop; the
    // projection and viewport are saved by push and restored by pop.
    void pushRenderTarget(CCTexture2D* target);
    void popRenderTarget();
    CCTexture2D* renderTarget() const { return m_targets.empty() ? nullptr : m_targets.back().texture; }

    // For programs that set up their own draw (`CCGLProgram::use` and
    // `setUniformsForBuiltins`): the pending batch goes out first.
    void useProgram(CCGLProgram* program, bool withBuiltins);

    // The model-view matrix (MatrixStack::top()) times the projection.
    Mat4 modelViewProjection() const;

    // The backend's name for the texture, uploading it first when needed; 0
    // from a backend without textures.
    virtual unsigned int textureName(CCTexture2D* /*texture*/) { return 0; }

    // Makes the backend's copy of a texture ahead of its first draw, a part a
    // call, so that a loading screen can spread the work over its frames:
    // about `budget` pixels of its picture's decoding (whole rows, at least
    // one), which are taken from it. True once the copy is complete (the
    // texture's first draw then decodes and uploads nothing) or its picture
    // was found undecodable. A backend without textures has nothing to make.
    // A picture that PictureUploads sends is left to it (false until it is up).
    virtual bool uploadAhead(CCTexture2D* /*texture*/, size_t& /*budget*/) { return true; }

    // Copies made from bands decoded on PictureUploads' worker, ahead of the
    // pictures' first draws: whether this backend makes copies at all (one
    // without textures has nothing to make, and every picture counts as up),
    // and whether it holds a texture's complete copy. A draw of a picture
    // that PictureUploads sends, whose copy is not complete, finishes it
    // there (PictureUploads::finish).
    virtual bool makesCopies() const { return false; }
    virtual bool hasCopy(const CCTexture2D* /*texture*/) const { return true; }
    // The copy's storage, the picture's size, with no pixels yet (recorded):
    // made once, with the picture's first good band.
    virtual void makeStorage(CCTexture2D* /*texture*/) {}
    // `rowCount` premultiplied rows of the picture from `firstRow` into its storage.
    virtual void sendRows(CCTexture2D* /*texture*/, unsigned int /*firstRow*/, unsigned int /*rowCount*/,
                          const uint8_t* /*rgba*/)
    {
    }
    // Every row is there: the copy may be drawn.
    virtual void copyComplete(CCTexture2D* /*texture*/) {}
    // The picture cannot be decoded: the copy and its storage go.
    virtual void dropCopy(CCTexture2D* /*texture*/) {}

    // Every storage the backend made for a texture's picture (a backend
    // without textures makes none).
    StorageRecord& storageRecord() { return m_storage; }

protected:
    Renderer();

    struct BatchKey {
        CCTexture2D* texture = nullptr;
        CCGLProgram* program = nullptr;
        ccBlendFunc blend;
    };

    // One draw call of `quadCount` quads (4 vertices each, world space).
    virtual void drawBatch(const BatchKey& key, const ccV3F_C4B_T2F* vertices, size_t quadCount) = 0;
    // One draw call of uniform-colour geometry (world space).
    virtual void drawGeometry(PrimitiveMode mode, const BatchKey& key, const ccVertex3F* positions,
                              const ccTex2F* texCoords, size_t count) = 0;
    virtual void doClear(float r, float g, float b, float a) = 0;
    virtual void applyViewport() {}
    virtual void bindTarget(CCTexture2D* /*target, null = window*/) {}
    virtual void doUseProgram(CCGLProgram* /*program*/, bool /*withBuiltins*/) {}
    virtual void doBeginFrame() {}

    void countDrawCall() { ++m_drawCalls; }

private:
    struct SavedTarget {
        CCTexture2D* texture;
        Mat4 projection;
        std::array<int, 4> viewport;
    };

    void setPendingKey(const BatchKey& key);
    void releasePendingKey();

    Mat4 m_projection;
    std::array<int, 4> m_viewport{{0, 0, 0, 0}};
    std::vector<SavedTarget> m_targets;
    BatchKey m_pendingKey;
    bool m_hasPendingKey = false;
    std::vector<ccV3F_C4B_T2F> m_pending;
    std::vector<ccVertex3F> m_scratchPositions;
    unsigned int m_drawCalls = 0;
    StorageRecord m_storage;
};

} // namespace engine
