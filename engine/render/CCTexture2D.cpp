/*
 * Builds premultiplied RGBA textures from image files, raw pixel data or as empty render targets,
 * and decides when a file picture's pixels sit in memory. A file picture is either decoded whole
 * now (readImageFile through decodeWhole) or only sized now and read later. After pixelsUploaded
 * lets its copy go, pixels() reads the file whole again, while bandReader and decodeInBands stream
 * it in premultiplied bands through FileBands. The mutable flags m_pixelsReleased, m_decodeFailed
 * and m_failureLogged are shared by these paths. Once dropPicture sets m_decodeFailed, neither
 * pixels() nor bandReader touches the file again.
 */
#include "engine/render/CCTexture2D.h"

#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "engine/render/DecodeMemory.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PictureBands.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Image dimensions beyond this are refused (a corrupt header must not make us allocate gigabytes).
constexpr unsigned int kMaxTextureSide = 16384;
// Rows a PNG decoded whole goes by: a band of them is all it holds beside the picture.
constexpr unsigned int kRowsAtOnce = 16;

inline uint8_t premultiply(uint8_t c, uint8_t a)
{
    // Rounds to the nearest value rather than truncating: c=100, a=128 gives (12800+127)/255 = 50,
    // and a=255 leaves c unchanged; c*a+127 is at most 65152, so int arithmetic cannot overflow.
    return static_cast<uint8_t>((c * a + 127) / 255);
}

// Straight RGBA pixels to premultiplied, in place.
void premultiplyPixels(uint8_t* rgba, size_t bytes)
{
    // Assumes `bytes` is a multiple of four, as every caller passes width*height*4 or
    // width*rows*4.
    for (size_t i = 0; i < bytes; i += 4) {
        const uint8_t a = rgba[i + 3];
        rgba[i] = premultiply(rgba[i], a);
        rgba[i + 1] = premultiply(rgba[i + 1], a);
        rgba[i + 2] = premultiply(rgba[i + 2], a);
    }
}

bool sidesWithinLimit(unsigned int width, unsigned int height)
{
    // A zero side is refused too, so no path ever builds an empty picture.
    return width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide;
}

// The one log line's reason for a picture whose decode failed.
std::string damage(const PictureBands::Reader& reader)
{
    return std::string("damaged ") + PictureBands::formName(reader.form()) + ": " + reader.failure();
}

} // namespace

CCTexture2D::CCTexture2D() = default;

CCTexture2D::~CCTexture2D() = default;

// The flags are reset before reading, so a failed read leaves m_fromFile false and the texture
// never tries to read that file again later.
bool CCTexture2D::initWithImageFile(const std::string& path)
{
    m_path = path;
    m_fromFile = false;
    m_decodeFailed = false;
    m_failureLogged = false;
    std::string why;
    if (!readImageFile(path, why)) {
        // An empty `why` means ImageFile::open already logged the failure, so nothing is logged
        // twice.
        if (!why.empty()) debugLog("[CCTexture2D] cannot decode image \"%s\": %s", path.c_str(), why.c_str());
        return false;
    }
    m_fromFile = true;
    return true;
}

bool CCTexture2D::initWithImageFileDecodedOnUse(const std::string& path)
{
    m_path = path;
    unsigned int width = 0;
    unsigned int height = 0;
    // Only the header is read here, so nothing of the picture's size is allocated until its pixels
    // are wanted.
    if (!ImageFile::readSize(path, kMaxTextureSide, width, height)) return false;
    releaseBackend();
    // Swapping with an empty vector frees the capacity too, which clear() would keep.
    std::vector<uint8_t>().swap(m_pixels);
    m_pixelsHold.reset();
    m_pixelsWide = width;
    m_pixelsHigh = height;
    m_contentSize = CCSize(static_cast<float>(width), static_cast<float>(height));
    m_renderTarget = false;
    m_fromFile = true;
    m_decodeFailed = false;
    m_failureLogged = false;
    // With m_pixelsReleased set, the first pixels() call or bandReader goes to the file.
    m_pixelsReleased = true; // as after an upload: the file is read when the pixels are asked for
    return true;
}

