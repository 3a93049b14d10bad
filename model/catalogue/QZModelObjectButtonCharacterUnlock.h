#pragma once

#include "model/catalogue/QZModelObjectButton.h"

// A button that unlocks one character (by the character asset's id).
class QZModelObjectButtonCharacterUnlock : public QZModelObjectButton {
public:
    QZModelObjectButtonCharacterUnlock();

    std::string character() const;
    // Offers every character asset by id, keeping the selection.
    void refreshCharacterChoices();
    // While the store refreshes automatically: every such button.
    static void refreshAll();

protected:
    QZModelObjectImage* makeSameClass() const override { return new QZModelObjectButtonCharacterUnlock(); }

private:
    QZPAttributeEnum* m_character;
};
