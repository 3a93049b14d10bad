#include "engine/render/CCTexture2D.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/gl/GLContext.h"

namespace engine {

namespace {

// Image dimensions beyond this are refused (a corrupt header must not make us allocate gigabytes).
constexpr unsigned int kMaxTextureSide = 16384;

inline uint8_t premultiply(uint8_t c, uint8_t a)
{
    return static_cast<uint8_t>((c * a + 127) / 255);
}

} // namespace

CCTexture2D::CCTexture2D() = default;

CCTexture2D::~CCTexture2D()
{
    releaseGL();
}

void CCTexture2D::releaseGL()
{
    if (m_glGeneration != 0 && m_glGeneration == GLContext::generation()) {
        if (m_glFramebuffer) glDeleteFramebuffers(1, &m_glFramebuffer);
        if (m_glName) glDeleteTextures(1, &m_glName);
    }
    m_glFramebuffer = 0;
    m_glName = 0;
    m_glGeneration = 0;
}

bool CCTexture2D::initWithImageFile(const std::string& path)
{
    m_path = path;
    std::string bytes;
    if (!ImageFile::read(path, kMaxTextureSide, bytes)) return false;
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!loaded) {
        debugLog("[CCTexture2D] cannot decode image \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    bool ok = false;
    if (SDL_LockSurface(rgba) == 0) {
        try {
            const unsigned int w = static_cast<unsigned int>(rgba->w);
            const unsigned int h = static_cast<unsigned int>(rgba->h);
            std::vector<uint8_t> packed(static_cast<size_t>(w) * h * 4);
            const auto* src = static_cast<const uint8_t*>(rgba->pixels);
            for (unsigned int row = 0; row < h; ++row)
                std::memcpy(&packed[static_cast<size_t>(row) * w * 4], src + static_cast<size_t>(row) * rgba->pitch,
                            w * 4);
            ok = initWithStraightRGBA(packed.data(), w, h);
        } catch (const std::bad_alloc&) {
            // A picture within the size limit can still be more than the memory left.
            debugLog("[CCTexture2D] not enough memory for image \"%s\"", path.c_str());
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return ok;
}

bool CCTexture2D::initWithStraightRGBA(const uint8_t* rgba, unsigned int width, unsigned int height)
{
    if (!rgba || width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide) return false;
    releaseGL();
    m_pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        const uint8_t a = m_pixels[i + 3];
        m_pixels[i] = premultiply(m_pixels[i], a);
        m_pixels[i + 1] = premultiply(m_pixels[i + 1], a);
        m_pixels[i + 2] = premultiply(m_pixels[i + 2], a);
    }
    m_pixelsWide = width;
    m_pixelsHigh = height;
    m_contentSize = CCSize(static_cast<float>(width), static_cast<float>(height));
    m_renderTarget = false;
    return true;
}

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat format, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize)
{
    if (!data || pixelsWide == 0 || pixelsHigh == 0 || pixelsWide > kMaxTextureSide || pixelsHigh > kMaxTextureSide)
        return false;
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
            rgba[i * 4 + 3] = 255;
        }
        break;
    case kCCTexture2DPixelFormat_A8:
        for (size_t i = 0; i < count; ++i) {
            rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = src[i];
        }
        break;
    default:
        debugLog("[CCTexture2D] unsupported pixel format %d", static_cast<int>(format));
        return false;
    }
    if (!initWithStraightRGBA(rgba.data(), pixelsWide, pixelsHigh)) return false;
    m_contentSize = contentSize;
    return true;
}

bool CCTexture2D::initAsRenderTarget(unsigned int pixelsWide, unsigned int pixelsHigh)
{
    if (pixelsWide == 0 || pixelsHigh == 0 || pixelsWide > kMaxTextureSide || pixelsHigh > kMaxTextureSide)
        return false;
    releaseGL();
    m_pixels.clear();
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    m_contentSize = CCSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    m_renderTarget = true;
    return true;
}

void CCTexture2D::setAntiAliasTexParameters()
{
    m_filterDirty = m_filterDirty || !m_antiAlias;
    m_antiAlias = true;
}

void CCTexture2D::setAliasTexParameters()
{
    m_filterDirty = m_filterDirty || m_antiAlias;
    m_antiAlias = false;
}

unsigned int CCTexture2D::getName()
{
    const unsigned int generation = GLContext::generation();
    if (generation == 0 || m_pixelsWide == 0) return 0;
    if (m_glGeneration != generation) {
        // Names from an older context died with it.
        m_glName = 0;
        m_glFramebuffer = 0;
        m_glGeneration = generation;
        glGenTextures(1, &m_glName);
        glBindTexture(GL_TEXTURE_2D, m_glName);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A render target starts transparent black, like a fresh image.
        const std::vector<uint8_t> blank(m_pixels.empty() ? static_cast<size_t>(m_pixelsWide) * m_pixelsHigh * 4 : 0, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(m_pixelsWide), static_cast<GLsizei>(m_pixelsHigh),
                     0, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.empty() ? blank.data() : m_pixels.data());
        m_filterDirty = true;
    }
    if (m_filterDirty) {
        glBindTexture(GL_TEXTURE_2D, m_glName);
        const GLint filter = m_antiAlias ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        m_filterDirty = false;
    }
    return m_glName;
}

unsigned int CCTexture2D::framebufferName()
{
    if (!m_renderTarget) return 0;
    const unsigned int name = getName();
    if (name == 0) return 0;
    if (m_glFramebuffer == 0) {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &m_glFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_glFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            debugLog("[CCTexture2D] render target %ux%u is incomplete", m_pixelsWide, m_pixelsHigh);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    return m_glFramebuffer;
}

} // namespace engine
