/*
 * Builds the social-page button; on activation it reads its model's address and id and hands both
 * to the platform services.
 */
#include "screens/buttons/QZPObjectButtonFacebook.h"

#include "screens/buttons/MakeButton.h"
#include "engine/base/Log.h"
#include "model/catalogue/QZModelObjectButtonFacebook.h"
#include "services/QZPlatformServices.h"

QZPObjectButtonFacebook* QZPObjectButtonFacebook::create(engine::CCNode* normal, engine::CCNode* selected,
                                                         engine::CCNode* disabled)
{
    return makeButton(new QZPObjectButtonFacebook(), normal, selected, disabled);
}

void QZPObjectButtonFacebook::onActivate()
{
    const auto* model = dynamic_cast<QZModelObjectButtonFacebook*>(this->model());
    const std::string url = model ? model->url() : std::string();
    const std::string id = model ? model->facebookId() : std::string();
    // A missing or wrong-class model gives empty strings, so the call ends here with a debug
    // message and nothing is opened.
    if (url.empty() || id.empty()) {
        debugLog("Facebook button URL and ID is empty");
        return;
    }
    QZPlatformServices::shared()->openFacebookPage(url, id);
}
