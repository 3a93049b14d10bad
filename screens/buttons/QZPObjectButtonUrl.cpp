/*
 * Opens the address of a URL button model through the platform services when the button is
 * activated. A model of another class or an empty address only writes a debug log.
 */
#include "screens/buttons/QZPObjectButtonUrl.h"

#include "screens/buttons/MakeButton.h"
#include "engine/base/Log.h"
#include "model/catalogue/QZModelObjectButtonUrl.h"
#include "services/QZPlatformServices.h"

QZPObjectButtonUrl* QZPObjectButtonUrl::create(engine::CCNode* normal, engine::CCNode* selected,
                                               engine::CCNode* disabled)
{
    return makeButton(new QZPObjectButtonUrl(), normal, selected, disabled);
}

void QZPObjectButtonUrl::onActivate()
{
    const auto* model = dynamic_cast<QZModelObjectButtonUrl*>(this->model());
    const std::string url = model ? model->url() : std::string();
    if (url.empty()) {
        debugLog("Button URL is empty");
        return;
    }
    QZPlatformServices::shared()->openUrl(url);
}
