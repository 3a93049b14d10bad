#pragma once

#include "engine/scene/CCMenuItem.h"
#include "engine/scene/CCTypes.h"

namespace engine {

// A menu item shown by up to three image nodes (sprites, usually): normal,
// selected and disabled. The images become its children; the item takes the
// normal image's size. Missing images fall back to the normal one. Colour
// and opacity go to all three.
class CCMenuItemSprite : public CCMenuItem, public CCRGBAProtocol {
public:
    enum { kNormalTag = 1, kSelectedTag = 2, kDisableTag = 3 };

    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCNode* disabled = nullptr);
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCObject* target, SEL_MenuHandler selector);
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                                    SEL_MenuHandler selector);
    bool initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                              SEL_MenuHandler selector);

    CCNode* getNormalImage() const { return m_normalImage; }
    void setNormalImage(CCNode* image);
    CCNode* getSelectedImage() const { return m_selectedImage; }
    void setSelectedImage(CCNode* image);
    CCNode* getDisabledImage() const { return m_disabledImage; }
    void setDisabledImage(CCNode* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() const override { return m_color; }
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() const override { return m_opacity; }

private:
    void replaceImage(CCNode*& slot, CCNode* image, int tag);
    void updateImagesVisibility();

    // Children of the item; the child list holds the references.
    CCNode* m_normalImage = nullptr;
    CCNode* m_selectedImage = nullptr;
    CCNode* m_disabledImage = nullptr;
    ccColor3B m_color = ccWHITE;
    GLubyte m_opacity = 255;
};

} // namespace engine
