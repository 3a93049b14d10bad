/*
 * Declares the Mirror effect; m_color is the Color attribute the constructor adds, and color()
 * returns its current value.
 */
#pragma once

#include "model/framework/QZPAttributeColor.h"
#include "model/catalogue/QZModelObjectAssetEffect.h"



// The placed "Mirror" object model.
class QZModelObjectAssetMirror : public QZModelObjectAssetEffect {
public:
    QZModelObjectAssetMirror();

    QZPColor color() const;

protected:
    QZModelObjectAssetEffect* makeSameClass() const override { return new QZModelObjectAssetMirror(); }

private:
    QZPAttributeColor* m_color;
};
