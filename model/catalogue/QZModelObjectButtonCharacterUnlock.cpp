/*
 * Models a button that unlocks one character, chosen in an enum rebuilt from the controller's
 * character assets. Each item is labelled with the asset name and keyed by the asset id formatted
 * as a decimal string. refreshAll applies that rebuild to every such button, but only while auto
 * refresh is on.
 */
#include "model/catalogue/QZModelObjectButtonCharacterUnlock.h"

#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeEnum.h"

QZModelObjectButtonCharacterUnlock::QZModelObjectButtonCharacterUnlock()
    : QZModelObjectButton("QZModelObjectButtonCharacterUnlock", "Single Unlock")
{
    m_character = addAttributeOf<QZPAttributeEnum>("Character", kQZPAttributeEnum);
}

std::string QZModelObjectButtonCharacterUnlock::character() const
{
    return m_character->value();
}

void QZModelObjectButtonCharacterUnlock::refreshCharacterChoices()
{
    // The selection is saved before the rebuild and restored after it, so an id that is still
    // listed stays chosen.
    const std::string saved = m_character->value();
    m_character->setValue(std::string());
    debugLog("update");
    for (QZModel* asset : QZModelController::sharedInstance()->modelsOfClass("QZModelAssetCharacter")) {
        // Example: an asset with id 12 gets the key "12".
        const std::string id = engine::formatC("%d", static_cast<int>(asset->id()));
        m_character->addItem(asset->name(), id);
        debugLog("update: %s.%s", asset->name().c_str(), id.c_str());
    }
    m_character->setValue(saved);
}

void QZModelObjectButtonCharacterUnlock::refreshAll()
{
    if (!QZModelController::isAutoRefreshOn()) return;
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectButtonCharacterUnlock")) {
        if (auto* button = dynamic_cast<QZModelObjectButtonCharacterUnlock*>(model)) button->refreshCharacterChoices();
    }
}
