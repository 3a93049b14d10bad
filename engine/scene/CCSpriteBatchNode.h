#pragma once

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/scene/CCNode.h"

namespace engine {

class CCTexture2D;

// A parent for sprites that share one texture. The renderer batches
// consecutive quads of the same texture by itself, so this node only keeps the
// texture and blend function for callers that ask; its sprites draw as children.
class CCSpriteBatchNode : public CCNode {
public:
    ~CCSpriteBatchNode() override;

    // Null (and a log line) when the image cannot be read.
    static CCSpriteBatchNode* create(const std::string& file, unsigned int capacity = 29);
    static CCSpriteBatchNode* createWithTexture(CCTexture2D* texture, unsigned int capacity = 29);
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    CCTexture2D* getTexture() const { return m_texture; }
    void setTexture(CCTexture2D* texture);
    const ccBlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const ccBlendFunc& blend) { m_blendFunc = blend; }

private:
    CCTexture2D* m_texture = nullptr;
    ccBlendFunc m_blendFunc = kCCBlendFuncPremultiplied;
};

} // namespace engine
