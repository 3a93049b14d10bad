#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"

namespace engine {

// Pixel formats for `initWithData`. Code 7 is four bytes per pixel, R G B A in that order.
enum CCTexture2DPixelFormat {
    kCCTexture2DPixelFormat_A8 = 3,
    kCCTexture2DPixelFormat_RGB888 = 6,
    kCCTexture2DPixelFormat_RGBA8888 = 7,
    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
};

// An image in memory (RGBA, premultiplied alpha, first row at the top). Its size
// is known as soon as it is made; the OpenGL texture is created lazily when the
// renderer first draws with it, so textures work without a window.
class CCTexture2D : public CCObject {
public:
    CCTexture2D();
    ~CCTexture2D() override;

    // A PNG (or any format SDL2_image reads) from a file; false when unreadable.
    bool initWithImageFile(const std::string& path);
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

    // Premultiplied RGBA bytes, rows from the top; empty for a render target.
    const std::vector<uint8_t>& pixels() const { return m_pixels; }

    // The OpenGL name, uploading first when needed; 0 without a GL context.
    unsigned int getName();
    // Render-target support for the GL backend: the framebuffer bound to this texture.
    unsigned int framebufferName();

    // The path it was loaded from, for logs.
    const std::string& path() const { return m_path; }

private:
    void releaseGL();

    std::vector<uint8_t> m_pixels;
    unsigned int m_pixelsWide = 0;
    unsigned int m_pixelsHigh = 0;
    CCSize m_contentSize;
    bool m_renderTarget = false;
    bool m_antiAlias = true;
    bool m_filterDirty = false;
    std::string m_path;

    unsigned int m_glName = 0;
    unsigned int m_glFramebuffer = 0;
    unsigned int m_glGeneration = 0; // context the names belong to
};

} // namespace engine
