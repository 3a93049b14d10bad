#pragma once

#include "engine/render/CCTexture2D.h"
#include "engine/scene/CCNode.h"

namespace engine {

class CCSprite;

// An offscreen image to draw into (an OpenGL framebuffer object with the GL
// backend). Between `begin` and `end` every draw goes into the texture, with
// one design point per texture pixel and (0, 0) at its lower-left corner.
// The node shows the result through its sprite, centred on the node's position.
class CCRenderTexture : public CCNode {
public:
    CCRenderTexture();
    ~CCRenderTexture() override;

    // Null for a size below 1 pixel or above the texture limit.
    static CCRenderTexture* create(int width, int height);
    static CCRenderTexture* create(int width, int height, CCTexture2DPixelFormat format);
    bool initWithWidthAndHeight(int width, int height, CCTexture2DPixelFormat format);

    // Redirects drawing into the texture; the model-view matrix is pushed (and
    // may be changed freely until `end`).
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Back to the previous target, matrix, projection and viewport.
    void end();
    // Clears the texture to a (premultiplied) colour.
    void clear(float r, float g, float b, float a);

    // The sprite that shows the texture (flipped vertically, as framebuffers fill bottom-up).
    CCSprite* getSprite() const { return m_sprite; }
    void setSprite(CCSprite* sprite);
    CCTexture2D* getTexture() const { return m_texture; }

    void visit() override;

private:
    CCTexture2D* m_texture = nullptr;
    CCSprite* m_sprite = nullptr;
    bool m_drawing = false;
};

} // namespace engine
