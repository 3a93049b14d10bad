#pragma once

// How a backend makes its copy of a texture's picture, the same way for
// every backend: a picture read again from its file goes in bands, and the
// storage of its size is made with the first band that decodes, so that a
// file holding less than its header declares never gets storage of that
// size; a picture in memory, or a render target's blank, goes whole. The
// backend says what storage and rows are to it (Target). A budget of
// decoding spreads the work over calls.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/render/CCTexture2D.h"

namespace engine {

class PictureUpload {
public:
    class Target {
    public:
        virtual ~Target() = default;
        // Storage of the texture's size, filled with `pixels` (premultiplied
        // RGBA rows from the top), or left for rows sent after when null.
        virtual void makeStorage(const CCTexture2D& texture, const uint8_t* pixels) = 0;
        // Premultiplied RGBA rows firstRow .. firstRow + rowCount - 1 into the storage made.
        virtual void sendRows(const CCTexture2D& texture, unsigned int firstRow, unsigned int rowCount,
                              const uint8_t* rgba) = 0;
    };

    // Begins a copy of the texture's picture: one whose pixels are not in
    // memory is read again from its file, in bands.
    explicit PictureUpload(const CCTexture2D& texture);
    ~PictureUpload();
    PictureUpload(const PictureUpload&) = delete;
    PictureUpload& operator=(const PictureUpload&) = delete;

    // Sends the picture to `target`: without a budget all that is left; with
    // one, about `budget` pixels of its decoding (whole rows, at least one),
    // which are taken from it. True once the picture is all there or was
    // dropped (it cannot be decoded: the texture's decodeFailed()).
    bool send(CCTexture2D& texture, Target& target, size_t* budget);

private:
    std::unique_ptr<CCTexture2D::BandReader> m_bands;
    bool m_storage = false;
};

} // namespace engine
