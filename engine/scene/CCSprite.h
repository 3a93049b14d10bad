#pragma once

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCTypes.h"

namespace engine {

class CCGLProgram;
class CCSpriteFrame;
class CCTexture2D;

// A textured rectangle: a whole texture, a rectangle of it, or an atlas frame
// (rotated and trimmed frames included). Its draw submits one quad through
// Renderer::current(), so sprites sharing a texture, shader and blend batch.
// Colours are premultiplied by the opacity (textures hold premultiplied alpha).
class CCSprite : public CCNode, public CCRGBAProtocol {
public:
    CCSprite();
    ~CCSprite() override;

    static CCSprite* create();
    // Null (and a log line) when the image cannot be read.
    static CCSprite* create(const std::string& file);
    static CCSprite* create(const std::string& file, const CCRect& rect);
    static CCSprite* createWithTexture(CCTexture2D* texture);
    static CCSprite* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* frame);
    // Null when the sprite-frame cache has no such frame.
    static CCSprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    bool initWithTexture(CCTexture2D* texture);
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const CCRect& rect);
    bool initWithSpriteFrame(CCSpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // --- texture and rectangle (in texture pixels)
    virtual void setTexture(CCTexture2D* texture);
    CCTexture2D* getTexture() const { return m_texture; }
    // An untrimmed, unrotated rectangle: the content size becomes its size.
    void setTextureRect(const CCRect& rect);
    void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    const CCRect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // Where the drawn rectangle's lower-left corner lies in the content (trimmed frames).
    const CCPoint& getOffsetPosition() const { return m_offsetPosition; }

    // --- frames
    virtual void setDisplayFrame(CCSpriteFrame* frame);
    // True when the sprite shows that frame's texture and rectangle.
    virtual bool isFrameDisplayed(CCSpriteFrame* frame) const;
    // A new (autoreleased) frame describing what the sprite shows.
    virtual CCSpriteFrame* displayFrame() const;

    // --- flipping (the content, not the node's transform)
    void setFlipX(bool flipX);
    bool isFlipX() const { return m_flipX; }
    void setFlipY(bool flipY);
    bool isFlipY() const { return m_flipY; }

    // --- sampling at the frame's edges
    // A sprite laid edge to edge with copies of itself (a repeated background
    // tile) keeps its texture coordinates half a texel inside its frame:
    // filtering then never blends in the atlas texels beside the frame, which
    // would fade the tile's edges and leave a seam between neighbours at any
    // scale but 1. Off by default: the frame is sampled to its very edge.
    void setSamplesInsideFrame(bool inside);
    bool samplesInsideFrame() const { return m_samplesInsideFrame; }

    // --- colour and opacity
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() const override { return m_color; }
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() const override { return m_opacity; }
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

    // --- blending and shading
    void setBlendFunc(const ccBlendFunc& blend) { m_blendFunc = blend; }
    const ccBlendFunc& getBlendFunc() const { return m_blendFunc; }
    // Null: the renderer's sprite shader ("ShaderPositionTextureColor").
    void setShaderProgram(CCGLProgram* program);
    CCGLProgram* getShaderProgram() const { return m_program; }

    // The quad in the sprite's own space, as submitted.
    const ccV3F_C4B_T2F_Quad& getQuad() const { return m_quad; }

    void draw() override;

protected:
    void updateColor();

private:
    void setTextureCoords(const CCRect& rect);
    void updateVertices();

    CCTexture2D* m_texture = nullptr;
    CCGLProgram* m_program = nullptr;
    CCRect m_rect;
    bool m_rectRotated = false;
    CCPoint m_unflippedOffsetFromCenter;
    CCPoint m_offsetPosition;
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_samplesInsideFrame = false;
    ccColor3B m_color = ccWHITE;
    GLubyte m_opacity = 255;
    bool m_opacityModifyRGB = true;
    ccBlendFunc m_blendFunc = kCCBlendFuncPremultiplied;
    ccV3F_C4B_T2F_Quad m_quad;
};

} // namespace engine
