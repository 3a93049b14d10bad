#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"
#include "engine/render/BackendResource.h"
#include "engine/render/DecodeMemory.h"

namespace engine {

namespace PictureBands {
class Reader;
}

// Pixel formats for `initWithData`. Code 7 is four bytes per pixel, R G B A in that order.
enum CCTexture2DPixelFormat {
    kCCTexture2DPixelFormat_A8 = 3,
    kCCTexture2DPixelFormat_RGB888 = 6,
    kCCTexture2DPixelFormat_RGBA8888 = 7,
    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
};

// An image (RGBA, premultiplied alpha, first row at the top). Its size is known
// as soon as it is made; the backend's texture is created lazily when the
// renderer first draws with it, so textures work without a window. Once
// uploaded, an image read from a file lets its pixels in memory go (they come
// back from the file when asked for again); pixels given as data stay. An
// image may also wait to be decoded until its pixels are first asked for.
class CCTexture2D : public CCObject {
public:
    CCTexture2D();
    ~CCTexture2D() override;

    // A PNG, JPEG, GIF or BMP picture from the file at `path`, a name below
    // the game folder (opened through CCFileUtils, as every later read of its
    // pixels is), decoded now; false when unreadable. Its memory is made once
    // its first rows decode: a header that declares more than the file holds
    // makes nothing of that size.
    bool initWithImageFile(const std::string& path);
    // The same file, checked now as above up to its header (a regular file
    // declaring a size within the limit) and decoded when its pixels are
    // first asked for: a picture nothing draws yet takes no memory. A file
    // that then cannot be decoded is dropped (see decodeFailed).
    bool initWithImageFileDecodedOnUse(const std::string& path);
    // Raw pixels of `format`, pixelsWide x pixelsHigh; contentSize is the used area.
    bool initWithData(const void* data, CCTexture2DPixelFormat format, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize);
    // Straight RGBA (not premultiplied) pixels, as decoded from an image.
    bool initWithStraightRGBA(const uint8_t* rgba, unsigned int width, unsigned int height);
    // An empty texture that a render texture draws into (no pixels in memory).
    bool initAsRenderTarget(unsigned int pixelsWide, unsigned int pixelsHigh);

    unsigned int getPixelsWide() const { return m_pixelsWide; }
    unsigned int getPixelsHigh() const { return m_pixelsHigh; }
    const CCSize& getContentSize() const { return m_contentSize; }
    CCSize getContentSizeInPixels() const { return m_contentSize; }
    bool hasPremultipliedAlpha() const { return true; }
    bool isRenderTarget() const { return m_renderTarget; }

    // Linear (default) or nearest filtering.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAliased() const { return m_antiAlias; }

    // Premultiplied RGBA bytes, rows from the top; empty for a render target
    // and for a picture that cannot be decoded.
    const std::vector<uint8_t>& pixels() const;
    // A picture decoded on use whose file could not be decoded after all
    // (damage, a header that declares more than the data holds): it is
    // dropped after one log line, never decoded again, and draws nothing;
    // the sprite frame cache hides its frames, as for a missing sheet.
    bool decodeFailed() const { return m_decodeFailed; }
    // For a backend that cannot make its copy of the picture (its decode
    // failed): drops it as above, with a log line unless one was given.
    void dropPicture(const std::string& why) const;
    // For an image read from a file whose pixels are not in memory: decodes
    // it again a band of `rowsAtOnce` rows at a time, handing each band's
    // premultiplied rows to `band`, so that the picture never sits in memory
    // whole. False when it cannot be done so: pixels in memory (ask for
    // pixels() then), or a file that cannot be read or decoded (the picture
    // is dropped).
    using Band = std::function<void(unsigned int firstRow, unsigned int rowCount, const uint8_t* rgba)>;
    bool decodeInBands(unsigned int rowsAtOnce, const Band& band) const;

