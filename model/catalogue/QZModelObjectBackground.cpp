/*
 * Builds a background layer with an image sprite, a scroll speed defaulting to 1, and
 * tiling-offset and fixed-rotation attributes after a Properties group. Getters expose these
 * values. duplicate registers a copy built from a fresh layer named Untitled.
 */
#include "model/catalogue/QZModelObjectBackground.h"

#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeSprite.h"

QZModelObjectBackground::QZModelObjectBackground(const std::string& name)
    : QZModelObject("QZModelObjectBackground", name)
{
    m_image = addAttributeOf<QZPAttributeSprite>("Image", kQZPAttributeSprite);
    m_speed = addAttributeOf<QZPAttributeFloat>("Speed", kQZPAttributeFloat);
    m_speed->setValueAndDefault(1);
    addAttribute("Properties", kQZPAttributeGroup);
    m_tilingOffset = addAttributeOf<QZPAttributeFloat>("Tiling Offset", kQZPAttributeFloat);
    m_fixedRotation = addAttributeOf<QZPAttributeBoolean>("Fixed Rotation", kQZPAttributeBoolean);
}

QZModel* QZModelObjectBackground::duplicate()
{
    return QZStoreAccess::registeredCopy(new QZModelObjectBackground("Untitled"), this);
}

// Returns the model that the sprite attribute holds through container(), not a plain value.
QZModel* QZModelObjectBackground::image() const { return m_image->container(); }
float QZModelObjectBackground::speed() const { return m_speed->value(); }
float QZModelObjectBackground::tilingOffset() const { return m_tilingOffset->value(); }
bool QZModelObjectBackground::fixedRotation() const { return m_fixedRotation->value(); }
