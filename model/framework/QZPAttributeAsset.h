#pragma once

#include "model/framework/QZPAttribute.h"

// A reference to an asset model (a "QZModelAsset..." class).
class QZPAttributeAsset : public QZPAttribute {
public:
    QZPAttributeAsset(QZModel* model, int option);

    QZModel* value() const { return m_asset; }
    QZModel* asset() const { return m_asset; }
    void setValue(QZModel* asset);

    void loadLinks(engine::PropertyListView entry) override;
    engine::CCDictionary* linksDictionary() const override;
    void copyFrom(const QZPAttribute* source) override;

    // Whether a model may stand in an Asset link.
    static bool isAssetModel(const QZModel* model);

private:
    QZModel* m_asset = nullptr;
};
