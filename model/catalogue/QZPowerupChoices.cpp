/*
 * Rebuilds a power-up selection list from every registered model of class "QZModelAssetPowerup":
 * each item is named by the model and valued by its id. It then puts the earlier selection back,
 * and does nothing while auto refresh is off.
 */
#include "model/catalogue/QZPowerupChoices.h"

#include "engine/base/CLocale.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeEnum.h"

namespace QZPowerupChoices {

void refresh(QZPAttributeEnum* selection)
{
    if (!selection || !QZModelController::isAutoRefreshOn()) return;
    const std::string saved = selection->value();
    // The value is blanked while the items are added and set back afterwards.
    selection->setValue(std::string());
    for (QZModel* powerup : QZModelController::sharedInstance()->modelsOfClass("QZModelAssetPowerup")) {
        selection->addItem(powerup->name(), engine::formatC("%d", static_cast<int>(powerup->id())));
    }
    selection->setValue(saved);
}

} // namespace QZPowerupChoices
