#include "engine/render/gl/GLResources.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/gl/GLContext.h"

namespace engine {

namespace {

// Rows a picture decoded in bands goes up by: 64 kB a band at 1024 pixels wide.
constexpr unsigned int kBandRows = 16;

// Names belong to the context of their generation; an older one took them with it.
struct GLTexture : BackendResource {
    ~GLTexture() override
    {
        if (generation != GLContext::generation()) return;
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (name) glDeleteTextures(1, &name);
    }
    unsigned int generation = 0;
    GLuint name = 0;
    GLuint framebuffer = 0;
    bool antiAlias = true;
    bool storage = false; // made once the picture began to come (none for a picture that cannot be decoded)
    // A picture going up over several calls (uploadAhead); null once it is all there.
    std::unique_ptr<CCTexture2D::BandReader> pending;
};

struct GLProgram : BackendResource {
    ~GLProgram() override
    {
        if (name && generation == GLContext::generation()) glDeleteProgram(name);
    }
    unsigned int generation = 0;
    GLuint name = 0;
    std::vector<GLint> locations;
    std::vector<unsigned int> sentVersions; // of each uniform; 0: never sent
    std::array<float, 16> sentMvp{};
    bool mvpSent = false;
};

GLTexture* currentTexture(CCTexture2D& texture)
{
    auto* gl = dynamic_cast<GLTexture*>(texture.backendResource());
    return gl && gl->generation == GLContext::generation() ? gl : nullptr;
}

// The texture's name in the current context, bound, with its filters; its
// storage is made with the first of its picture that decodes well.
std::unique_ptr<GLTexture> makeTexture(CCTexture2D& texture)
{
    auto made = std::make_unique<GLTexture>();
    made->generation = GLContext::generation();
    glGenTextures(1, &made->name);
    glBindTexture(GL_TEXTURE_2D, made->name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint filter = texture.isAntiAliased() ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    made->antiAlias = texture.isAntiAliased();
    // A picture read from its file again goes up in bands: never whole in memory beside the GPU's copy.
    made->pending = texture.bandReader();
    return made;
}

// Storage of the texture's size for a bound texture, filled with `pixels`
// (null: left to bands sent after).
void makeStorage(CCTexture2D& texture, GLTexture& gl, const void* pixels)
{
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(texture.getPixelsWide()),
                 static_cast<GLsizei>(texture.getPixelsHigh()), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl.storage = true;
}

// Sends the picture of a bound texture: without a budget all that is left;
// with one, about `budget` pixels of decoding (whole rows, at least one),
// which are taken from it. True once the picture is all there, or the
// texture was dropped (its picture cannot be decoded).
bool sendPicture(CCTexture2D& texture, GLTexture& gl, size_t* budget)
{
    const auto width = static_cast<GLsizei>(texture.getPixelsWide());
    const auto height = static_cast<GLsizei>(texture.getPixelsHigh());
    const size_t rowPixels = static_cast<size_t>(width);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (gl.pending) {
        const size_t allowed = budget ? std::max<size_t>(1, *budget / rowPixels) : std::numeric_limits<size_t>::max();
        const size_t first = gl.pending->work();
        bool going = true;
        while (going && !gl.pending->done() && gl.pending->work() - first < allowed) {
            const size_t left = allowed - (gl.pending->work() - first);
            going = gl.pending->next(static_cast<unsigned int>(std::min<size_t>(kBandRows, left)),
                                     [&texture, &gl, width](unsigned int row, unsigned int count, const uint8_t* rgba) {
                                         if (!gl.storage) makeStorage(texture, gl, nullptr);
                                         glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(row), width,
                                                         static_cast<GLsizei>(count), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
                                     });
        }
        if (budget) *budget -= std::min(*budget, (gl.pending->work() - first) * rowPixels);
        if (going && !gl.pending->done()) return false;
        gl.pending.reset();
        if (going) texture.pixelsUploaded();
        return true;
    }
    if (texture.isRenderTarget()) {
        // A render target starts transparent black, like a fresh image.
        const std::vector<uint8_t> blank(rowPixels * static_cast<size_t>(height) * 4, 0);
        makeStorage(texture, gl, blank.data());
        return true;
    }
    const std::vector<uint8_t>& pixels = texture.pixels();
    if (pixels.size() != rowPixels * static_cast<size_t>(height) * 4) {
        texture.dropPicture("no pixels to send");
        return true;
    }
    makeStorage(texture, gl, pixels.data());
    if (budget) *budget -= std::min(*budget, rowPixels * static_cast<size_t>(height));
    texture.pixelsUploaded();
    return true;
}

// Makes the texture's GL copy where it has none and sends its picture (see
// sendPicture); `gl` is set to the copy. A texture whose picture cannot be
// decoded is left without one. True once the copy is complete.
bool sendAll(CCTexture2D& texture, GLTexture*& gl, size_t* budget)
{
    if (!gl) {
        std::unique_ptr<GLTexture> made = makeTexture(texture);
        gl = made.get();
        texture.setBackendResource(std::move(made));
    } else {
        glBindTexture(GL_TEXTURE_2D, gl->name);
    }
    const bool complete = sendPicture(texture, *gl, budget);
    if (texture.decodeFailed()) {
        texture.setBackendResource(nullptr); // its name and any storage go
        gl = nullptr;
        return false;
    }
    return complete;
}

GLuint compileShader(GLenum kind, const std::string& source)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {0};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        debugLog("[CCGLProgram] shader compile failed: %s", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const CCGLProgram& program)
{
    const GLuint vs = compileShader(GL_VERTEX_SHADER, program.vertexSource());
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, program.fragmentSource());
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint name = glCreateProgram();
    glAttachShader(name, vs);
    glAttachShader(name, fs);
    glBindAttribLocation(name, kCCVertexAttrib_Position, kCCAttributeNamePosition);
    glBindAttribLocation(name, kCCVertexAttrib_Color, kCCAttributeNameColor);
    glBindAttribLocation(name, kCCVertexAttrib_TexCoords, kCCAttributeNameTexCoord);
    for (const auto& [attribute, index] : program.attributes()) glBindAttribLocation(name, index, attribute.c_str());
    glLinkProgram(name);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {0};
        glGetProgramInfoLog(name, sizeof log - 1, nullptr, log);
        debugLog("[CCGLProgram] link failed: %s", log);
        glDeleteProgram(name);
        return 0;
    }
    return name;
}

GLProgram* programState(CCGLProgram& program)
{
    const unsigned int generation = GLContext::generation();
    if (generation == 0) return nullptr;
    auto* gl = dynamic_cast<GLProgram*>(program.backendResource());
    if (gl && gl->generation == generation) return gl;
    auto made = std::make_unique<GLProgram>();
    made->generation = generation;
    made->name = link(program); // a failed link is not tried again in this context
    const auto& uniforms = program.uniforms();
    made->locations.assign(uniforms.size(), -1);
    made->sentVersions.assign(uniforms.size(), 0);
    if (made->name)
        for (size_t i = 0; i < uniforms.size(); ++i)
            made->locations[i] = glGetUniformLocation(made->name, uniforms[i].name.c_str());
    gl = made.get();
    program.setBackendResource(std::move(made));
    return gl;
}

} // namespace

