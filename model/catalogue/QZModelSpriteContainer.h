#pragma once

#include "engine/base/CCGeometry.h"
#include "engine/base/RefPtr.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelLinks.h"

namespace engine {
class CCArray;
class CCNode;
class CCSprite;
class CCSpriteFrame;
class CCTexture2D;
}
class QZModelSprite;

// An ordered list of sprites that forms one picture or a frame animation
// played at 30 frames a second times its speed.
class QZModelSpriteContainer : public QZModel, public QZSpriteContainerLink {
public:
    // The tag of the animate action that createNode runs.
    static constexpr int kAnimationActionTag = 76;

    explicit QZModelSpriteContainer(const std::string& name = std::string());
    ~QZModelSpriteContainer() override;

    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCDictionary* attributesDictionary() override;
    engine::CCDictionary* connectionsDictionary() override;
    void loadConnections(engine::PropertyListView dictionary) override;
    // Unregisters every sprite too.
    void unregister() override;
    QZModel* duplicate() override;

    // QZSpriteContainerLink
    void setUseEffects(bool useEffects) override;
    int frameCount() const override { return spriteCount(); }

    // The node that shows the container: its first frame, animated through
    // every frame at 30 frames a second times `speed` and the container's
    // speed (once, or forever when `loop`), under action tag 76. A speed
    // product that is not positive shows the first frame still. Null (with a
    // log line) without sprites or without the first frame in the cache.
    engine::RefPtr<engine::CCSprite> createNode(float speed, bool loop) const;

    // The image of an effects container for objects that draw the texture
    // themselves: "data/effects/QZModelSprite_ID<first>.png", else the
    // "data/images/" one; null without the effects flag or any sprite.
    engine::CCTexture2D* texture() const;

    int spriteCount() const;
    QZModelSprite* spriteAt(int index) const;
    bool containsSprite(const QZModelSprite* sprite) const;
    void addSprite(QZModelSprite* sprite);
    // Negative indexes give frame 0, indexes past the end wrap; null when empty.
    engine::CCSpriteFrame* spriteFrameAt(int index) const;
    // Sizes of the sprite shown at the model's time; zero when empty.
    engine::CCSize frameSize() const;
    engine::CCSize frameAtlasSize() const;
    // The index of the sprite shown at the model's time (floor modulo, so a
    // negative time wraps too); -1 when empty.
    int frameIndexAtTime() const;
    void setAnimationTime(float seconds);

    float animationSpeed() const { return m_animationSpeed; }
    void setAnimationSpeed(float speed) { m_animationSpeed = speed; }
    float duration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    bool useEffects() const { return m_useEffects; }
    engine::CCPoint anchorOffset() const { return m_anchorOffset; }

private:
    float m_animationSpeed = 1;
    float m_duration = 0;
    engine::CCArray* m_sprites;
    engine::CCPoint m_anchorOffset;
    bool m_useEffects = false;
};
