/*
 * Keeps, when m_makesCopies is set, an in-memory RGBA copy of each texture as its backend
 * resource, made the same two ways as on the GL backend: through a PictureUpload (in full at a
 * draw, under a budget in uploadAhead) or as zeroed storage filled by bands through makeStorage,
 * sendRows and copyComplete. Draws and clears are recorded as DrawCall entries, kept to about
 * m_callLimit, with their vertices when m_recordVertices is set. copyOf and rowsCopied let callers
 * look at a copy and how far it has come; textureName makes the copy but returns 0.
 */
#include "engine/render/headless/HeadlessRenderer.h"

#include "engine/render/CCGLProgram.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/PictureUpload.h"
#include "engine/render/PictureUploads.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// A texture's copy in memory, made as a backend with textures makes its own.
struct HeadlessCopy : BackendResource {
    std::vector<uint8_t> pixels;
    std::unique_ptr<PictureUpload> upload; // null once the copy is complete
    // A copy whose rows come from PictureUploads: how far it has come while not all there.
    bool streaming = false;
    // One past the highest row sent so far, not a count: bands of rows 0–9 and 20–29 leave 30.
    unsigned int rows = 0;

    bool complete() const { return !upload && !streaming; }
};

class CopyTarget : public PictureUpload::Target {
public:
    CopyTarget(HeadlessCopy& copy, StorageRecord& record) : m_copy(copy), m_record(record) {}

    void makeStorage(const CCTexture2D& texture, const uint8_t* pixels) override
    {
        // The size is computed in size_t so width * height * 4 cannot wrap in unsigned int.
        const size_t bytes = size_t(texture.getPixelsWide()) * texture.getPixelsHigh() * 4;
        if (pixels) m_copy.pixels.assign(pixels, pixels + bytes);
        else m_copy.pixels.assign(bytes, 0);
        m_record.add(texture);
    }

    void sendRows(const CCTexture2D& texture, unsigned int firstRow, unsigned int rowCount,
                  const uint8_t* rgba) override
    {
        const size_t rowBytes = size_t(texture.getPixelsWide()) * 4;
        // No range check here; HeadlessRenderer::sendRows checks before calling.
        std::memcpy(&m_copy.pixels[firstRow * rowBytes], rgba, rowCount * rowBytes);
    }

private:
    HeadlessCopy& m_copy;
    StorageRecord& m_record;
};

HeadlessCopy* copyIn(const CCTexture2D* texture)
{
    return texture ? dynamic_cast<HeadlessCopy*>(texture->backendResource()) : nullptr;
}

// Whether PictureUploads sends the texture's picture.
bool sentByUploads(const CCTexture2D* texture)
{
    const PictureUploads* uploads = PictureUploads::sharedIfMade();
    return uploads && uploads->sends(texture);
}

} // namespace

const std::vector<uint8_t>* HeadlessRenderer::copyOf(const CCTexture2D* texture)
{
    const HeadlessCopy* copy = copyIn(texture);
    return copy && copy->complete() ? &copy->pixels : nullptr;
}

unsigned int HeadlessRenderer::rowsCopied(const CCTexture2D* texture)
{
    const HeadlessCopy* copy = copyIn(texture);
    if (!copy) return 0;
    // A complete copy reports its full height, whichever way it was made.
    return copy->complete() ? texture->getPixelsHigh() : copy->rows;
}

bool HeadlessRenderer::hasCopy(const CCTexture2D* texture) const
{
    const HeadlessCopy* copy = copyIn(texture);
    // With copies off every texture counts as copied, so nothing waits on one.
    return !m_makesCopies || (copy && copy->complete());
}

void HeadlessRenderer::makeStorage(CCTexture2D* texture)
{
    if (!m_makesCopies || !texture) return;
    auto made = std::make_unique<HeadlessCopy>();
    made->streaming = true;
    HeadlessCopy& copy = *made;
    texture->setBackendResource(std::move(made)); // a copy begun before goes
    CopyTarget(copy, storageRecord()).makeStorage(*texture, nullptr);
}

void HeadlessRenderer::sendRows(CCTexture2D* texture, unsigned int firstRow, unsigned int rowCount,
                                const uint8_t* rgba)
{
    HeadlessCopy* copy = m_makesCopies ? copyIn(texture) : nullptr;
    // Rows go only into a band copy and only inside the texture's height; a band reaching past it
    // is dropped whole.
    if (!copy || !copy->streaming || firstRow + rowCount > texture->getPixelsHigh()) return;
    CopyTarget(*copy, storageRecord()).sendRows(*texture, firstRow, rowCount, rgba);
    copy->rows = std::max(copy->rows, firstRow + rowCount);
}

