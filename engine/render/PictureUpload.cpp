/*
 * Sends one texture's picture to a backend target. While the texture has a band reader, send
 * drives it across calls within a pixel budget. Storage is made inside the band callback, so a
 * picture that fails before its first band gets none. With no band reader, the picture goes in one
 * makeStorage call: a blank for a render target, or the pixels in memory.
 */
#include "engine/render/PictureUpload.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace engine {

namespace {
// Rows a picture decoded in bands goes by: 64 kB a band at 1024 pixels wide.
constexpr unsigned int kBandRows = 16;
} // namespace

PictureUpload::PictureUpload(const CCTexture2D& texture) : m_bands(texture.bandReader()) {}

PictureUpload::~PictureUpload() = default;

bool PictureUpload::send(CCTexture2D& texture, Target& target, size_t* budget)
{
    const size_t rowPixels = texture.getPixelsWide();
    const size_t pixelCount = rowPixels * texture.getPixelsHigh();
    if (m_bands) {
        // The budget in pixels becomes rows of work, at least one: 5000 at 1024 wide gives 4 rows,
        // and 100 gives 1.
        const size_t allowed = budget ? std::max<size_t>(1, *budget / rowPixels) : std::numeric_limits<size_t>::max();
        const size_t first = m_bands->work();
        bool going = true;
        // work() can grow without rows being handed out while an interlaced sweep reads, so the
        // loop is bounded by work and not by rows.
        while (going && !m_bands->done() && m_bands->work() - first < allowed) {
            const size_t left = allowed - (m_bands->work() - first);
            going = m_bands->next(static_cast<unsigned int>(std::min<size_t>(kBandRows, left)),
                                  [this, &texture, &target](unsigned int row, unsigned int count, const uint8_t* rgba) {
                                      if (!m_storage) {
                                          target.makeStorage(texture, nullptr);
                                          m_storage = true;
                                      }
                                      target.sendRows(texture, row, count, rgba);
                                  });
        }
        // The work done, in pixels, comes off the budget, which stops at zero.
        if (budget) *budget -= std::min(*budget, (m_bands->work() - first) * rowPixels);
        if (going && !m_bands->done()) return false;
        m_bands.reset();
        // When next() failed, the reader still goes and true is returned, but pixelsUploaded is
        // not called.
        if (going) texture.pixelsUploaded();
        return true;
    }
    if (texture.isRenderTarget()) {
        // A render target starts transparent black, like a fresh image.
        const std::vector<uint8_t> blank(pixelCount * 4, 0);
        target.makeStorage(texture, blank.data());
        return true;
    }
    const std::vector<uint8_t>& pixels = texture.pixels();
    // Pixels not matching width x height x 4 are never sent.
    if (pixels.size() != pixelCount * 4) {
        texture.dropPicture("no pixels to send");
        return true;
    }
    target.makeStorage(texture, pixels.data());
    if (budget) *budget -= std::min(*budget, pixelCount);
    texture.pixelsUploaded();
    return true;
}

} // namespace engine
