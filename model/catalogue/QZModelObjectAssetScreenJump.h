/*
 * Exposes a menu-jump effect's function choice and world-pause flag through two attribute
 * pointers, and lets the effect base create a fresh instance of the same class.
 */
#pragma once

#include "model/catalogue/QZModelObjectAssetEffect.h"

class QZPAttributeBoolean;
class QZPAttributeEnum;

// The placed "Menu Jump" object model.
class QZModelObjectAssetScreenJump : public QZModelObjectAssetEffect {
public:
    QZModelObjectAssetScreenJump();

    std::string function() const;
    bool pauseCurrentWorld() const;

protected:
    QZModelObjectAssetEffect* makeSameClass() const override { return new QZModelObjectAssetScreenJump(); }

private:
    QZPAttributeEnum* m_function;
    QZPAttributeBoolean* m_pauseCurrentWorld;
};
