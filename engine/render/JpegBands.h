#pragma once

// The JPEG reader of PictureBands, over libjpeg: colour, grey and CMYK
// pictures come out as opaque 8-bit RGBA. A picture of one scan is decoded
// a band of rows at a time and holds a few rows of libjpeg's own beside the
// band. A progressive picture (several scans) holds its whole coefficients
// (about 3 bytes a pixel at the usual subsampling) while its scans are
// read, a part per call, as any decode of such a file must; its rows then
// go out in bands. A file too short for the blocks its header declares is
// refused before libjpeg sizes anything by that header (an arithmetic-coded
// one, whose decoder reads zeros once its data ends, is held to the most
// pixels a byte may stand for), and data that ends before the picture does
// is damage (libjpeg would make grey rows of nothing). A file without its
// end marker shows when its data is all there (a picture of several scans
// only with every scan it needs), unless it is arithmetic-coded: there a
// file cut short cannot be told from a whole one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DecodeMemory.h"
#include "engine/render/PictureBands.h"

namespace engine {
namespace JpegBands {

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

    std::unique_ptr<Decoder> m_decoder;
    std::vector<uint8_t> m_buffer;
    DecodeMemory::Hold m_bufferHold;
};

} // namespace JpegBands
} // namespace engine