namespace GLResources {

unsigned int textureName(CCTexture2D& texture, bool* bound)
{
    if (GLContext::generation() == 0 || texture.getPixelsWide() == 0 || texture.decodeFailed()) return 0;
    GLTexture* gl = currentTexture(texture);
    if (!gl || gl->pending) {
        // Begun ahead of its first draw and not finished: the draw needs all of it now.
        if (bound) *bound = true;
        if (!sendAll(texture, gl, nullptr)) return 0;
    }
    if (gl->antiAlias != texture.isAntiAliased()) {
        glBindTexture(GL_TEXTURE_2D, gl->name);
        const GLint filter = texture.isAntiAliased() ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl->antiAlias = texture.isAntiAliased();
        if (bound) *bound = true;
    }
    return gl->name;
}

bool uploadAhead(CCTexture2D& texture, size_t& budget, bool* bound)
{
    if (GLContext::generation() == 0 || texture.getPixelsWide() == 0 || texture.decodeFailed()) return true;
    GLTexture* gl = currentTexture(texture);
    if (gl && !gl->pending) return true;
    if (bound) *bound = true;
    return sendAll(texture, gl, &budget) || texture.decodeFailed();
}

unsigned int framebufferName(CCTexture2D& texture)
{
    if (!texture.isRenderTarget()) return 0;
    const unsigned int name = textureName(texture);
    if (name == 0) return 0;
    GLTexture* gl = currentTexture(texture);
    if (gl->framebuffer == 0) {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &gl->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            debugLog("[CCTexture2D] render target %ux%u is incomplete", texture.getPixelsWide(), texture.getPixelsHigh());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    return gl->framebuffer;
}

unsigned int programName(CCGLProgram& program)
{
    const GLProgram* gl = programState(program);
    return gl ? gl->name : 0;
}

void sendUniforms(CCGLProgram& program, const float* mvp)
{
    GLProgram* gl = programState(program);
    if (!gl || !gl->name) return;
    const auto& uniforms = program.uniforms();
    for (size_t i = 0; i < uniforms.size(); ++i) {
        const GLint location = gl->locations[i];
        if (location < 0) continue;
        const CCGLProgram::Uniform& u = uniforms[i];
        if (static_cast<int>(i) == program.mvpLocation()) {
            const float* matrix = mvp ? mvp : (u.componentCount == 16 ? u.value.data() : nullptr);
            if (!matrix || (gl->mvpSent && std::memcmp(gl->sentMvp.data(), matrix, sizeof gl->sentMvp) == 0)) continue;
            glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
            std::memcpy(gl->sentMvp.data(), matrix, sizeof gl->sentMvp);
            gl->mvpSent = true;
            continue;
        }
        // Never set: the program's own zero stands, as for an unset sampler (unit 0).
        if (u.componentCount == 0 || gl->sentVersions[i] == u.version) continue;
        gl->sentVersions[i] = u.version;
        using Kind = CCGLProgram::UniformType;
        switch (u.kind) {
        case Kind::Vec4: glUniform4fv(location, 1, u.value.data()); break;
        case Kind::Vec3: glUniform3fv(location, 1, u.value.data()); break;
        case Kind::Vec2: glUniform2fv(location, 1, u.value.data()); break;
        case Kind::Float: glUniform1f(location, u.value[0]); break;
        case Kind::Int:
        case Kind::Bool:
        case Kind::Sampler2D: glUniform1i(location, static_cast<GLint>(u.value[0])); break;
        case Kind::Mat4: glUniformMatrix4fv(location, 1, GL_FALSE, u.value.data()); break;
        case Kind::Other: break;
        }
    }
}

} // namespace GLResources
} // namespace engine
