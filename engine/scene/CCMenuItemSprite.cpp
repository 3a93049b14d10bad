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
    if (image == slot) return;
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint(CCPoint(0, 0));
    }
    if (slot) removeChild(slot, true);
    slot = image;
    updateImagesVisibility();
}

void CCMenuItemSprite::setNormalImage(CCNode* image)
{
    replaceImage(m_normalImage, image, kNormalTag);
    if (m_normalImage) setContentSize(m_normalImage->getContentSize());
}

void CCMenuItemSprite::setSelectedImage(CCNode* image) { replaceImage(m_selectedImage, image, kSelectedTag); }

void CCMenuItemSprite::setDisabledImage(CCNode* image) { replaceImage(m_disabledImage, image, kDisableTag); }

void CCMenuItemSprite::selected()
{
    CCMenuItem::selected();
    if (!m_normalImage) return;
    if (m_disabledImage) m_disabledImage->setVisible(false);
    if (m_selectedImage) {
        m_normalImage->setVisible(false);
        m_selectedImage->setVisible(true);
    } else {
        m_normalImage->setVisible(true);
    }
}

void CCMenuItemSprite::unselected()
{
    CCMenuItem::unselected();
    if (!m_normalImage) return;
    m_normalImage->setVisible(true);
    if (m_selectedImage) m_selectedImage->setVisible(false);
    if (m_disabledImage) m_disabledImage->setVisible(false);
}

void CCMenuItemSprite::setEnabled(bool enabled)
{
    if (isEnabled() == enabled) return;
    CCMenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void CCMenuItemSprite::updateImagesVisibility()
{
    const bool showDisabled = !isEnabled() && m_disabledImage;
    if (m_normalImage) m_normalImage->setVisible(!showDisabled);
    if (m_selectedImage) m_selectedImage->setVisible(false);
    if (m_disabledImage) m_disabledImage->setVisible(showDisabled);
}

void CCMenuItemSprite::setColor(const ccColor3B& color)
{
    m_color = color;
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
