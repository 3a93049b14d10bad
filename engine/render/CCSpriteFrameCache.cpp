/*
 * Turns texture-atlas property lists into a name-keyed map of sprite frames, held by one lazily
 * created shared instance. A file load reads the list through CCFileUtils and picks the texture it
 * names, or else the list's own path ending in .png. It takes that texture from CCTextureCache,
 * and addSpriteFramesWithDictionary builds one CCSpriteFrame per entry in one of four layouts. The
 * map holds one retain per frame; layout 3 also records aliases, which are other names that
 * look-ups follow to a frame. Frames on a sheet whose decoding failed are reported missing.
 */
#include "engine/render/CCSpriteFrameCache.h"

#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/Log.h"
#include "engine/base/PropertyList.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"

namespace engine {

namespace {

CCSpriteFrameCache* g_shared = nullptr;

// The atlas's property list, read from the descriptor the game folder's walk opened.
RefPtr<CCDictionary> readAtlas(const std::string& plist)
{
    // A negative descriptor means the file did not open; the empty result then makes the callers
    // log and stop.
    const RegularFile::Descriptor file = CCFileUtils::sharedFileUtils()->openFile(plist);
    return file.get() < 0 ? RefPtr<CCDictionary>() : PropertyList::readFileHeld(file.get(), plist);
}

// Keeps the trailing slash so a name can be appended: "ui/atlas.plist" gives "ui/", and a bare
// name gives "".
std::string directoryOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& plist)
{
    const size_t dot = plist.find_last_of('.');
    const size_t slash = plist.find_last_of('/');
    // A dot before the last slash is not an extension: "v1.2/atlas" gives "v1.2/atlas.png", while
    // "ui/atlas.plist" gives "ui/atlas.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

bool finite(float v)
{
    return std::isfinite(v);
}

bool plausible(const CCRect& rect, const CCPoint& offset, const CCSize& original)
{
    // Fails on a NaN or infinite value anywhere, and on a negative rectangle size; zero sizes and
    // negative offsets pass.
    return finite(rect.origin.x) && finite(rect.origin.y) && finite(rect.size.width) && finite(rect.size.height) &&
           rect.size.width >= 0 && rect.size.height >= 0 && finite(offset.x) && finite(offset.y) &&
           finite(original.width) && finite(original.height);
}

float floatFor(const CCDictionary* dict, const char* key)
{
    return dict->valueForKey(key)->floatValue();
}

} // namespace

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache()
{
    if (!g_shared) g_shared = new CCSpriteFrameCache();
    return g_shared;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache()
{
    delete g_shared;
    g_shared = nullptr;
}

CCSpriteFrameCache::~CCSpriteFrameCache()
{
    removeSpriteFrames();
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    const RefPtr<CCDictionary> dict = readAtlas(plist);
    if (!dict) {
        debugLog("[CCSpriteFrameCache] cannot read atlas \"%s\"", plist.c_str());
        return;
    }
    std::string textureName;
    // textureFileName wins over realTextureFileName, and either is taken relative to the list's
    // directory: "sheet.png" next to "ui/atlas.plist" becomes "ui/sheet.png".
    if (const CCDictionary* meta = dict->dictionaryForKey("metadata")) {
        textureName = meta->valueForKey("textureFileName")->m_sString;
        if (textureName.empty()) textureName = meta->valueForKey("realTextureFileName")->m_sString;
    }
    const std::string texturePath =
        textureName.empty() ? withPngExtension(plist) : directoryOf(plist) + textureName;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(texturePath);
    if (!texture) {
        debugLog("[CCSpriteFrameCache] atlas \"%s\": no texture \"%s\"", plist.c_str(), texturePath.c_str());
        return;
    }
    addSpriteFramesWithDictionary(dict.get(), texture);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName)
{
    // Here the texture name is used as given, not joined to the list's directory.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(textureFileName);
    if (!texture) {
        debugLog("[CCSpriteFrameCache] atlas \"%s\": no texture \"%s\"", plist.c_str(), textureFileName.c_str());
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, CCTexture2D* texture)
{
    const RefPtr<CCDictionary> dict = readAtlas(plist);
    if (!dict) {
        debugLog("[CCSpriteFrameCache] cannot read atlas \"%s\"", plist.c_str());
        return;
    }
    // A null texture adds nothing and logs nothing.
    if (texture) addSpriteFramesWithDictionary(dict.get(), texture);
}

int CCSpriteFrameCache::addSpriteFramesWithDictionary(const CCDictionary* dictionary, CCTexture2D* texture)
{
    // Returns how many frames went in; a missing metadata dictionary means layout 0, and a layout
    // outside 0 to 3 adds none.
    if (!dictionary || !texture) return 0;
    const CCDictionary* frames = dictionary->dictionaryForKey("frames");
    if (!frames) {
        debugLog("[CCSpriteFrameCache] atlas without \"frames\"");
        return 0;
    }
    int format = 0;
    if (const CCDictionary* meta = dictionary->dictionaryForKey("metadata"))
        format = meta->valueForKey("format")->intValue();
    if (format < 0 || format > 3) {
        debugLog("[CCSpriteFrameCache] unsupported atlas format %d", format);
        return 0;
    }

    int added = 0;
    for (const auto& entry : *frames) {
        const auto* frameDict = dynamic_cast<const CCDictionary*>(entry.second);
        // Entries that are not dictionaries are skipped and not counted.
        if (!frameDict) continue;
        const std::string& name = entry.first;

        CCRect rect;
        CCPoint offset;
        CCSize original;
        bool rotated = false;
        if (format == 0) {
            rect = CCRect(floatFor(frameDict, "x"), floatFor(frameDict, "y"), floatFor(frameDict, "width"),
                          floatFor(frameDict, "height"));
            offset = CCPoint(floatFor(frameDict, "offsetX"), floatFor(frameDict, "offsetY"));
            // Negative original sizes are made positive here.
            original = CCSize(std::fabs(floatFor(frameDict, "originalWidth")),
                              std::fabs(floatFor(frameDict, "originalHeight")));
        } else if (format == 1 || format == 2) {
            rect = frameDict->valueForKey("frame")->rectValue();
            // Layout 1 is never rotated; only layout 2 reads the flag.
            rotated = format == 2 && frameDict->valueForKey("rotated")->boolValue();
            offset = frameDict->valueForKey("offset")->pointValue();
            original = frameDict->valueForKey("sourceSize")->sizeValue();
        } else {
            const CCSize size = frameDict->valueForKey("spriteSize")->sizeValue();
            const CCRect textureRect = frameDict->valueForKey("textureRect")->rectValue();
            // Takes the position from textureRect but the size from spriteSize, which is the
            // unrotated width and height that CCSpriteFrame expects.
            rect = CCRect(textureRect.origin.x, textureRect.origin.y, size.width, size.height);
            rotated = frameDict->valueForKey("textureRotated")->boolValue();
            offset = frameDict->valueForKey("spriteOffset")->pointValue();
            original = frameDict->valueForKey("spriteSourceSize")->sizeValue();
            // Aliases are recorded before the plausibility check, so an alias of a skipped frame
            // later finds nothing.
            if (const CCArray* aliases = frameDict->arrayForKey("aliases")) {
                for (CCObject* alias : *aliases)
                    if (const auto* text = dynamic_cast<const CCString*>(alias)) m_aliases[text->m_sString] = name;
            }
        }
        if (!plausible(rect, offset, original)) {
            debugLog("[CCSpriteFrameCache] frame \"%s\" has an invalid rectangle; skipped", name.c_str());
            continue;
        }
        // Untrimmed frames may leave the source size out: it is the frame itself then.
        if (original.width <= 0 || original.height <= 0) original = rect.size;

        auto* frame = new CCSpriteFrame();
        frame->initWithTexture(texture, rect, rotated, offset, original);
        addSpriteFrame(frame, name);
        // Drops the reference from new once the map has retained the frame; a name already in the
        // cache, even from another atlas, is replaced.
        frame->release();
        ++added;
    }
    return added;
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const std::string& name)
{
    if (!frame) return;
    // Retaining first keeps the count right when the frame already stored under the name is added
    // again.
    frame->retain();
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        m_frames[name] = frame;
    }
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const std::string& name) const
{
    auto it = m_frames.find(name);
    if (it == m_frames.end()) {
        // A direct name wins over an alias, and an alias is followed only one step.
        auto alias = m_aliases.find(name);
        if (alias == m_aliases.end()) return nullptr;
        it = m_frames.find(alias->second);
        if (it == m_frames.end()) return nullptr;
    }
    // A sheet found undecodable when it went to the GPU is as good as missing.
    const CCTexture2D* sheet = it->second->getTexture();
    return sheet && sheet->decodeFailed() ? nullptr : it->second;
}

// Aliases that point at the removed name stay, but then find nothing.
void CCSpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    it->second->release();
    m_frames.erase(it);
}

void CCSpriteFrameCache::removeSpriteFrames()
{
    // The destructor also runs through here, giving up each map retain once.
    for (auto& entry : m_frames) entry.second->release();
    m_frames.clear();
    m_aliases.clear();
}

} // namespace engine
