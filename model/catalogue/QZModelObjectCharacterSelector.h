#pragma once

#include "model/catalogue/QZModelObject.h"

class QZPAttributeAnimation;
class QZPAttributeBoolean;
class QZPAttributeEnum;
class QZPAttributeFloat;
class QZPAttributeSound;

// The character selector: the characters in a row with their name labels
// and the unlock button.
class QZModelObjectCharacterSelector : public QZModelObject {
public:
    QZModelObjectCharacterSelector();

    QZModel* duplicate() override;

    bool labelVisibility() const;
    int labelVerticalSpacing() const;
    // The font model id of the name labels.
    int labelName() const;
    QZModel* unlockButton() const;
    QZModel* unlockYes() const;
    QZModel* unlockNo() const;
    QZModel* unlockSuggestion() const;
    float spread() const;

private:
    QZPAttributeBoolean* m_labelVisibility;
    QZPAttributeFloat* m_labelVerticalSpacing;
    QZPAttributeEnum* m_labelName;
    QZPAttributeAnimation* m_unlockButton;
    QZPAttributeSound* m_unlockYes;
    QZPAttributeSound* m_unlockNo;
    QZPAttributeAnimation* m_unlockSuggestion;
    QZPAttributeFloat* m_spread;
};