bool CCTexture2D::readImageFile(const std::string& path, std::string& why)
{
    PictureSource source;
    unsigned int width = 0;
    unsigned int height = 0;
    if (!ImageFile::open(path, kMaxTextureSide, source, width, height)) return false; // logged there
    const std::unique_ptr<PictureBands::Reader> reader = PictureBands::open(std::move(source), width, height);
    if (!reader) {
        why = "not a picture of a known form";
        return false;
    }
    DecodeMemory::Hold picture;
    std::vector<uint8_t> rgba;
    if (!decodeWhole(*reader, rgba, picture, why)) return false;
    // m_pixelsHold is set only after adoptStraightRGBA, because that call resets it.
    if (!adoptStraightRGBA(std::move(rgba), width, height)) return false;
    m_pixelsHold = std::move(picture);
    return true;
}

bool CCTexture2D::decodeWhole(PictureBands::Reader& reader, std::vector<uint8_t>& rgba, DecodeMemory::Hold& held,
                              std::string& why)
{
    // The width is widened to size_t before multiplying, so the byte counts below cannot wrap in
    // unsigned int.
    const size_t rowBytes = static_cast<size_t>(reader.width()) * 4;
    // The picture is made once its first band came out whole: a header that
    // declares more than the data holds fails before.
    const auto keep = [&](unsigned int first, unsigned int count, const uint8_t* band) {
        // Allocation and its DecodeMemory accounting happen on the first good band only. For width
        // 100, rowBytes is 400, and a band with first=16, count=16 copies 6400 bytes to offset
        // 6400.
        if (rgba.empty()) {
            rgba.resize(rowBytes * reader.height());
            held.reset(rgba.size());
        }
        std::memcpy(&rgba[first * rowBytes], band, count * rowBytes);
    };
    try {
        while (!reader.done()) {
            if (reader.next(kRowsAtOnce, keep) != PictureBands::Result::Decoded) {
                why = damage(reader);
                // Frees the partial picture so a failed decode keeps no memory.
                std::vector<uint8_t>().swap(rgba);
                held.reset();
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        // A picture within the size limit can still be more than the memory left.
        why = "not enough memory for it";
        std::vector<uint8_t>().swap(rgba);
        held.reset();
        return false;
    }
    return true;
}

bool CCTexture2D::initWithStraightRGBA(const uint8_t* rgba, unsigned int width, unsigned int height)
{
    if (!rgba || !sidesWithinLimit(width, height)) return false;
    // The caller must supply width*height*4 readable bytes; the sides are checked before that
    // product is formed.
    return adoptStraightRGBA(std::vector<uint8_t>(rgba, rgba + static_cast<size_t>(width) * height * 4), width, height);
}

bool CCTexture2D::adoptStraightRGBA(std::vector<uint8_t>&& rgba, unsigned int width, unsigned int height)
{
    // The buffer must match exactly: a 2x3 picture needs 24 bytes.
    if (!sidesWithinLimit(width, height) || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    // Drops the backend's copy of the old picture so the renderer makes a new one from these
    // pixels.
    releaseBackend();
    m_fromFile = false;
    m_decodeFailed = false;
    m_failureLogged = false;
    m_pixelsReleased = false;
    m_pixels = std::move(rgba);
    m_pixelsHold.reset();
    // Pixels are premultiplied once, here, for every init path except render targets.
    premultiplyPixels(m_pixels.data(), m_pixels.size());
    m_pixelsWide = width;
    m_pixelsHigh = height;
    m_contentSize = CCSize(static_cast<float>(width), static_cast<float>(height));
    m_renderTarget = false;
    return true;
}

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat format, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize)
{
    if (!data || !sidesWithinLimit(pixelsWide, pixelsHigh)) return false;
    const size_t count = static_cast<size_t>(pixelsWide) * pixelsHigh;
    std::vector<uint8_t> rgba(count * 4);
    const auto* src = static_cast<const uint8_t*>(data);
    switch (format) {
    case kCCTexture2DPixelFormat_RGBA8888:
        std::memcpy(rgba.data(), src, count * 4);
        break;
    case kCCTexture2DPixelFormat_RGB888:
        for (size_t i = 0; i < count; ++i) {
            rgba[i * 4] = src[i * 3];
            rgba[i * 4 + 1] = src[i * 3 + 1];
            rgba[i * 4 + 2] = src[i * 3 + 2];
            // RGB888 input becomes fully opaque.
            rgba[i * 4 + 3] = 255;
        }
        break;
    case kCCTexture2DPixelFormat_A8:
        for (size_t i = 0; i < count; ++i) {
            // A8 input becomes white with that alpha, so after premultiplying all four channels
            // equal the alpha byte.
            rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = src[i];
        }
        break;
    default:
        debugLog("[CCTexture2D] unsupported pixel format %d", static_cast<int>(format));
        return false;
    }
    if (!adoptStraightRGBA(std::move(rgba), pixelsWide, pixelsHigh)) return false;
    // Set after adoptStraightRGBA, which would otherwise leave the full pixel size as the content
    // size.
    m_contentSize = contentSize;
    return true;
}

bool CCTexture2D::initAsRenderTarget(unsigned int pixelsWide, unsigned int pixelsHigh)
{
    if (!sidesWithinLimit(pixelsWide, pixelsHigh)) return false;
    releaseBackend();
    m_pixels.clear();
    m_fromFile = false;
    m_decodeFailed = false;
    m_failureLogged = false;
    m_pixelsReleased = false;
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    m_contentSize = CCSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    m_renderTarget = true;
    return true;
}

void CCTexture2D::setAntiAliasTexParameters()
{
    m_antiAlias = true;
}

void CCTexture2D::setAliasTexParameters()
{
    m_antiAlias = false;
}

const std::vector<uint8_t>& CCTexture2D::pixels() const
{
    // The flag is cleared before trying, so a failed read is not retried on every call.
    if (m_pixelsReleased && !m_decodeFailed) {
        m_pixelsReleased = false;
        CCTexture2D reread;
        std::string why;
        // The reread must keep the size recorded earlier; a file changed to other dimensions
        // counts as a failure.
        if (reread.readImageFile(m_path, why) && reread.m_pixelsWide == m_pixelsWide &&
            reread.m_pixelsHigh == m_pixelsHigh) {
            m_pixels.swap(reread.m_pixels);
            m_pixelsHold = std::move(reread.m_pixelsHold);
        } else {
            // A backend's copy made before stays good; one that has none drops the picture.
            debugLog("[CCTexture2D] cannot read the pixels of \"%s\": %s", m_path.c_str(),
                     why.empty() ? "its file changed or cannot be read" : why.c_str());
            // m_decodeFailed is not set here, so the picture is not dropped; dropPicture later
            // stays silent because of this flag.
            m_failureLogged = true;
        }
    }
    return m_pixels;
}

void CCTexture2D::dropPicture(const std::string& why) const
{
    // Idempotent: a second call neither logs nor touches anything.
    if (m_decodeFailed) return;
    m_decodeFailed = true;
    // Cleared so pixels() will not try to read the file again.
    m_pixelsReleased = false;
    std::vector<uint8_t>().swap(m_pixels);
    m_pixelsHold.reset();
    if (!m_failureLogged)
        debugLog("[CCTexture2D] cannot read the pixels of \"%s\": %s; it is not drawn", m_path.c_str(), why.c_str());
    m_failureLogged = true;
}

bool CCTexture2D::decodeInBands(unsigned int rowsAtOnce, const Band& band) const
{
    const std::unique_ptr<BandReader> reader = bandReader();
    // A zero band size would never advance the reader, so it is refused. The reader is a
    // BandReader, so damage drops the picture.
    if (!reader || rowsAtOnce == 0) return false;
    while (!reader->done())
        if (!reader->next(rowsAtOnce, band)) return false;
    return true;
}

std::unique_ptr<CCTexture2D::BandReader> CCTexture2D::bandReader() const
{
    // Streams only a file picture whose pixels were let go and that has not failed; otherwise the
    // caller should use pixels().
    if (!m_fromFile || !m_pixelsReleased || m_decodeFailed) return nullptr;
    std::string why;
    std::unique_ptr<FileBands> bands = FileBands::open(m_path, m_pixelsWide, m_pixelsHigh, why);
    if (!bands) {
        // An unreadable file drops the picture, so later draws skip it.
        dropPicture(why);
        return nullptr;
    }
    return std::make_unique<BandReader>(std::move(*bands), *this);
}

std::unique_ptr<CCTexture2D::FileBands> CCTexture2D::FileBands::open(const std::string& path, unsigned int width,
                                                                     unsigned int height, std::string& why)
{
    PictureSource source;
    unsigned int declaredWidth = 0;
    unsigned int declaredHeight = 0;
    if (!ImageFile::open(path, kMaxTextureSide, source, declaredWidth, declaredHeight)) {
        why = "its file cannot be read";
        return nullptr;
    }
    // Read by the size checked first: a file changed since is found out at its first band.
    std::unique_ptr<PictureBands::Reader> reader = PictureBands::open(std::move(source), width, height);
    if (!reader) {
        why = "not a picture of a known form";
        return nullptr;
    }
    return std::make_unique<FileBands>(std::move(reader), width);
}

CCTexture2D::FileBands::FileBands(std::unique_ptr<PictureBands::Reader> reader, unsigned int width)
    : m_reader(std::move(reader)), m_width(width)
{
}

CCTexture2D::FileBands::~FileBands() = default;

CCTexture2D::FileBands::FileBands(FileBands&&) noexcept = default;

bool CCTexture2D::FileBands::next(unsigned int rows, const Band& band)
{
    const size_t width = m_width;
    // The reader's rows are premultiplied in place before `band` sees them. For width 64 and 16
    // rows, that is 4096 bytes.
    const auto premultiplied = [&band, width](unsigned int firstRow, unsigned int rowCount, uint8_t* rgba) {
        premultiplyPixels(rgba, width * rowCount * 4);
        band(firstRow, rowCount, rgba);
    };
    // Only a Decoded result counts as success.
    return m_reader->next(rows, premultiplied) == PictureBands::Result::Decoded;
}

bool CCTexture2D::FileBands::done() const
{
    return m_reader->done();
}

unsigned int CCTexture2D::FileBands::rowsDone() const
{
    return m_reader->rowsHandedOut();
}

size_t CCTexture2D::FileBands::work() const
{
    return m_reader->work();
}

std::string CCTexture2D::FileBands::failure() const
{
    return damage(*m_reader);
}

CCTexture2D::BandReader::BandReader(FileBands&& bands, const CCTexture2D& picture)
    : FileBands(std::move(bands)), m_picture(picture)
{
}

// This hides FileBands::next rather than overriding it (no virtual), so only calls made through a
// BandReader drop the picture on damage.
bool CCTexture2D::BandReader::next(unsigned int rows, const Band& band)
{
    if (FileBands::next(rows, band)) return true;
    m_picture.dropPicture(failure());
    return false;
}

unsigned int CCTexture2D::getName()
{
    return Renderer::current()->textureName(this);
}

void CCTexture2D::setBackendResource(std::unique_ptr<BackendResource> resource)
{
    m_backend = std::move(resource);
}

void CCTexture2D::pixelsUploaded()
{
    // Pixels given as data stay, since they cannot be read again. A second call after release does
    // nothing.
    if (!m_fromFile || m_pixelsReleased) return;
    std::vector<uint8_t>().swap(m_pixels);
    m_pixelsHold.reset();
    m_pixelsReleased = true;
}

} // namespace engine
