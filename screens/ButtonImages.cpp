/*
 * Builds a button's normal, selected and disabled nodes from sprite-container models, with a
 * transparent sprite as the fallback when no normal image can be made.
 */
#include "screens/ButtonImages.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/CCSprite.h"
#include "model/catalogue/QZModelSpriteContainer.h"

namespace {

engine::CCNode* imageNode(QZModel* container, float speed, const engine::ccColor3B* tint)
{
    // A model that is not a sprite container yields null; for the normal image that leads to the
    // fallback.
    auto* sprites = dynamic_cast<QZModelSpriteContainer*>(container);
    if (!sprites) return nullptr;
    engine::RefPtr<engine::CCSprite> node = sprites->createNode(speed, true);
    if (!node) return nullptr;
    if (tint) node->setColor(*tint);
    return node.get();
}

} // namespace

ButtonImages buttonImagesFor(QZModel* image, QZModel* imageSelected)
{
    ButtonImages images;
    if (image) {
        const engine::ccColor3B grey{128, 128, 128};
        const engine::ccColor3B dark{60, 60, 60};
        images.normal = imageNode(image, 1.0f, nullptr);
        images.selected = imageSelected ? imageNode(imageSelected, 0.2f, nullptr) : imageNode(image, 1.0f, &grey);
        images.disabled = imageNode(image, 1.0f, &dark);
    }
    // A null or failed normal image replaces all three with one 100 x 100 sprite of alpha 0,
    // leaving no selected and no disabled node.
    if (!images.normal) images = {solidColorSprite(100, 100, engine::ccColor4B{0, 0, 0, 0}), nullptr, nullptr};
    return images;
}

engine::CCSprite* solidColorSprite(float width, float height, const engine::ccColor4B& color)
{
    engine::CCSprite* sprite = engine::CCSprite::create();
    sprite->setContentSize(engine::CCSize(width, height));
    sprite->setColor(engine::ccColor3B{color.r, color.g, color.b});
    sprite->setOpacity(color.a);
    return sprite;
}