void HeadlessRenderer::copyComplete(CCTexture2D* texture)
{
    if (HeadlessCopy* copy = m_makesCopies ? copyIn(texture) : nullptr) copy->streaming = false;
}

void HeadlessRenderer::dropCopy(CCTexture2D* texture)
{
    if (m_makesCopies && texture) texture->setBackendResource(nullptr);
}

unsigned int HeadlessRenderer::textureName(CCTexture2D* texture)
{
    // Completes the copy the way a draw would; there are no names to return.
    makeCopy(texture, nullptr);
    return 0;
}

bool HeadlessRenderer::uploadAhead(CCTexture2D* texture, size_t& budget)
{
    // With copies off, makeCopy returns true right away, so this check only matters when copies
    // are made.
    if (m_makesCopies && sentByUploads(texture)) return false; // its bands come from the decoder
    return makeCopy(texture, &budget);
}

bool HeadlessRenderer::makeCopy(CCTexture2D* texture, size_t* budget)
{
    // True means nothing is left to do for the texture.
    if (!m_makesCopies || !texture || texture->getPixelsWide() == 0 || texture->decodeFailed()) return true;
    HeadlessCopy* copy = copyIn(texture);
    if ((!copy || copy->streaming) && sentByUploads(texture)) {
        // Its bands come from the decoder: the draw needs all of them now.
        PictureUploads::shared().finish(texture);
        // Treated as complete once finish has run.
        return true;
    }
    if (copy && copy->complete()) return true;
    if (copy && copy->streaming) {
        // Begun from bands that nothing sends any more: made again here.
        texture->setBackendResource(nullptr);
        copy = nullptr;
    }
    if (!copy) {
        auto made = std::make_unique<HeadlessCopy>();
        made->upload = std::make_unique<PictureUpload>(*texture);
        copy = made.get();
        texture->setBackendResource(std::move(made));
    }
    CopyTarget target(*copy, storageRecord());
    // A null budget (a draw) sends the rest of the picture in one call.
    const bool complete = copy->upload->send(*texture, target, budget);
    if (texture->decodeFailed()) {
        texture->setBackendResource(nullptr); // the copy and any storage go
        // A failed decode counts as done, as uploadAhead expects.
        return true;
    }
    if (complete) copy->upload.reset();
    return complete;
}

void HeadlessRenderer::record(DrawCall&& call)
{
    // A limit of 0 records nothing.
    if (m_callLimit == 0) return;
    // Dropping the older half at once keeps long runs linear.
    if (m_calls.size() >= m_callLimit)
        m_calls.erase(m_calls.begin(), m_calls.begin() + static_cast<std::ptrdiff_t>(m_calls.size() - m_callLimit / 2));
    m_calls.push_back(std::move(call));
}

void HeadlessRenderer::drawBatch(const BatchKey& key, const ccV3F_C4B_T2F* vertices, size_t quadCount)
{
    makeCopy(key.texture, nullptr); // a draw needs all of it, as on a backend with textures
    DrawCall call;
    call.kind = CallKind::Quads;
    call.texture = key.texture;
    call.program = key.program;
    call.target = renderTarget();
    call.blend = key.blend;
    // Four vertices for each quad.
    call.vertexCount = quadCount * 4;
    if (m_recordVertices) call.vertices.assign(vertices, vertices + quadCount * 4);
    record(std::move(call));
}

void HeadlessRenderer::drawGeometry(PrimitiveMode mode, const BatchKey& key, const ccVertex3F* positions,
                                    const ccTex2F* texCoords, size_t count)
{
    makeCopy(key.texture, nullptr);
    DrawCall call;
    call.kind = CallKind::Geometry;
    call.texture = key.texture;
    call.program = key.program;
    call.target = renderTarget();
    call.blend = key.blend;
    call.mode = mode;
    call.vertexCount = count;
    // The geometry's colour is taken from the program's colour uniform.
    call.color = key.program->colorUniform();
    if (m_recordVertices) {
        call.vertices.resize(count);
        for (size_t i = 0; i < count; ++i) {
            call.vertices[i].vertices = positions[i];
            // Without texture coordinates each vertex keeps its default ones.
            if (texCoords) call.vertices[i].texCoords = texCoords[i];
        }
    }
    record(std::move(call));
}

void HeadlessRenderer::doClear(float r, float g, float b, float a)
{
    DrawCall call;
    call.kind = CallKind::Clear;
    call.target = renderTarget();
    call.color = {r, g, b, a};
    record(std::move(call));
}

} // namespace engine
