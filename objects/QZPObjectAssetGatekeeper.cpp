/*
 * Counts character contacts on a gatekeeper trigger. Once the count exceeds the model's passed
 * amount, it marks each further contacting character for removal through its pending state.
 */
#include "objects/QZPObjectAssetGatekeeper.h"

#include "engine/base/Log.h"
#include "model/catalogue/QZModelObjectAssetGatekeeper.h"

QZPObjectAssetGatekeeper* QZPObjectAssetGatekeeper::create(QZModelObjectAsset* model, bool ownsModel)
{
    auto* gatekeeper = dynamic_cast<QZModelObjectAssetGatekeeper*>(model);
    if (!gatekeeper) return nullptr;
    auto* object = new QZPObjectAssetGatekeeper(gatekeeper, ownsModel);
    object->autorelease();
    return object;
}

QZPObjectAssetGatekeeper::QZPObjectAssetGatekeeper(QZModelObjectAssetGatekeeper* model, bool ownsModel)
    : QZPObjectAssetTrigger(model, ownsModel), m_gatekeeperModel(model)
{
    setTypeFlags(kObjectTypeTrigger);
}

void QZPObjectAssetGatekeeper::beginContact(QZPObjectAsset* other, b2Contact* /*contact*/, bool /*fromListener*/)
{
    debugLog("gatekeeper begin contact");
    if (!other || !(other->typeFlags() & kObjectTypeCharacter)) return;
    ++m_passed;
    // Example: a passed amount of 3 lets contacts 1 to 3 through, and the fourth and later
    // contacts set removal.
    if (static_cast<float>(m_passed) > m_gatekeeperModel->passedAmount()) other->setPendingState(kObjectStateRemoved);
}
