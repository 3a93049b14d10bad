/*
 * Answers the project facts by asking the shared model controller for models of named classes and
 * reading their attributes by name. Missing settings or attributes give empty strings or zero
 * rather than failing. Each list follows the order in which the store returns its models.
 */
#include "services/QZPModelStoreFacts.h"

#include "engine/base/CCString.h"
#include "services/QZPDecimalText.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"

namespace {

QZModelController* store() { return QZModelController::sharedInstance(); }

std::string enumValue(const QZModel* model, const std::string& name)
{
    // An absent enum attribute gives an empty string, which the callers treat as no value.
    const auto* attribute = model->attributeNamed<QZPAttributeEnum>(name);
    return attribute ? attribute->value() : std::string();
}

} // namespace

std::string QZPModelStoreFacts::projectVersion() const
{
    const QZModelGeneralSettings* settings = QZModelGeneralSettings::instance();
    // With no general settings instance yet, the version is empty.
    return settings ? settings->jwVersion()->string() : std::string();
}

std::string QZPModelStoreFacts::scoreType() const
{
    const QZModelGeneralSettings* settings = QZModelGeneralSettings::instance();
    return settings ? settings->scoreType() : std::string();
}

std::vector<std::string> QZPModelStoreFacts::characterPurchaseMethods() const
{
    std::vector<std::string> methods;
    for (QZModel* character : store()->modelsOfClass("QZModelAssetCharacter"))
        methods.push_back(enumValue(character, "Purchase Method"));
    return methods;
}

std::vector<QZPProjectFacts::PowerupRefill> QZPModelStoreFacts::powerupRefills() const
{
    std::vector<PowerupRefill> refills;
    for (QZModel* button : store()->modelsOfClass("QZModelObjectButtonPowerup")) {
        // Placed objects are a screen's "children", not its components.
        if (!QZModelScreen::screenContaining(button)) continue;
        const auto* maxRefill = button->attributeNamed<QZPAttributeFloat>("Max Refill");
        const int amount = maxRefill ? maxRefill->intValue() : 0;
        // Buttons with no Max Refill, or with a value of zero or less, add no refill.
        if (amount <= 0) continue;
        // The inherited "Action" choice, renamed "Powerup Selection" by the button.
        std::string selection = enumValue(button, "Powerup Selection");
        if (selection.empty()) selection = enumValue(button, "Action");
        unsigned int id = 0;
        // The selection must be a whole decimal id that names a model: "42" with a model 42 gives
        // {42, amount}, while "42a" or an unknown id is skipped.
        if (!readWholeDecimal(selection, id) || !store()->modelById(id)) continue;
        refills.push_back({id, amount});
    }
    return refills;
}

std::vector<QZPProjectFacts::ScreenAds> QZPModelStoreFacts::screenAds() const
{
    std::vector<ScreenAds> ads;
    // One entry per screen; empty keys match no network in the ad controller.
    for (QZModel* screen : store()->modelsOfClass("QZModelScreen"))
        ads.push_back({enumValue(screen, "Ad Banner"), enumValue(screen, "Ad Interstitial")});
    return ads;
}

std::vector<engine::CCPoint> QZPModelStoreFacts::initialCharacterPositions() const
{
    std::vector<engine::CCPoint> positions;
    for (QZModelLevelSection* section : store()->modelsOfClassAs<QZModelLevelSection>("QZModelLevelSection")) {
        if (!section->isInitSection()) continue;
        // Only character objects in init sections count; null children are skipped.
        for (const QZModelObject* object : section->children())
            if (object && object->isClass("QZModelObjectAssetCharacter")) positions.push_back(object->positionAt(0, 0));
    }
    return positions;
}
