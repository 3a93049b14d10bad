/*
 * Keeps textures by path, each holding the one reference made at creation, and returns the same
 * texture for later requests of that path. Textures decoded now are passed to the renderer at
 * once, which lets a file's pixels go after upload. Textures decoded on use wait until drawn or
 * sent ahead through PictureUploads, which uploadAheadUntil fills and pumps against a deadline.
 * Every removal path tells PictureUploads to forget the texture before the cache releases its
 * reference.
 */
#include "engine/render/CCTextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/PictureUploads.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
CCTextureCache* g_shared = nullptr;
}

CCTextureCache* CCTextureCache::sharedTextureCache()
{
    if (!g_shared) g_shared = new CCTextureCache();
    return g_shared;
}

void CCTextureCache::purgeSharedTextureCache()
{
    // The destructor releases every texture and makes PictureUploads forget them before
    // PictureUploads itself is purged.
    delete g_shared;
    g_shared = nullptr;
    PictureUploads::purge();
}

CCTextureCache::~CCTextureCache()
{
    removeAllTextures();
}

CCTexture2D* CCTextureCache::addImage(const std::string& path)
{
    return add(path, true);
}

CCTexture2D* CCTextureCache::addImageDecodedOnUse(const std::string& path)
{
    return add(path, false);
}

CCTexture2D* CCTextureCache::add(const std::string& path, bool decodeNow)
{
    if (path.empty()) return nullptr;
    // A cached texture is returned without a new reference; the caller owns none.
    if (CCTexture2D* cached = textureForKey(path)) return cached;
    auto* texture = new CCTexture2D();
    if (!(decodeNow ? texture->initWithImageFile(path) : texture->initWithImageFileDecodedOnUse(path))) {
        debugLog("[CCTextureCache] cannot load image \"%s\"", path.c_str());
        // Drops the only reference of the texture that failed to load.
        texture->release();
        return nullptr;
    }
    m_textures[path] = texture; // the cache keeps the creation reference
    // Straight to the backend where there is one: the copy in memory goes
    // before the next picture is read, so atlases never sit there twice.
    if (decodeNow) Renderer::current()->textureName(texture);
    return texture;
}

void CCTextureCache::addTexture(CCTexture2D* texture, const std::string& key)
{
    if (!texture) return;
    // Retaining before releasing the old entry means re-adding the same texture under its own key
    // keeps it alive.
    texture->retain();
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        it->second->release();
        it->second = texture;
    } else {
        m_textures[key] = texture;
    }
}

CCTexture2D* CCTextureCache::textureForKey(const std::string& key) const
{
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second;
}

void CCTextureCache::sendPicturesAhead()
{
    // Only a renderer that makes its own copies has anything to send ahead.
    if (!Renderer::current()->makesCopies()) return;
    PictureUploads& uploads = PictureUploads::shared();
    for (const auto& entry : m_textures) uploads.add(entry.second);
}

bool CCTextureCache::uploadAheadUntil(double deadline)
{
    sendPicturesAhead();
    return PictureUploads::shared().pump(deadline, true);
}

bool CCTextureCache::uploadAheadUntil(double deadline, const std::vector<CCTexture2D*>& textures)
{
    PictureUploads& uploads = PictureUploads::shared();
    // The listed textures go to the front of the queue. The result is true only when each of them
    // is complete, whatever pump returned.
    uploads.putFirst(textures);
    uploads.pump(deadline, true);
    for (const CCTexture2D* texture : textures)
        if (!uploads.complete(texture)) return false;
    return true;
}

namespace {

// A picture the cache lets go is sent no more.
void stopSending(CCTexture2D* texture)
{
    if (PictureUploads* uploads = PictureUploads::sharedIfMade()) uploads->forget(texture);
}

} // namespace

void CCTextureCache::removeTexture(CCTexture2D* texture)
{
    // Every key mapping to this texture is removed, since addTexture can store one texture under
    // several keys.
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second == texture) {
            stopSending(it->second);
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void CCTextureCache::removeTextureForKey(const std::string& key)
{
    auto it = m_textures.find(key);
    if (it == m_textures.end()) return;
    stopSending(it->second);
    it->second->release();
    m_textures.erase(it);
}

void CCTextureCache::removeAllTextures()
{
    for (auto& entry : m_textures) {
        stopSending(entry.second);
        entry.second->release();
    }
    m_textures.clear();
}

void CCTextureCache::removeUnusedTextures()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A single reference means only the cache holds the texture.
        if (it->second->isSingleReference()) {
            stopSending(it->second);
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
