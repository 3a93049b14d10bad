#include "engine/render/JpegBands.h"

#include "engine/render/JpegOneScan.h"

// clang-format off
#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <utility>

namespace engine {
namespace JpegBands {

namespace {

// The file goes to libjpeg in chunks of this size (read past the source's window).
constexpr size_t kChunkBytes = 64 * 1024;
// libjpeg's tables and state besides its rows, about.
constexpr size_t kStateBytes = 32 * 1024;
// A file of one scan's markers and tables, at most, besides its codes.
constexpr size_t kHeadBytes = 16 * 1024;

struct Errors {
    jpeg_error_mgr manager; // first: libjpeg's pointer to it is a pointer to this
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's state for one picture, and the file as it goes to libjpeg.
struct Session {
    Session() { std::memset(&info, 0, sizeof info); }
    ~Session()
    {
        if (created) jpeg_destroy_decompress(&info);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    jpeg_decompress_struct info;
    Errors errors{};
    jpeg_source_mgr input{};
    PictureSource* file = nullptr;
    size_t at = 0; // the file's next byte to go to libjpeg
    std::vector<uint8_t> chunk;
    bool created = false;
    bool buffered = false;      // several scans: read whole before any row comes out
    bool outputStarted = false; // rows may be read
    bool endMadeUp = false;     // the file ended without its end marker: one went to libjpeg
    unsigned int scanned = 0;   // the components a scan has held, a bit each (by their index)
};

Session* sessionOf(j_decompress_ptr info)
{
    return static_cast<Session*>(info->client_data);
}

// Only plain C state lives in the frames below: libjpeg leaves them by longjmp on damage.

void onError(j_common_ptr common)
{
    auto* errors = reinterpret_cast<Errors*>(common->err);
    (*common->err->format_message)(common, errors->message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr common, int level)
{
    // Data that ended before the picture did: libjpeg would go on with rows
    // decoded from nothing, as long as the header's size asks.
    if (level < 0 && common->err->msg_code == JWRN_HIT_MARKER) onError(common);
}

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info)
{
    Session* session = sessionOf(info);
    const size_t size = session->file->size();
    const size_t length = session->at < size ? std::min(session->chunk.size(), size - session->at) : 0;
    if (length == 0) {
        // The file ends without its end marker. Arithmetic coding reads zeros
        // past its data, for a file cut short as for a whole one: its end must
        // be there. Huffman codes tell: libjpeg gets an end marker, as its
        // own sources give one, so that a picture whose data is all there
        // shows (its last rows, or the scans after the last, need none); data
        // still wanted is damage all the same (onMessage), and a picture of
        // several scans must have had them all (allScansIn).
        if (info->arith_code) ERREXIT(info, JERR_INPUT_EOF);
        static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
        session->endMadeUp = true;
        session->input.next_input_byte = kEnd;
        session->input.bytes_in_buffer = sizeof kEnd;
        return TRUE;
    }
    if (!session->file->read(session->at, length, session->chunk.data())) ERREXIT(info, JERR_FILE_READ);
    session->at += length;
    session->input.next_input_byte = session->chunk.data();
    session->input.bytes_in_buffer = length;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    if (count <= 0) return;
    Session* session = sessionOf(info);
    const auto skipped = static_cast<size_t>(count);
    if (skipped <= session->input.bytes_in_buffer) {
        session->input.next_input_byte += skipped;
        session->input.bytes_in_buffer -= skipped;
        return;
    }
    // Past the chunk: the next fill reads from there (and fails past the end).
    session->at += skipped - session->input.bytes_in_buffer;
    session->input.next_input_byte = session->chunk.data();
    session->input.bytes_in_buffer = 0;
}

void termSource(j_decompress_ptr) {}

bool create(Session* session)
{
    session->info.err = jpeg_std_error(&session->errors.manager);
    session->errors.manager.error_exit = onError;
    session->errors.manager.emit_message = onMessage;
    std::strcpy(session->errors.message, "damaged");
    if (setjmp(session->errors.jump)) return false;
    jpeg_create_decompress(&session->info);
    session->created = true;
    session->info.client_data = session;
    session->input.init_source = initSource;
    session->input.fill_input_buffer = fillInput;
    session->input.skip_input_data = skipInput;
    session->input.resync_to_restart = jpeg_resync_to_restart;
    session->input.term_source = termSource;
    session->info.src = &session->input;
    return true;
}

// Notes the components of the scan whose header was just read.
void noteScan(Session* session)
{
    for (int i = 0; i < session->info.comps_in_scan; ++i)
        session->scanned |= 1u << session->info.cur_comp_info[i]->component_index;
}

// Whether a picture of several scans got them all: every coefficient of
// every component to its last bit in a progressive one, every component in
// a scan in another. Only a file that ended without its end marker leaves
// this open: one cut short between its scans would show a picture short of
// its refinements or colours.
bool allScansIn(const Session& session)
{
    const jpeg_decompress_struct& info = session.info;
    if (!info.progressive_mode) return session.scanned == (1u << info.num_components) - 1;
    for (int c = 0; c < info.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info.coef_bits[c][k] != 0) return false;
    return true;
}

bool readHeader(Session* session)
{
    if (setjmp(session->errors.jump)) return false;
    jpeg_read_header(&session->info, TRUE);
    session->buffered = jpeg_has_multiple_scans(&session->info);
    noteScan(session);
    return true;
}

bool startDecompress(Session* session, J_COLOR_SPACE output)
{
    if (setjmp(session->errors.jump)) return false;
    session->info.out_color_space = output;
    session->info.buffered_image = session->buffered ? TRUE : FALSE;
    jpeg_start_decompress(&session->info);
    session->outputStarted = !session->buffered;
    return true;
}

// Reads on in the scans of a picture of several, at most `calls` calls of
// libjpeg's (each about one row of blocks of one scan), until the last scan
// is in (jpeg_input_complete); false on damage.
bool readScans(Session* session, unsigned int calls, unsigned int* made)
{
    if (setjmp(session->errors.jump)) return false;
    while (*made < calls && !jpeg_input_complete(&session->info)) {
        if (jpeg_consume_input(&session->info) == JPEG_REACHED_SOS) noteScan(session);
        ++*made;
    }
    if (jpeg_input_complete(&session->info) && session->endMadeUp && !allScansIn(*session))
        ERREXIT(&session->info, JERR_INPUT_EOF);
    return true;
}

// The rows of a picture of several scans, all in, from its coefficients.
bool startOutput(Session* session)
{
    if (setjmp(session->errors.jump)) return false;
    jpeg_start_output(&session->info, session->info.input_scan_number);
    session->outputStarted = true;
    return true;
}

// The coefficients of a picture of several scans, all in; null on error.
jvirt_barray_ptr* coefficientsOf(Session* session)
{
    if (setjmp(session->errors.jump)) return nullptr;
    return jpeg_read_coefficients(&session->info);
}

bool readRows(Session* session, unsigned int count, size_t rowBytes, uint8_t* buffer)
{
    if (setjmp(session->errors.jump)) return false;
    unsigned int read = 0;
    while (read < count) {
        JSAMPROW row = buffer + read * rowBytes;
        const JDIMENSION lines = jpeg_read_scanlines(&session->info, &row, 1);
        if (lines == 0) ERREXIT(&session->info, JERR_INPUT_EOF);
        read += lines;
    }
    return true;
}

size_t roundUp(size_t value, size_t step)
{
    return (value + step - 1) / step * step;
}

// The whole coefficients of a picture, as libjpeg keeps them for one of
// several scans.
size_t coefficientBytes(const jpeg_decompress_struct& info)
{
    size_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                 roundUp(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
    }
    return bytes;
}

// What libjpeg holds for the picture: its rows of samples per component (a
// few rows of blocks each), and the whole coefficients of a picture of
// several scans.
size_t libjpegBytes(const jpeg_decompress_struct& info, bool buffered)
{
    size_t bytes = kStateBytes + static_cast<size_t>(info.image_width) * 4 * info.max_v_samp_factor * DCTSIZE;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        bytes += roundUp(component.width_in_blocks, component.h_samp_factor) * DCTSIZE * component.v_samp_factor *
                 DCTSIZE * 3;
    }
    return buffered ? bytes + coefficientBytes(info) : bytes;
}

// The blocks of the component with the most: every one costs at least a
// bit of Huffman-coded data.
size_t mostBlocks(const jpeg_decompress_struct& info)
{
    size_t most = 0;
    for (int c = 0; c < info.num_components; ++c)
        most = std::max(most, static_cast<size_t>(info.comp_info[c].width_in_blocks) *
                                  info.comp_info[c].height_in_blocks);
    return most;
}

inline uint8_t scaled(unsigned int a, unsigned int b)
{
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// CMYK rows to RGBA in place. Adobe's files (the usual ones) store the inks inverted.
void cmykToRgba(uint8_t* pixels, size_t count, bool inverted)
{
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        unsigned int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        p[0] = scaled(c, k);
        p[1] = scaled(m, k);
        p[2] = scaled(y, k);
        p[3] = 255;
    }
}

} // namespace

struct Reader::Decoder : Session {
    explicit Decoder(PictureSource& bytes)
    {
        file = &bytes;
        chunk.resize(std::min(kChunkBytes, bytes.size()));
        held.reset(chunk.size() + kStateBytes);
    }

