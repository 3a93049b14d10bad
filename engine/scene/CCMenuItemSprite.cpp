/*
 * Builds menu items from up to three image nodes and keeps one of them visible to match the
 * enabled and selected state. Each create overload passes its arguments to the five-argument one.
 * Every image setter goes through replaceImage, which swaps the tagged child and recomputes
 * visibility. The state overrides call the base first and then refresh the images, and colour and
 * opacity are stored and pushed to each image that takes them.
 */
#include "engine/scene/CCMenuItemSprite.h"

namespace engine {

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCNode* disabled)
{
    return create(normal, selected, disabled, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCObject* target,
                                           SEL_MenuHandler selector)
{
    return create(normal, selected, nullptr, target, selector);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                                           SEL_MenuHandler selector)
{
    auto* item = new CCMenuItemSprite();
    // The new item still holds its first reference and is not autoreleased yet, so release frees
    // it before null is returned.
    if (!item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CCMenuItemSprite::initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                                            SEL_MenuHandler selector)
{
    if (!initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (m_normalImage) setContentSize(m_normalImage->getContentSize());
    return true;
}

void CCMenuItemSprite::replaceImage(CCNode*& slot, CCNode* image, int tag)
{
    // Without this check, setting the current image again would fail to add it (addChild refuses a
    // node that has a parent) and would then remove it.
    if (image == slot) return;
    if (image) {
        addChild(image, 0, tag);
        // With anchor (0, 0) the image covers the item's content area from its origin.
        image->setAnchorPoint(CCPoint(0, 0));
    }
    // The old image goes with cleanup, so its actions and schedules stop.
    if (slot) removeChild(slot, true);
    slot = image;
    updateImagesVisibility();
}

void CCMenuItemSprite::setNormalImage(CCNode* image)
{
    replaceImage(m_normalImage, image, kNormalTag);
    // A null normal image leaves the item's size as it was.
    if (m_normalImage) setContentSize(m_normalImage->getContentSize());
}

void CCMenuItemSprite::setSelectedImage(CCNode* image) { replaceImage(m_selectedImage, image, kSelectedTag); }

void CCMenuItemSprite::setDisabledImage(CCNode* image) { replaceImage(m_disabledImage, image, kDisableTag); }

void CCMenuItemSprite::selected()
{
    CCMenuItem::selected();
    updateImagesVisibility();
}

void CCMenuItemSprite::unselected()
{
    CCMenuItem::unselected();
    updateImagesVisibility();
}

void CCMenuItemSprite::setEnabled(bool enabled)
{
    if (isEnabled() == enabled) return;
    CCMenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// The look follows the state: a disabled item shows its disabled image
// whether or not something selects it, so nothing shows a press on it or
// brings its normal look back while it is off.
void CCMenuItemSprite::updateImagesVisibility()
{
    // Enabled and selected with no selected image leaves both flags false, so the normal image
    // stays visible. The same holds for a disabled item without a disabled image.
    const bool showDisabled = !isEnabled() && m_disabledImage;
    const bool showSelected = isEnabled() && isSelected() && m_selectedImage;
    if (m_normalImage) m_normalImage->setVisible(!showDisabled && !showSelected);
    if (m_selectedImage) m_selectedImage->setVisible(showSelected);
    if (m_disabledImage) m_disabledImage->setVisible(showDisabled);
}

void CCMenuItemSprite::setColor(const ccColor3B& color)
{
    m_color = color;
    // A null slot or an image without colour support gives a null cast and is skipped.
    for (CCNode* image : {m_normalImage, m_selectedImage, m_disabledImage})
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(image)) rgba->setColor(color);
}

void CCMenuItemSprite::setOpacity(GLubyte opacity)
{
    m_opacity = opacity;
    for (CCNode* image : {m_normalImage, m_selectedImage, m_disabledImage})
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(image)) rgba->setOpacity(opacity);
}

} // namespace engine
