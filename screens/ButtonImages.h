#pragma once
// The images a screen button shows, built from its sprite-container models
// the same way for every button class: the image at speed 1, the selected
// image at speed 0.2 (the image tinted grey without one), the image tinted
// dark when disabled; without an image an invisible 100 x 100 touch area.

#include "engine/scene/CCTypes.h"

class QZModel;
namespace engine {
class CCNode;
class CCSprite;
} // namespace engine

struct ButtonImages {
    engine::CCNode* normal = nullptr; // autoreleased
    engine::CCNode* selected = nullptr;
    engine::CCNode* disabled = nullptr;
};

ButtonImages buttonImagesFor(QZModel* image, QZModel* imageSelected);

// An untextured sprite of that size and colour (autoreleased).
engine::CCSprite* solidColorSprite(float width, float height, const engine::ccColor4B& color);