    // A picture's file decoded in bands apart from any texture: it opens the
    // file by its name (through CCFileUtils, walking the game folder, as
    // every read of a picture does) and touches nothing else, so any one
    // thread may run one (the picture decoder's worker does).
    class FileBands {
    public:
        // The file at `path`, declaring width x height pixels; null with
        // `why` set when it cannot be read (logged) or is of no known form.
        static std::unique_ptr<FileBands> open(const std::string& path, unsigned int width, unsigned int height,
                                               std::string& why);
        FileBands(std::unique_ptr<PictureBands::Reader> reader, unsigned int width);
        ~FileBands();
        FileBands(FileBands&&) noexcept;
        FileBands(const FileBands&) = delete;
        FileBands& operator=(const FileBands&) = delete;

        // Decodes about `rows` rows' worth of the picture (at least one) and
        // hands the rows completed, at most `rows`, premultiplied, to `band`
        // (an interlaced picture may hand out none for a while: see work());
        // false on damage (failure() says why).
        bool next(unsigned int rows, const Band& band);
        bool done() const;
        unsigned int rowsDone() const;
        // The work done so far, in rows of the picture: what a budget counts.
        size_t work() const;
        std::string failure() const;

    private:
        std::unique_ptr<PictureBands::Reader> m_reader;
        unsigned int m_width;
    };

    // The same decode in bands for this texture, going on over as many calls
    // as it takes, so that a loading screen can spread a picture's work over
    // its frames; damage drops the picture (main thread).
    class BandReader : public FileBands {
    public:
        BandReader(FileBands&& bands, const CCTexture2D& picture);

        // As FileBands::next; damage drops the picture.
        bool next(unsigned int rows, const Band& band);

    private:
        const CCTexture2D& m_picture; // outlives its reader
    };
    // Null when the picture cannot be decoded so: pixels in memory, or a file
    // that cannot be read (the picture is dropped).
    std::unique_ptr<BandReader> bandReader() const;
    // A picture whose pixels are read from its file, band by band, for the
    // renderer's copy: what PictureUploads sends ahead of draws.
    bool streamsFromFile() const { return m_fromFile && m_pixelsReleased && !m_decodeFailed; }

    // The current renderer's name for it, uploading first when needed; 0 for
    // a renderer without textures (headless).
    unsigned int getName();

    // The name below the game folder it was loaded by: read again by it.
    const std::string& path() const { return m_path; }

    // For the backend that draws it.
    BackendResource* backendResource() const { return m_backend.get(); }
    void setBackendResource(std::unique_ptr<BackendResource> resource);
    // The backend holds the pixels now: an image read from a file lets its copy go.
    void pixelsUploaded();

private:
    void releaseBackend() { m_backend.reset(); }
    // False with `why` set when the file was read and could not be decoded
    // (empty when it could not be read: logged then).
    bool readImageFile(const std::string& path, std::string& why);
    // The whole picture `reader` decodes, made once its first band is good.
    static bool decodeWhole(PictureBands::Reader& reader, std::vector<uint8_t>& rgba, DecodeMemory::Hold& held,
                            std::string& why);
    // Takes straight RGBA pixels over without copying them.
    bool adoptStraightRGBA(std::vector<uint8_t>&& rgba, unsigned int width, unsigned int height);

    mutable std::vector<uint8_t> m_pixels;
    mutable DecodeMemory::Hold m_pixelsHold; // m_pixels, while they come from decoding the file
    unsigned int m_pixelsWide = 0;
    unsigned int m_pixelsHigh = 0;
    CCSize m_contentSize;
    bool m_renderTarget = false;
    bool m_antiAlias = true;
    bool m_fromFile = false; // the pixels can be read again from m_path
    mutable bool m_pixelsReleased = false;
    mutable bool m_decodeFailed = false;
    mutable bool m_failureLogged = false; // the picture's failure has its log line
    std::string m_path;
    std::unique_ptr<BackendResource> m_backend;
};

} // namespace engine
