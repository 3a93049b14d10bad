// The atlas reader: any property list becomes frames of a small texture or
// is refused frame by frame.
#include "engine/base/Base.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace engine;
    CCDictionary* dict = PropertyList::readString(std::string(reinterpret_cast<const char*>(data), size));
    if (dict) {
        // Every frame sits on a zeroed 8 x 8 RGBA texture, so most rectangles in a fuzzed list
        // reach outside it.
        static const uint8_t pixels[8 * 8 * 4] = {};
        auto* texture = new CCTexture2D();
        texture->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSize(8, 8));
        CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
        cache->addSpriteFramesWithDictionary(dict, texture);
        // Each name under frames is looked up again: a frame the cache refused gives null and is
        // skipped, one it kept has its rectangle read.
        if (const CCDictionary* frames = dict->dictionaryForKey("frames"))
            for (const auto& entry : *frames)
                if (CCSpriteFrame* frame = cache->spriteFrameByName(entry.first)) (void)frame->getRect();
        // Frames go before the texture is released, so the cache holds nothing of this input.
        cache->removeSpriteFrames();
        texture->release();
    }
    // Draining the pool frees the autoreleased dictionary and everything the reader made.
    CCPoolManager::sharedPoolManager()->finalize();
    return 0;
}
