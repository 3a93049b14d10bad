#pragma once
// What an animation object needs from the layers above this one: its image
// parts are screen images. The composition root installs a host; with none
// installed an animation builds no image parts.

class QZModelObjectImage;
namespace engine {
class CCNode;
}

class QZPAnimationPartHost {
public:
    virtual ~QZPAnimationPartHost() = default;

    // A new autoreleased image node for the model, or null.
    virtual engine::CCNode* createImage(QZModelObjectImage* model, float speed, bool looped) = 0;
    // The image nodes that createImage made, driven by the animation.
    virtual void restartImage(engine::CCNode* image) = 0;
    virtual void stopImage(engine::CCNode* image) = 0;
    virtual void pauseImage(engine::CCNode* image) = 0;
    virtual void resumeImage(engine::CCNode* image) = 0;
    virtual void showImageFrame(engine::CCNode* image, int frame) = 0;
    virtual void setImageOpacityFactor(engine::CCNode* image, float factor) = 0;
};
