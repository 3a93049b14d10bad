/*
 * Declares the background layer model. image overrides the base QZModelObject getter, and the name
 * parameter defaults to Untitled, the same name duplicate gives its fresh copy.
 */
#pragma once

#include "model/catalogue/QZModelObject.h"

class QZPAttributeBoolean;
class QZPAttributeFloat;
class QZPAttributeSprite;

// A scrolling background layer.
class QZModelObjectBackground : public QZModelObject {
public:
    explicit QZModelObjectBackground(const std::string& name = "Untitled");

    QZModel* duplicate() override;
    QZModel* image() const override;

    float speed() const;
    float tilingOffset() const;
    bool fixedRotation() const;

private:
    QZPAttributeSprite* m_image;
    QZPAttributeFloat* m_speed;
    QZPAttributeFloat* m_tilingOffset;
    QZPAttributeBoolean* m_fixedRotation;
};
