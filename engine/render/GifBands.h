#pragma once

// The GIF reader of PictureBands. A GIF's picture is its first frame (the
// later ones animate, which no sheet does), sized by the frame's own
// descriptor and coloured by its own table or the file's; the transparent
// colour of the graphic control before it comes out with alpha 0. Rows are
// decoded as the LZW data comes; an interlaced frame is read in sweeps, each
// keeping the colour indices of a quarter of the rows (each row made once
// the sweep reads into it). Data that ends before
// the picture does is damage, found at the band that lacks it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DecodeMemory.h"
#include "engine/render/PictureBands.h"
#include "engine/render/SliceRows.h"

namespace engine {
namespace GifBands {

// The size of the file's first frame; false with `error` set when the file
// holds none or its blocks are cut short.
bool declaredSize(PictureSource& source, unsigned int& width, unsigned int& height, std::string* error = nullptr);

class Reader : public PictureBands::Reader {
public:
    Reader(PictureSource source, unsigned int width, unsigned int height);
    ~Reader() override;

private:
    struct Lzw;
    using Result = PictureBands::Result;

    Result advance(unsigned int rows, const PictureBands::Band& band) override;
    void release() override;
    Result open();
    // Decodes the frame's next row (in the file's order) into `indices`.
    bool readRow(uint8_t* indices);
    // Rows of colour indices to RGBA.
    void colour(const uint8_t* indices, size_t count, uint8_t* rgba) const;
    // Interlaced: reads on in the sweep that fills the current slice, about
    // `workLeft` rows' worth, and hands out rows of a complete slice.
    Result sweep(unsigned int workLeft, const PictureBands::Band& band);

    std::array<uint8_t, 256 * 4> m_palette{};
    size_t m_dataAt = 0; // the frame's first data sub-block
    unsigned int m_minCodeSize = 0;
    bool m_interlaced = false;
    std::unique_ptr<Lzw> m_lzw;
    unsigned int m_rowsRead = 0; // of the current read of the frame, in the file's order
    std::vector<uint8_t> m_indices; // a row's
    DecodeMemory::Hold m_indicesHold;
    std::vector<uint8_t> m_rgba; // a band's
    DecodeMemory::Hold m_rgbaHold;
    // Interlaced: the slice the current sweep fills (none: 0 rows) and the rows of it read.
    SliceRows m_slice;
    unsigned int m_sliceFilled = 0;
};

} // namespace GifBands
} // namespace engine
