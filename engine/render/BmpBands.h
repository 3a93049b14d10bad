#pragma once

// The BMP reader of PictureBands, for the forms a game may ship: 1, 2, 4
// and 8 bits a pixel through a colour table (4 and 8 also run-length
// coded), 16 and 32 bits with masks (the usual 5-5-5 and B G R A when the
// file gives none), 24 bits; rows from the bottom or, for a negative
// height, from the top; the Windows headers and the old OS/2 one. A 32-bit
// picture whose alpha bytes are all 0 is opaque, as the writers of such
// files mean it. Rows are read from the file where they stand, so a large
// file never sits in memory whole; a file that holds fewer rows than its
// header declares, or run-length codes too few for its pixels (row ends and
// moves stand for pixels without data), is refused before the first band.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DecodeMemory.h"
#include "engine/render/PictureBands.h"

namespace engine {
namespace BmpBands {

// What the headers say.
struct Header {
    unsigned int width = 0;
    unsigned int height = 0;
    bool topDown = false;
    unsigned int bitsPerPixel = 0;
    unsigned int compression = 0; // 0 none, 1 and 2 run lengths of 8 and 4 bits, 3 masks
    size_t pixelsAt = 0;
    size_t stride = 0; // bytes a row, padded to four
    size_t coloursAt = 0;
    unsigned int colours = 0;     // entries of the colour table
    unsigned int colourBytes = 4; // bytes an entry (3 in the OS/2 header)
    std::array<uint32_t, 4> masks{}; // red, green, blue, alpha (0: none)
    bool alphaUnlessAllZero = false; // 32 bits without masks: B G R A
};

// The headers of a BMP file; false with `error` set for a form it is not
// one of those above, or headers cut short.
bool readHeader(PictureSource& source, Header& header, std::string* error = nullptr);

class Reader : public PictureBands::Reader {
public:
    Reader(PictureSource source, unsigned int width, unsigned int height);
    ~Reader() override;

private:
    using Result = PictureBands::Result;
    // Where the run-length codes first reach a row (counted from the bottom):
    // the code, and the place the codes stand at there (a move may pass rows).
    struct RowStart {
        size_t at = 0;
        unsigned int x = 0;
        unsigned int row = 0;
    };

    Result advance(unsigned int rows, const PictureBands::Band& band) override;
    void release() override;
    Result open();
    Result scanRunLengths();
    Result readRows(unsigned int first, unsigned int count, uint8_t* rgba);
    Result readRunLengths(unsigned int first, unsigned int count, uint8_t* rgba);
    bool colourOf(unsigned int index, uint8_t* rgba);

    bool m_opened = false;
    Header m_header;
    std::array<uint8_t, 256 * 4> m_palette{};
    bool m_opaque = false; // 32 bits without masks, all alpha bytes 0
    std::vector<RowStart> m_rowStarts;
    DecodeMemory::Hold m_rowStartsHold;
    std::vector<uint8_t> m_file; // the rows of a band as the file holds them
    DecodeMemory::Hold m_fileHold;
    std::vector<uint8_t> m_rgba;
    DecodeMemory::Hold m_rgbaHold;
};

} // namespace BmpBands
} // namespace engine
