#pragma once

#include "engine/base/CCGeometry.h"
#include "model/framework/QZModel.h"

namespace engine {
class CCSprite;
class CCSpriteFrame;
}

// One frame of a sprite atlas, found in the sprite-frame cache by its frame
// name "QZModelSprite_ID<id>".
class QZModelSprite : public QZModel {
public:
    explicit QZModelSprite(const std::string& name = std::string());

    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCDictionary* attributesDictionary() override;
    // Takes the sprite off every atlas that lists it first.
    void unregister() override;
    QZModel* duplicate() override;

    std::string frameName() const;
    // A new autoreleased sprite of the frame, anchored at its centre; null
    // when the cache has no such frame.
    engine::CCSprite* createSprite() const;
    // The frame from the engine's cache, or null.
    engine::CCSpriteFrame* spriteFrame() const;

    engine::CCPoint pos() const { return m_pos; }
    void setPos(const engine::CCPoint& pos) { m_pos = pos; }
    engine::CCRect sourceRect() const { return m_sourceRect; }
    engine::CCPoint offset() const { return m_offset; }
    // The size of the frame's source image (the object models' frame size).
    engine::CCSize sourceSize() const { return m_sourceSize; }
    void setSourceSize(const engine::CCSize& size) { m_sourceSize = size; }
    // The size of the frame on the atlas (packing uses it).
    engine::CCSize size() const { return m_size; }
    void setSize(const engine::CCSize& size) { m_size = size; }
    bool useEffects() const { return m_useEffects; }
    void setUseEffects(bool useEffects) { m_useEffects = useEffects; }

private:
    engine::CCPoint m_pos;
    engine::CCRect m_sourceRect;
    engine::CCPoint m_offset;
    engine::CCSize m_sourceSize;
    engine::CCSize m_size;
    bool m_useEffects = false;
};
