#pragma once

#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZModelController.h"

#include <cstdint>
#include <string>
#include <vector>

// Sprite containers whose frames sit in the sprite-frame cache, on a small
// headless texture; the frames leave the cache with this object.
class CachedSprites {
public:
    CachedSprites()
    {
        m_texture = new engine::CCTexture2D();
        const std::vector<uint8_t> pixels(16 * 16 * 4, 255);
        m_texture->initWithStraightRGBA(pixels.data(), 16, 16);
    }
    ~CachedSprites()
    {
        for (const std::string& name : m_frameNames)
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName(name);
        m_texture->release();
    }
    CachedSprites(const CachedSprites&) = delete;
    CachedSprites& operator=(const CachedSprites&) = delete;

    // A registered container of that many frames, each at its own place on the texture.
    QZModelSpriteContainer* container(int frames)
    {
        QZModelController* store = QZModelController::sharedInstance();
        auto* model = dynamic_cast<QZModelSpriteContainer*>(store->createModel("QZModelSpriteContainer"));
        for (int i = 0; i < frames; ++i) {
            auto* sprite = dynamic_cast<QZModelSprite*>(store->createModel("QZModelSprite"));
            engine::CCSpriteFrame* frame =
                engine::CCSpriteFrame::createWithTexture(m_texture, engine::CCRect(static_cast<float>(i), 0, 8, 8));
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, sprite->frameName());
            m_frameNames.push_back(sprite->frameName());
            model->addSprite(sprite);
        }
        return model;
    }

    // The one texture under every frame.
    const engine::CCTexture2D* texture() const { return m_texture; }

private:
    engine::CCTexture2D* m_texture = nullptr;
    std::vector<std::string> m_frameNames;
};
