/*
 * Holds a link to one asset model, shared rather than copied, and stores it as the model's id
 * under "value" for loadLinks to resolve again through QZModelController.
 */
#include "model/framework/QZPAttributeAsset.h"

#include "engine/base/Base.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"

using namespace engine;

QZPAttributeAsset::QZPAttributeAsset(QZModel* model, int option) : QZPAttribute(model, kQZPAttributeAsset, option) {}

bool QZPAttributeAsset::isAssetModel(const QZModel* model)
{
    // A prefix test: rfind from position 0 can only match at the start, so "QZModelAsset..." names
    // pass while "QZModelObjectAssetParticlesEmitter" does not.
    return model && model->classNameRef().rfind("QZModelAsset", 0) == 0;
}

void QZPAttributeAsset::setValue(QZModel* asset)
{
    m_asset = asset;
    valueChanged();
}

void QZPAttributeAsset::loadLinks(engine::PropertyListView entry)
{
    QZPAttribute::loadLinks(entry);
    if (!entry) return;
    const engine::PropertyListText value = entry.valueForKey("value");
    // An absent or empty id leaves the current link as it is; an id naming no model clears it.
    if (!value.length()) return;
    QZModel* found = QZModelController::sharedInstance()->modelById(static_cast<unsigned int>(value.intValue()));
    if (found && !isAssetModel(found)) {
        // A file naming a model of another class must not pass it off as an asset.
        debugLog("[QZPAttributeAsset] - object type id mismatch");
        found = nullptr;
    }
    m_asset = found;
}

CCDictionary* QZPAttributeAsset::linksDictionary() const
{
    CCDictionary* result = QZPAttribute::linksDictionary();
    if (result && m_asset) result->setObject(CCString::createWithFormat("%d", static_cast<int>(m_asset->id())), "value");
    return result;
}

void QZPAttributeAsset::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    // The pointer is shared, not duplicated.
    if (const auto* other = dynamic_cast<const QZPAttributeAsset*>(source)) m_asset = other->m_asset;
}
