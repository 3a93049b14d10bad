#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/render/CCTexture2D.h"

namespace engine {

// Textures by key (the file name as given, or a caller's key), retained while cached.
class CCTextureCache {
public:
    static CCTextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();

    ~CCTextureCache();

    // The cached texture for `path`, or a new one read from the resource folder;
    // null (and a log line) when the file is missing or unreadable.
    CCTexture2D* addImage(const std::string& path);
    // The same, but a new texture is decoded only when first drawn or sent
    // ahead (see CCTexture2D::initWithImageFileDecodedOnUse and uploadAheadUntil):
    // for atlases, all loaded at start, decoded while the splash shows.
    CCTexture2D* addImageDecodedOnUse(const std::string& path);
    // Caches `texture` under `key` (replacing an older one).
    void addTexture(CCTexture2D* texture, const std::string& key);
    // Null when nothing is cached under `key`.
    CCTexture2D* textureForKey(const std::string& key) const;

    // Makes the current renderer's copies of the cached textures ahead of
    // their first draws (pictures decoded on use are decoded then) until the
    // engine's clock (Clock::seconds) reaches `deadline`, so that a screen can
    // spread the work over its frames within a budget of time a frame. The
    // work goes in slices of kUploadSlicePixels (Renderer::uploadAhead) and
    // the clock is read before each: a call ends at most a slice past its
    // time, and a picture is not begun once the time is spent. True once
    // every one of them is complete.
    bool uploadAheadUntil(double deadline);
    // The same for `textures` alone (the pictures a screen draws).
    static bool uploadAheadUntil(double deadline, const std::vector<CCTexture2D*>& textures);
    // About a third of a millisecond of decoding and sending.
    static constexpr size_t kUploadSlicePixels = 32 * 1024;

    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops textures that nobody else holds.
    void removeUnusedTextures();
    size_t count() const { return m_textures.size(); }

private:
    CCTexture2D* add(const std::string& path, bool decodeNow);

    std::map<std::string, CCTexture2D*> m_textures;
};

} // namespace engine
