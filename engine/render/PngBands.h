#pragma once

// The PNG reader of PictureBands. Every form a PNG may take comes out as
// 8-bit straight RGBA: palettes, grey and a transparent colour are
// expanded, 16-bit channels cut to 8. An interlaced picture spreads every
// band over all its passes, so it is read in sweeps: each sweep reads the
// file from its start and keeps the rows of one slice of the picture (an
// eighth of it, each row made once the sweep reads into it), which then
// goes out a band at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DecodeMemory.h"
#include "engine/render/PictureBands.h"
#include "engine/render/SliceRows.h"

namespace engine {
namespace PngBands {

class Reader : public PictureBands::Reader {
public:
    Reader(PictureSource source, unsigned int width, unsigned int height);
    ~Reader() override;

private:
    struct Decoder;
    using Result = PictureBands::Result;

    Result advance(unsigned int rows, const PictureBands::Band& band) override;
    void release() override;
    Result open();
    // Interlaced: reads on in the sweep that fills the current slice, about
    // `workLeft` pixels' worth, and hands out rows of a complete slice.
    Result sweep(size_t workLeft, const PictureBands::Band& band);

    std::unique_ptr<Decoder> m_decoder;
    bool m_interlaced = false;
    // Interlaced: the slice of rows the current sweep fills (none: 0 rows),
    // complete once its sweep is over.
    SliceRows m_slice;
    bool m_sliceReady = false;
    std::vector<uint8_t> m_buffer; // a band

    DecodeMemory::Hold m_bufferHold;
};

} // namespace PngBands
} // namespace engine
