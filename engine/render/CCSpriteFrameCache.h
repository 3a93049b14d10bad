#pragma once

#include <map>
#include <string>

#include "engine/render/CCSpriteFrame.h"

namespace engine {

class CCDictionary;
class CCTexture2D;

// Sprite frames by name, filled from atlas property lists (TexturePacker-style,
// formats 0 to 3: rotated and trimmed frames, aliases in format 3).
class CCSpriteFrameCache {
public:
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    ~CCSpriteFrameCache();

    // Reads the atlas at `plist` (resource-relative or absolute); its texture is
    // the metadata's "textureFileName" next to the plist, else the plist's name
    // with ".png". A missing or broken atlas or texture logs and adds nothing.
    // The texture is decoded when first drawn or sent ahead (its file is
    // checked now; see CCTextureCache::uploadAheadUntil).
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, CCTexture2D* texture);
    // Frames of an already-read atlas dictionary for `texture`; the count added.
    int addSpriteFramesWithDictionary(const CCDictionary* dictionary, CCTexture2D* texture);

    void addSpriteFrame(CCSpriteFrame* frame, const std::string& name);
    // Null when no frame (or alias) has that name, or its sheet could not be
    // decoded (CCTexture2D::decodeFailed).
    CCSpriteFrame* spriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t count() const { return m_frames.size(); }

private:
    std::map<std::string, CCSpriteFrame*> m_frames;
    std::map<std::string, std::string> m_aliases;
};

} // namespace engine
