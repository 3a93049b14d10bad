/*
 * Keeps each texture's and shader program's GL objects on the CCTexture2D or CCGLProgram as a
 * backend resource tagged with the GLContext generation that made it; a resource from another
 * generation counts as absent and is made again. A texture's copy comes one of two ways: a
 * PictureUpload sends its picture through BoundTexture (all at once for a draw, under a budget
 * ahead of one), or empty storage is made and bands are sent in by makeStorage and sendRows, ended
 * by copyComplete. textureName settles whichever copy is unfinished and returns a name only for a
 * complete one. Programs are linked at first use in a context with their uniform locations looked
 * up once, and sendUniforms sends only values whose version or matrix changed.
 */
#include "engine/render/gl/GLResources.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/PictureUpload.h"
#include "engine/render/PictureUploads.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/StorageRecord.h"
#include "engine/render/gl/GLContext.h"

namespace engine {

namespace {

// Names belong to the context of their generation; an older one took them with it.
struct GLTexture : BackendResource {
    // Names from another generation went with their context; deleting them now could free an
    // unrelated object that has the same number in the current one.
    ~GLTexture() override
    {
        if (generation != GLContext::generation()) return;
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (name) glDeleteTextures(1, &name);
    }
    // The generation that made the names; currentTexture compares it with the current one.
    unsigned int generation = 0;
    GLuint name = 0;
    GLuint framebuffer = 0;
    // The filter last set on the name; textureName compares it with the texture's flag and sets
    // the filters again only when they differ.
    bool antiAlias = true;
    // The picture on its way, over as many calls as it takes; null once it is all there.
    std::unique_ptr<PictureUpload> upload;
    // A copy whose rows come from PictureUploads, not all there yet.
    bool streaming = false;
};

// locations and sentVersions run parallel to program.uniforms(); a location stays -1 when the link
// failed or the uniform was not found, and sentMvp holds the last matrix sent, so an equal one is
// skipped.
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

// Null alike for no resource, another backend's resource or a stale generation, and every caller
// treats all three as having no copy.
GLTexture* currentTexture(const CCTexture2D& texture)
{
    auto* gl = dynamic_cast<GLTexture*>(texture.backendResource());
    return gl && gl->generation == GLContext::generation() ? gl : nullptr;
}

// The texture's name in the current context, bound, with its filters; its
// storage is made as its picture goes up (the way PictureUpload takes, or
// from bands sent in, without an upload).
std::unique_ptr<GLTexture> makeTexture(const CCTexture2D& texture, bool withUpload = true)
{
    // Leaves the new name bound to GL_TEXTURE_2D, which BoundTexture's calls write into; without
    // an upload the storage is made later through makeStorage.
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
    if (withUpload) made->upload = std::make_unique<PictureUpload>(texture);
    return made;
}

// Whether PictureUploads sends the texture's picture.
bool sentByUploads(const CCTexture2D& texture)
{
    // sharedIfMade does not make the shared PictureUploads just to ask; when none exists, nothing
    // sends the picture.
    const PictureUploads* uploads = PictureUploads::sharedIfMade();
    return uploads && uploads->sends(&texture);
}

// Storage and rows of the bound texture.
class BoundTexture : public PictureUpload::Target {
public:
    explicit BoundTexture(StorageRecord& record) : m_record(record) {}

    void makeStorage(const CCTexture2D& texture, const uint8_t* pixels) override
    {
        // Every row is read as exactly width * 4 bytes, with no padding between rows.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A null `pixels` (the band path) makes storage of the texture's size without filling it;
        // each storage made is added to the record.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(texture.getPixelsWide()),
                     static_cast<GLsizei>(texture.getPixelsHigh()), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        m_record.add(texture);
    }

