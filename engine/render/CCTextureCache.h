#pragma once

#include <cstddef>
#include <map>
#include <string>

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
    // ahead (see CCTexture2D::initWithImageFileDecodedOnUse and uploadAhead):
    // for atlases, all loaded at start, decoded while the splash shows.
    CCTexture2D* addImageDecodedOnUse(const std::string& path);
    // Caches `texture` under `key` (replacing an older one).
    void addTexture(CCTexture2D* texture, const std::string& key);
    // Null when nothing is cached under `key`.
    CCTexture2D* textureForKey(const std::string& key) const;

    // Makes the current renderer's copies of the cached textures ahead of
    // their first draws (pictures decoded on use are decoded then), about
    // `pixels` pixels of pictures a call (whole rows: see
    // Renderer::uploadAhead), so that a loading screen can spread the work
    // over its frames. True once every cached texture is complete.
    bool uploadAhead(size_t pixels);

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
