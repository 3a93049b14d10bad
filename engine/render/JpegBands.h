#pragma once

// The JPEG reader of PictureBands, over libjpeg: colour, grey and CMYK
// pictures come out as opaque 8-bit RGBA. A picture of one scan is decoded
// a band of rows at a time and holds a few rows of libjpeg's own beside the
// band. A progressive picture (several scans) holds its whole coefficients
// (about 3 bytes a pixel at the usual subsampling) while its scans are
// read, a part per call, as any decode of such a file must. Once they are
// all in, the coefficients are written without loss as a file of one scan
// in memory (JpegOneScan) and let go, and that file is decoded in bands as
// one scan is, to the same pixels: the coefficients are gone before the
// picture's storage is made. A picture short of some refinements (libjpeg
// guesses them from its scans), or whose one scan would not be worth
// holding, gives its rows from its coefficients, which it then keeps to its
// last row. A file too short for the blocks its header declares is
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
#include <string>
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
    // The decoder made ready for the rows, in place of the one before.
    Result start(std::unique_ptr<Decoder> decoder);
    // A picture of several scans, all in: its coefficients as a file of one
    // scan (false when they are not written so), and that file's decoder in
    // place of the decoder of the scans.
    bool rewrite(std::string& oneScan, DecodeMemory::Hold& held);
    Result startOneScan(std::string oneScan, DecodeMemory::Hold& held);

    std::unique_ptr<Decoder> m_decoder;
    PictureSource m_oneScan; // the file of one scan the decoder reads, if rewritten
    std::vector<uint8_t> m_buffer;
    DecodeMemory::Hold m_bufferHold;
};

} // namespace JpegBands
} // namespace engine