    bool cmyk = false;
    bool inverted = false; // CMYK inks stored inverted, as Adobe's files do
    size_t rowsPerInputCall = 0;
    DecodeMemory::Hold held; // the chunk and libjpeg's own memory, as it sizes it
};

Reader::Reader(PictureSource source, unsigned int width, unsigned int height)
    : PictureBands::Reader(PictureBands::Form::Jpeg, std::move(source), width, height)
{
}

Reader::~Reader() = default;

PictureBands::Result Reader::open()
{
    auto decoder = std::make_unique<Decoder>(source());
    Decoder& d = *decoder;
    if (!create(&d) || !readHeader(&d)) return fail(Result::Damaged, d.errors.message);
    if (d.info.image_width != width() || d.info.image_height != height())
        return fail(Result::Damaged, "size differs from the size checked");
    // Huffman codes spend at least a bit on a block. Arithmetic coding may
    // spend next to nothing, and reads zeros once its data ends: its file is
    // held to the most pixels a byte may stand for.
    const bool holds = d.info.arith_code ? PictureBands::mayHold(source().size(), width(), height())
                                         : mostBlocks(d.info) <= source().size() * 8;
    if (!holds)
        return fail(Result::Damaged, "holds too few bytes for the blocks of its " + std::to_string(width()) + " x " +
                                         std::to_string(height()) + " pixels");
    d.cmyk = d.info.num_components == 4;
    d.inverted = d.info.saw_Adobe_marker;
    return start(std::move(decoder));
}

PictureBands::Result Reader::start(std::unique_ptr<Decoder> decoder)
{
    Decoder& d = *decoder;
    d.held.reset(d.chunk.size() + libjpegBytes(d.info, d.buffered));
    if (!startDecompress(&d, d.cmyk ? JCS_CMYK : JCS_EXT_RGBA)) return fail(Result::Damaged, d.errors.message);
    if (d.info.output_width != width() || d.info.output_height != height() || d.info.output_components != 4)
        return fail(Result::Damaged, "rows of an unknown form");
    d.rowsPerInputCall = static_cast<size_t>(d.info.max_v_samp_factor) * DCTSIZE;
    m_decoder = std::move(decoder);
    return Result::Decoded;
}

bool Reader::rewrite(std::string& oneScan, DecodeMemory::Hold& held)
{
    Decoder& d = *m_decoder;
    // A progressive picture short of some refinements has them guessed
    // (libjpeg's block smoothing) only when read from its scans.
    if (!allScansIn(d)) return false;
    jvirt_barray_ptr* coefficients = coefficientsOf(&d);
    if (!coefficients) return false;
    // The file is held beside the picture's storage: past half the smaller of
    // the coefficients and the picture, it would save little over holding
    // the coefficients then.
    const size_t picture = static_cast<size_t>(width()) * height() * 4;
    const size_t bound = std::min(coefficientBytes(d.info), picture) / 2 + kHeadBytes;
    const bool written = JpegOneScan::write(d.info, coefficients, bound, oneScan, held);
    addWork(picture / 4); // every block once more: a scan's worth
    return written;
}

PictureBands::Result Reader::startOneScan(std::string oneScan, DecodeMemory::Hold& held)
{
    const J_COLOR_SPACE space = m_decoder->info.jpeg_color_space;
    const bool cmyk = m_decoder->cmyk;
    const bool inverted = m_decoder->inverted;
    m_decoder.reset(); // the coefficients go
    // The file was written into room for the largest it could be: with the
    // coefficients gone, a copy of its own size takes its place for the rows.
    oneScan.shrink_to_fit();
    held.reset();
    m_oneScan = PictureSource(std::move(oneScan));
    auto decoder = std::make_unique<Decoder>(m_oneScan);
    Decoder& d = *decoder;
    if (!create(&d) || !readHeader(&d)) return fail(Result::Damaged, d.errors.message);
    if (d.buffered || d.info.image_width != width() || d.info.image_height != height())
        return fail(Result::Damaged, "rewritten in one scan, not as it was");
    // As the file itself was read, whatever markers the one scan's file bears.
    d.info.jpeg_color_space = space;
    d.cmyk = cmyk;
    d.inverted = inverted;
    return start(std::move(decoder));
}

PictureBands::Result Reader::advance(unsigned int rows, const PictureBands::Band& band)
{
    if (!m_decoder && open() != Result::Decoded) return Result::Damaged;
    Decoder& d = *m_decoder;
    if (!d.outputStarted) {
        // The scans first, within the rows' worth of work asked for (at least one call).
        const auto calls = static_cast<unsigned int>(std::max<size_t>(1, rows / d.rowsPerInputCall));
        unsigned int made = 0;
        const bool read = readScans(&d, calls, &made);
        addWork(made * d.rowsPerInputCall * width());
        if (!read) return fail(Result::Damaged, d.errors.message);
        if (!jpeg_input_complete(&d.info)) return Result::Decoded;
        // Every scan in: the rows come from the same coefficients written as
        // a file of one scan, which is decoded as one, so that the
        // coefficients go before the picture's storage is made; else from
        // the coefficients themselves.
        std::string oneScan;
        DecodeMemory::Hold held;
        if (rewrite(oneScan, held)) return startOneScan(std::move(oneScan), held);
        if (!startOutput(&d)) return fail(Result::Damaged, d.errors.message);
        return Result::Decoded;
    }
    const size_t rowBytes = static_cast<size_t>(width()) * 4;
    if (m_buffer.size() < rowBytes * rows) {
        m_buffer.resize(rowBytes * rows);
        m_bufferHold.reset(m_buffer.size());
    }
    if (!readRows(&d, rows, rowBytes, m_buffer.data())) return fail(Result::Damaged, d.errors.message);
    if (d.cmyk) cmykToRgba(m_buffer.data(), static_cast<size_t>(rows) * width(), d.inverted);
    handOut(rows, m_buffer.data(), band);
    return Result::Decoded;
}

void Reader::release()
{
    m_decoder.reset();
    m_oneScan.close();
    std::vector<uint8_t>().swap(m_buffer);
    m_bufferHold.reset();
}

} // namespace JpegBands
} // namespace engine
