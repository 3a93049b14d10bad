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
    // ahead (see CCTexture2D::initWithImageFileDecodedOnUse and
    // sendPicturesAhead): for atlases, all loaded at start.
    CCTexture2D* addImageDecodedOnUse(const std::string& path);
    // Caches `texture` under `key` (replacing an older one).
    void addTexture(CCTexture2D* texture, const std::string& key);
    // Null when nothing is cached under `key`.
    CCTexture2D* textureForKey(const std::string& key) const;

    // Hands every cached picture decoded on use whose copy the current
    // renderer lacks to PictureUploads, to be decoded on its worker and sent
    // ahead of its first draw.
    void sendPicturesAhead();
    // Makes the current renderer's copies of the cached pictures decoded on
    // use ahead of their first draws until the engine's clock
    // (Clock::seconds) reaches `deadline`, so that a screen can spread the
    // work over its frames within a budget of time a frame: the bands that
    // PictureUploads decodes are sent as they come, the clock read before
    // each. True once every one of them is complete.
    bool uploadAheadUntil(double deadline);
    // The same with `textures` first (the pictures a screen draws); true once
    // they are complete.
    static bool uploadAheadUntil(double deadline, const std::vector<CCTexture2D*>& textures);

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
