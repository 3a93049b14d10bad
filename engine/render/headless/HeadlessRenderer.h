#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// Records what would be drawn and uploads nothing: the backend of tests, of
// benchmarks and of every run without a window. Asked to, it makes copies of
// the textures' pictures in memory the way a backend with textures makes
// them (PictureUpload: on first draw or ahead of it, storage recorded; or
// from the bands PictureUploads sends), so that tests see what such a
// backend would make and hold.
class HeadlessRenderer : public Renderer {
public:
    enum class CallKind { Quads, Geometry, Clear };

    struct DrawCall {
        CallKind kind = CallKind::Quads;
        // Identity only: these may be gone by the time a test reads the record.
        const CCTexture2D* texture = nullptr;
        const CCGLProgram* program = nullptr;
        const CCTexture2D* target = nullptr; // null: the window
        ccBlendFunc blend;
        PrimitiveMode mode = PrimitiveMode::Triangles;
        size_t vertexCount = 0;
        std::array<float, 4> color{}; // clear colour or "u_color"
        std::vector<ccV3F_C4B_T2F> vertices; // world space; kept only while recording vertices
    };

    HeadlessRenderer() = default;
    bool isHeadless() const override { return true; }

    const std::vector<DrawCall>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // Vertices are kept only when asked for (they cost memory in benchmarks).
    void setRecordVertices(bool record) { m_recordVertices = record; }
    // At most this many calls are kept (when full, the older half is dropped); 0 keeps none.
    void setCallLimit(size_t limit) { m_callLimit = limit; }

    // Copies of the pictures, made from now on (none by default: drawing needs no pixels).
    void setMakesCopies(bool makes) { m_makesCopies = makes; }
    // The premultiplied RGBA rows (from the top) of a texture's complete
    // copy; null without one.
    static const std::vector<uint8_t>* copyOf(const CCTexture2D* texture);
    // The rows a copy made from bands (PictureUploads) has so far; a
    // complete copy has them all.
    static unsigned int rowsCopied(const CCTexture2D* texture);
    // Names are 0, as without copies.
    unsigned int textureName(CCTexture2D* texture) override;
    bool uploadAhead(CCTexture2D* texture, size_t& budget) override;

    bool makesCopies() const override { return m_makesCopies; }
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

private:
    void record(DrawCall&& call);
    // Makes or goes on with the texture's copy; true once it is complete or
    // its picture was dropped (or copies are not made).
    bool makeCopy(CCTexture2D* texture, size_t* budget);

    std::vector<DrawCall> m_calls;
    bool m_recordVertices = false;
    size_t m_callLimit = 4096;
    bool m_makesCopies = false;
};

} // namespace engine
