#pragma once

// The OpenGL side of textures and shader programs, for the GL backend only:
// names made lazily in the current context (a new context makes them again),
// uploads (the way PictureUpload takes, each storage call recorded), filters, render-target framebuffers, and uniforms sent only when
// their values changed since they were last sent to that program.
#include <cstddef>
#include <cstdint>

namespace engine {

class CCGLProgram;
class CCTexture2D;
class StorageRecord;

namespace GLResources {

// 0 without a context, for an empty texture and for one whose picture cannot
// be decoded (it has no GL copy). `bound` is set when a texture was bound on
// the way (upload, filter change); each storage made goes to `record`.
unsigned int textureName(CCTexture2D& texture, StorageRecord& record, bool* bound = nullptr);
// Makes the texture's GL copy ahead of its first draw, a part a call: about
// `budget` pixels of its picture's decoding (whole rows, at least one), which
// are taken from it. True once the copy is complete (its first draw then
// sends nothing) or the picture was found undecodable (no copy is kept);
// `bound` as above.
bool uploadAhead(CCTexture2D& texture, size_t& budget, StorageRecord& record, bool* bound = nullptr);
// A copy made from bands decoded elsewhere, ahead of its first draws
// (PictureUploads): its storage of the texture's size (no pixels, recorded),
// rows sent into it, and the mark that every row is there. A draw of a
// picture PictureUploads sends whose copy is not complete finishes it there
// (PictureUploads::finish); one whose copy nothing finishes is made again
// the way above.
void makeStorage(CCTexture2D& texture, StorageRecord& record);
void sendRows(CCTexture2D& texture, unsigned int firstRow, unsigned int rowCount, const uint8_t* rgba,
              StorageRecord& record);
void copyComplete(CCTexture2D& texture);
// A complete copy in the current context.
bool hasCopy(const CCTexture2D& texture);
// The framebuffer drawing into a render-target texture; 0 for other textures.
unsigned int framebufferName(CCTexture2D& texture, StorageRecord& record);
// Compiled and linked at the first call in a context; 0 (and a log line) on failure.
unsigned int programName(CCGLProgram& program);
// Sends the uniforms that changed. `mvp`, when given, stands for the stored
// model-view-projection matrix. The program must be in use.
void sendUniforms(CCGLProgram& program, const float* mvp);

} // namespace GLResources
} // namespace engine
