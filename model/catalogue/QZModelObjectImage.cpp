/*
 * Base image model with an "Image" sprite attribute, an autohide value and a "Stick To Edge" flag
 * that defaults to true. update drives the selected sprite container's time. duplicate relies on
 * the virtual makeSameClass, so a subclass copy keeps the subclass's type.
 */
#include "model/catalogue/QZModelObjectImage.h"

#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeSprite.h"

QZModelObjectImage::QZModelObjectImage(const std::string& className) : QZModelObject(className, "Untitled")
{
    m_image = addAttributeOf<QZPAttributeSprite>("Image", kQZPAttributeSprite);
    m_autohide = addAttributeOf<QZPAttributeFloat>("Autohide", kQZPAttributeFloat);
    m_stickToEdge = addAttributeOf<QZPAttributeBoolean>("Stick To Edge", kQZPAttributeBoolean);
    m_stickToEdge->setValueAndDefault(true);
}

void QZModelObjectImage::update(float /*dt*/)
{
    // When no container is set, or it is not a sprite container, update does nothing.
    if (auto* container = dynamic_cast<QZModelSpriteContainer*>(m_image->container())) {
        // A model time of 2 with an animation speed of 0.5 sets the container's time to 1.
        container->setTime(time() * container->animationSpeed());
    }
}

QZModel* QZModelObjectImage::duplicate()
{
    // Because makeSameClass is virtual, duplicating a button yields a new button of the same class
    // with this one's attributes.
    return QZStoreAccess::registeredCopy(makeSameClass(), this);
}

QZModel* QZModelObjectImage::image() const { return m_image->container(); }
bool QZModelObjectImage::stickToEdge() const { return m_stickToEdge->value(); }
void QZModelObjectImage::setStickToEdge(bool stick) { m_stickToEdge->setValue(stick, true); }
float QZModelObjectImage::autohide() const { return m_autohide->value(); }
