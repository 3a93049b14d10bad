/*
 * Resolves the model-store look-ups through the shared model controller. Ids arrive as decimal
 * text and are parsed and range-checked before the search. Characters are listed by class again on
 * every call, and a character's index is its place in that list. Missing models or models of the
 * wrong class give null instead of failing.
 */
#include "screens/buttons/StoreLookup.h"

#include "engine/scene/CCLabelBMFont.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelFont.h"
#include "model/catalogue/QZModelSound.h"
#include "model/framework/QZModelController.h"

#include <cstdlib>

namespace StoreLookup {

QZModel* modelByIdText(const std::string& idText)
{
    const long long id = std::strtoll(idText.c_str(), nullptr, 10);
    // Text strtoll can't read, such as "abc", parses to 0 and gives null, as does anything above
    // the unsigned 32-bit range, such as 4294967296.
    if (id <= 0 || id > 0xFFFFFFFFLL) return nullptr;
    return QZModelController::sharedInstance()->modelById(static_cast<unsigned int>(id));
}

QZModelAssetPowerup* powerupByIdText(const std::string& idText)
{
    return dynamic_cast<QZModelAssetPowerup*>(modelByIdText(idText));
}

std::vector<QZModel*> characters()
{
    return QZModelController::sharedInstance()->modelsOfClass("QZModelAssetCharacter");
}

QZModelAssetCharacter* characterAt(int index)
{
    // The list is built anew for each call, so an index always refers to the current store order.
    const std::vector<QZModel*> all = characters();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return nullptr;
    return dynamic_cast<QZModelAssetCharacter*>(all[static_cast<std::size_t>(index)]);
}

int characterCount()
{
    return static_cast<int>(characters().size());
}

engine::CCLabelBMFont* labelOfFirstFont()
{
    const std::vector<QZModel*> fonts = QZModelController::sharedInstance()->modelsOfClass("QZModelFont");
    const auto* font = fonts.empty() ? nullptr : dynamic_cast<QZModelFont*>(fonts.front());
    return font ? font->createLabel() : nullptr;
}

void playEffect(QZModel* sound)
{
    if (auto* effect = dynamic_cast<QZModelSound*>(sound)) effect->playEffect(false);
}

} // namespace StoreLookup
