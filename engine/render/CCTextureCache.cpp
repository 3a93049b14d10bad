#include "engine/render/CCTextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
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
    delete g_shared;
    g_shared = nullptr;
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
    if (CCTexture2D* cached = textureForKey(path)) return cached;
    auto* texture = new CCTexture2D();
    if (!(decodeNow ? texture->initWithImageFile(path) : texture->initWithImageFileDecodedOnUse(path))) {
        debugLog("[CCTextureCache] cannot load image \"%s\"", path.c_str());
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

namespace {

// Sends `texture` ahead a slice at a time until it is complete (true) or the
// clock reaches `deadline`, read before each slice (false).
bool uploadOneUntil(Renderer* renderer, CCTexture2D* texture, double deadline)
{
    for (;;) {
        if (Clock::seconds() >= deadline) return false;
        size_t slice = CCTextureCache::kUploadSlicePixels;
        if (renderer->uploadAhead(texture, slice)) return true;
    }
}

} // namespace

bool CCTextureCache::uploadAheadUntil(double deadline)
{
    Renderer* renderer = Renderer::current();
    for (const auto& entry : m_textures)
        if (!uploadOneUntil(renderer, entry.second, deadline)) return false;
    return true;
}

bool CCTextureCache::uploadAheadUntil(double deadline, const std::vector<CCTexture2D*>& textures)
{
    Renderer* renderer = Renderer::current();
    for (CCTexture2D* texture : textures)
        if (!uploadOneUntil(renderer, texture, deadline)) return false;
    return true;
}

void CCTextureCache::removeTexture(CCTexture2D* texture)
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second == texture) {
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
    it->second->release();
    m_textures.erase(it);
}

void CCTextureCache::removeAllTextures()
{
    for (auto& entry : m_textures) entry.second->release();
    m_textures.clear();
}

void CCTextureCache::removeUnusedTextures()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->isSingleReference()) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
