/*
 * Defines the character selector's editor attributes in label, unlock and property groups, with
 * getters that turn them into values or models. The label font is an enum whose keys are font
 * model ids written as decimal text. The enum is filled from the fonts registered when the
 * selector is constructed. labelName parses the selected key back to an int. duplicate makes a
 * fresh selector and copies this one's attributes into it through QZStoreAccess::registeredCopy.
 */
#include "model/catalogue/QZModelObjectCharacterSelector.h"

#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeSound.h"

QZModelObjectCharacterSelector::QZModelObjectCharacterSelector()
    : QZModelObject("QZModelObjectCharacterSelector", "Untitled")
{
    addAttribute("Labels", kQZPAttributeGroup);
    m_labelVisibility = addAttributeOf<QZPAttributeBoolean>("Label Visibility", kQZPAttributeBoolean);
    m_labelVisibility->setValueAndDefault(true);
    m_labelVerticalSpacing = addAttributeOf<QZPAttributeFloat>("Label Vertical Spacing", kQZPAttributeFloat);
    m_labelVerticalSpacing->setValueAndDefault(100);
    m_labelName = addAttributeOf<QZPAttributeEnum>("Label Name", kQZPAttributeEnum);
    // Fonts registered after this constructor runs are not offered until a new selector is built.
    for (QZModel* font : QZModelController::sharedInstance()->modelsOfClass("QZModelFont")) {
        // A font with id 12 becomes an item shown by its name with the key "12"; the int cast
        // matches the %d format.
        m_labelName->addItem(font->name(), engine::formatC("%d", static_cast<int>(font->id())));
    }
    addAttribute("Unlock", kQZPAttributeGroup);
    m_unlockButton = addAttributeOf<QZPAttributeAnimation>("Unlock Button", kQZPAttributeAnimation);
    m_unlockYes = addAttributeOf<QZPAttributeSound>("Unlock Yes", kQZPAttributeSound);
    m_unlockNo = addAttributeOf<QZPAttributeSound>("Unlock No", kQZPAttributeSound);
    m_unlockSuggestion = addAttributeOf<QZPAttributeAnimation>("Unlock Suggestion", kQZPAttributeAnimation);
    addAttribute("Properties", kQZPAttributeGroup);
    m_spread = addAttributeOf<QZPAttributeFloat>("Spread", kQZPAttributeFloat);
    m_spread->setValueAndDefault(100);
}

QZModel* QZModelObjectCharacterSelector::duplicate()
{
    // The copy runs the constructor again, so its font list reflects the fonts present at copy
    // time.
    return QZStoreAccess::registeredCopy(new QZModelObjectCharacterSelector(), this);
}

bool QZModelObjectCharacterSelector::labelVisibility() const { return m_labelVisibility->value(); }
// The spacing is kept as a float attribute and handed out as a whole number.
int QZModelObjectCharacterSelector::labelVerticalSpacing() const { return m_labelVerticalSpacing->intValue(); }
// Parses the stored key, so a selection of "12" yields 12.
int QZModelObjectCharacterSelector::labelName() const { return engine::CCString(m_labelName->value()).intValue(); }
QZModel* QZModelObjectCharacterSelector::unlockButton() const { return m_unlockButton->animation(); }
QZModel* QZModelObjectCharacterSelector::unlockYes() const { return m_unlockYes->sound(); }
QZModel* QZModelObjectCharacterSelector::unlockNo() const { return m_unlockNo->sound(); }
QZModel* QZModelObjectCharacterSelector::unlockSuggestion() const { return m_unlockSuggestion->animation(); }
float QZModelObjectCharacterSelector::spread() const { return m_spread->value(); }
