#include "engine/render/JpegOneScan.h"

// clang-format off
#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

namespace engine {
namespace JpegOneScan {

namespace {

// The written file grows by this much at a time.
constexpr size_t kStepBytes = 64 * 1024;
// libjpeg's compressor state besides the coefficients it reads.
constexpr size_t kStateBytes = 32 * 1024;

struct Writer {
    Writer(std::string& out, size_t bound, DecodeMemory::Hold& held) : out(out), bound(bound), held(held)
    {
        std::memset(&info, 0, sizeof info);
    }
    ~Writer()
    {
        if (created) jpeg_destroy_compress(&info);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    jpeg_compress_struct info;
    jpeg_error_mgr errors{};
    std::jmp_buf jump;
    jpeg_destination_mgr output{};
    std::string& out; // reserved to its bound: growing within it moves nothing
    size_t bound;
    DecodeMemory::Hold& held;
    DecodeMemory::Hold state{kStateBytes};
    bool created = false;
};

Writer* writerOf(j_compress_ptr info)
{
    return static_cast<Writer*>(info->client_data);
}

// Only plain C state lives in the frames below: libjpeg leaves them by longjmp.

void onError(j_common_ptr common)
{
    std::longjmp(static_cast<Writer*>(common->client_data)->jump, 1);
}

void onMessage(j_common_ptr, int) {}

void grow(j_compress_ptr info)
{
    Writer* writer = writerOf(info);
    const size_t at = writer->out.size();
    const size_t step = std::min(kStepBytes, writer->bound - at);
    if (step == 0) ERREXIT(info, JERR_BUFFER_SIZE);
    writer->out.resize(at + step);
    writer->held.reset(writer->out.size());
    writer->output.next_output_byte = reinterpret_cast<JOCTET*>(&writer->out[at]);
    writer->output.free_in_buffer = step;
}

void initDestination(j_compress_ptr info)
{
    grow(info);
}

boolean emptyOutput(j_compress_ptr info)
{
    grow(info);
    return TRUE;
}

void termDestination(j_compress_ptr info)
{
    Writer* writer = writerOf(info);
    writer->out.resize(writer->out.size() - writer->output.free_in_buffer);
    writer->held.reset(writer->out.size());
}

bool run(Writer* writer, j_decompress_ptr read, jvirt_barray_ptr* coefficients)
{
    if (setjmp(writer->jump)) return false;
    jpeg_compress_struct* info = &writer->info;
    info->err = jpeg_std_error(&writer->errors);
    writer->errors.error_exit = onError;
    writer->errors.emit_message = onMessage;
    info->client_data = writer; // kept by jpeg_create_compress
    jpeg_create_compress(info);
    writer->created = true;
    writer->output.init_destination = initDestination;
    writer->output.empty_output_buffer = emptyOutput;
    writer->output.term_destination = termDestination;
    info->dest = &writer->output;
    jpeg_copy_critical_parameters(read, info);
    // Codes made for these coefficients: the file holds about what the scans did.
    info->optimize_coding = TRUE;
    jpeg_write_coefficients(info, coefficients);
    jpeg_finish_compress(info);
    return true;
}

} // namespace

bool write(jpeg_decompress_struct& read, jvirt_barray_control** coefficients, size_t bound, std::string& out,
           DecodeMemory::Hold& held)
{
    out.clear();
    try {
        out.reserve(bound); // no more is asked for while libjpeg writes
    } catch (const std::bad_alloc&) {
        return false; // the coefficients give the rows as they are
    }
    bool written = false;
    {
        Writer writer(out, bound, held);
        written = run(&writer, &read, coefficients);
    }
    if (!written) {
        std::string().swap(out);
        held.reset();
    }
    return written;
}

} // namespace JpegOneScan
} // namespace engine
