#pragma once

#include "model/catalogue/QZModelObject.h"

namespace engine {
class CCLabelBMFont;
}
class QZPAttributeBoolean;
class QZPAttributeEnum;
class QZPAttributeFloat;
class QZPAttributeString;

// A text or score label in a bitmap font.
class QZModelObjectLabel : public QZModelObject {
public:
    QZModelObjectLabel();

    // Then shows the attributes the action uses and reads "calculatedSize".
    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCDictionary* attributesDictionary() override;
    // Then offers the fonts (an empty "Font" takes the first font).
    void loadConnections(engine::PropertyListView dictionary) override;
    QZModel* duplicate() override;
    // The user text's measured size; 100 x 100 for anything else.
    engine::CCSize contentSize() const override;

    std::string action() const;
    std::string world() const;
    std::string scoreType() const;
    std::string amount() const;
    std::string text() const;
    float autohide() const;
    bool stickToEdge() const;
    // 0 left, 1 centre (always for user text), 2 right.
    int alignmentIndex() const;
    // A new autoreleased label in the "Font" model's font, or null.
    engine::CCLabelBMFont* createLabel() const;

    void updateAttributeVisibility();
    void refreshFontChoices();
    void refreshWorldChoices();
    static void refreshAll();

private:
    QZPAttributeEnum* m_action;
    QZPAttributeEnum* m_world;
    QZPAttributeEnum* m_scoreType;
    QZPAttributeEnum* m_amount;
    QZPAttributeEnum* m_alignment;
    QZPAttributeString* m_text;
    QZPAttributeEnum* m_font;
    QZPAttributeFloat* m_tracking;
    QZPAttributeBoolean* m_stickToEdge;
    QZPAttributeFloat* m_autohide;
    mutable engine::CCSize m_calculatedSize{100, 100};
};