    void sendRows(const CCTexture2D& texture, unsigned int firstRow, unsigned int rowCount,
                  const uint8_t* rgba) override
    {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Writes whole rows of the full width starting at firstRow; GLResources::sendRows checks
        // the range before it gets here.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(firstRow),
                        static_cast<GLsizei>(texture.getPixelsWide()), static_cast<GLsizei>(rowCount), GL_RGBA,
                        GL_UNSIGNED_BYTE, rgba);
    }

private:
    StorageRecord& m_record;
};

// Makes the texture's GL copy where it has none and sends its picture (see
// PictureUpload::send); `gl` is set to the copy. A texture whose picture
// cannot be decoded is left without one. True once the copy is complete.
bool sendAll(CCTexture2D& texture, GLTexture*& gl, StorageRecord& record, size_t* budget)
{
    // A new copy comes from makeTexture already bound; an existing one must be bound again, since
    // other textures may have been bound in between.
    if (!gl) {
        std::unique_ptr<GLTexture> made = makeTexture(texture);
        gl = made.get();
        texture.setBackendResource(std::move(made));
    } else {
        glBindTexture(GL_TEXTURE_2D, gl->name);
    }
    BoundTexture target(record);
    // A null budget sends the rest of the picture in this one call.
    const bool complete = gl->upload->send(texture, target, budget);
    // Dropping the resource means the next textureName call returns 0 at its first check instead
    // of retrying.
    if (texture.decodeFailed()) {
        texture.setBackendResource(nullptr); // its name and any storage go
        gl = nullptr;
        return false;
    }
    // With no upload left the copy counts as complete for hasCopy and textureName.
    if (complete) gl->upload.reset();
    return complete;
}

// Returns 0 on failure, after logging up to 511 characters of the compile log.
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

// Attribute locations take effect only when the program is linked, so they are bound before
// glLinkProgram; the program's own attributes are bound after the three fixed ones and can take
// those indices.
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
    // The shaders stay attached and live until the program is deleted, so deleting them here only
    // frees them along with it.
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

// Null with no context; otherwise the program's state for the current generation, linked at its
// first call, and with name 0 and all locations -1 when the link failed.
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

// Works through the copy's possible states in order: a band copy that PictureUploads still sends
// is finished by it; a band copy nothing sends is thrown away; a missing or unfinished upload copy
// is sent in full; then the filters are brought in line. `bound` tells the caller that the
// GL_TEXTURE_2D binding changed.
unsigned int textureName(CCTexture2D& texture, StorageRecord& record, bool* bound)
{
    if (GLContext::generation() == 0 || texture.getPixelsWide() == 0 || texture.decodeFailed()) return 0;
    GLTexture* gl = currentTexture(texture);
    if ((!gl || gl->streaming) && sentByUploads(texture)) {
        // Its bands come from the decoder: the draw needs all of them now.
        if (bound) *bound = true;
        PictureUploads::shared().finish(&texture);
        if (texture.decodeFailed()) return 0;
        // finish can replace or drop the resource, so it is looked up again.
        gl = currentTexture(texture);
    }
    // Still a band copy after that: nothing finished it, so it is made again from the picture
    // below.
    if (gl && gl->streaming) {
        // Begun from bands that nothing sends any more: made again here.
        texture.setBackendResource(nullptr);
        gl = nullptr;
    }
    if (!gl || gl->upload) {
        // Begun ahead of its first draw and not finished: the draw needs all of it now.
        if (bound) *bound = true;
        if (!sendAll(texture, gl, record, nullptr)) return 0;
    }
    // Only the filters follow the flag here; the texture's storage stays as it is.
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

// True means nothing is left to do for this texture (no context, empty, undecodable or complete);
// false means either more of the picture remains or PictureUploads sends it, and neither costs the
// budget here.
bool uploadAhead(CCTexture2D& texture, size_t& budget, StorageRecord& record, bool* bound)
{
    if (GLContext::generation() == 0 || texture.getPixelsWide() == 0 || texture.decodeFailed()) return true;
    if (sentByUploads(texture)) return false; // its bands come from the decoder
    GLTexture* gl = currentTexture(texture);
    if (gl && !gl->upload && !gl->streaming) return true;
    if (gl && gl->streaming) {
        texture.setBackendResource(nullptr);
        gl = nullptr;
    }
    if (bound) *bound = true;
    // sendAll takes the pixels it decodes from `budget` through the pointer; a failed decode
    // counts as done, as the copy is gone.
    return sendAll(texture, gl, record, &budget) || texture.decodeFailed();
}

// Starts a band copy, replacing any copy there was, with storage of the texture's size whose rows
// arrive through sendRows; copyComplete ends it.
void makeStorage(CCTexture2D& texture, StorageRecord& record)
{
    if (GLContext::generation() == 0 || texture.getPixelsWide() == 0) return;
    std::unique_ptr<GLTexture> made = makeTexture(texture, false);
    made->streaming = true;
    texture.setBackendResource(std::move(made)); // a copy begun before goes
    BoundTexture(record).makeStorage(texture, nullptr);
}

void sendRows(CCTexture2D& texture, unsigned int firstRow, unsigned int rowCount, const uint8_t* rgba,
              StorageRecord& record)
{
    GLTexture* gl = currentTexture(texture);
    // Rows go only into a band copy and only inside the texture: with height 100, firstRow 90 and
    // rowCount 20 make 110 > 100, so the band is dropped whole.
    if (!gl || !gl->streaming || rowCount == 0 || firstRow + rowCount > texture.getPixelsHigh()) return;
    glBindTexture(GL_TEXTURE_2D, gl->name);
    BoundTexture(record).sendRows(texture, firstRow, rowCount, rgba);
}

void copyComplete(CCTexture2D& texture)
{
    // From here hasCopy is true and textureName returns the name without sending anything.
    if (GLTexture* gl = currentTexture(texture)) gl->streaming = false;
}

bool hasCopy(const CCTexture2D& texture)
{
    const GLTexture* gl = currentTexture(texture);
    return gl && !gl->upload && !gl->streaming;
}

// Makes the texture's copy first (0 if that fails), then its framebuffer once, restoring the
// previously bound framebuffer so the caller's binding is unchanged.
unsigned int framebufferName(CCTexture2D& texture, StorageRecord& record)
{
    if (!texture.isRenderTarget()) return 0;
    const unsigned int name = textureName(texture, record);
    if (name == 0) return 0;
    GLTexture* gl = currentTexture(texture);
    if (gl->framebuffer == 0) {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &gl->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        // An incomplete framebuffer is only logged; its name is still kept and returned.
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

// Does nothing when there is no context or the link failed.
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
            // The given matrix wins; without one the stored value is used only when it has 16
            // components, and otherwise the matrix is left as it is.
            const float* matrix = mvp ? mvp : (u.componentCount == 16 ? u.value.data() : nullptr);
            if (!matrix || (gl->mvpSent && std::memcmp(gl->sentMvp.data(), matrix, sizeof gl->sentMvp) == 0)) continue;
            glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
            std::memcpy(gl->sentMvp.data(), matrix, sizeof gl->sentMvp);
            gl->mvpSent = true;
            continue;
        }
        // Never set: the program's own zero stands, as for an unset sampler (unit 0).
        if (u.componentCount == 0 || gl->sentVersions[i] == u.version) continue;
        // The version is recorded before the switch, so a uniform of kind Other is not looked at
        // again until its version changes.
        gl->sentVersions[i] = u.version;
        using Kind = CCGLProgram::UniformType;
        switch (u.kind) {
        case Kind::Vec4: glUniform4fv(location, 1, u.value.data()); break;
        case Kind::Vec3: glUniform3fv(location, 1, u.value.data()); break;
        case Kind::Vec2: glUniform2fv(location, 1, u.value.data()); break;
        case Kind::Float: glUniform1f(location, u.value[0]); break;
        case Kind::Int:
        case Kind::Bool:
        // Int, Bool and sampler values are stored as floats and truncated to an integer here.
        case Kind::Sampler2D: glUniform1i(location, static_cast<GLint>(u.value[0])); break;
        case Kind::Mat4: glUniformMatrix4fv(location, 1, GL_FALSE, u.value.data()); break;
        case Kind::Other: break;
        }
    }
}

} // namespace GLResources
} // namespace engine
