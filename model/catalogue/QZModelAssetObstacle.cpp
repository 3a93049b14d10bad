/*
 * Builds an obstacle asset's animation and sound attributes and reads them back through getters.
 * setImageAndFitShape ties the idle animation to a sprite container and adds a box of its frame
 * size to the collision shape. duplicate makes a registered copy through the store helper.
 */
#include "model/catalogue/QZModelAssetObstacle.h"

#include "model/catalogue/QZModelPolygon.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributeSound.h"
#include "model/catalogue/QZStoreAccess.h"

QZModelAssetObstacle::QZModelAssetObstacle(const std::string& name) : QZModelAsset("QZModelAssetObstacle", name)
{
    auto* animation = addAttributeOf<QZPAttributeGroup>("Animation", kQZPAttributeGroup);
    m_idleAnimation = addAttributeOf<QZPAttributeAnimation>("Idle Animation", kQZPAttributeAnimation, 0, animation);
    m_defeatedAnimation =
        addAttributeOf<QZPAttributeAnimation>("Defeated Animation", kQZPAttributeAnimation, 0, animation);
    auto* sound = addAttributeOf<QZPAttributeGroup>("Sound", kQZPAttributeGroup);
    m_idleSound = addAttributeOf<QZPAttributeSound>("Idle Sound", kQZPAttributeSound, 0, sound);
    m_deathSound = addAttributeOf<QZPAttributeSound>("Death Sound", kQZPAttributeSound, 0, sound);
    m_wakeUpSound = addAttributeOf<QZPAttributeSound>("WakeUp Sound", kQZPAttributeSound, 0, sound);
}

QZModel* QZModelAssetObstacle::image() const { return m_idleAnimation->sprite(); }
QZModel* QZModelAssetObstacle::idleAnimation() const { return m_idleAnimation->animation(); }
QZModel* QZModelAssetObstacle::defeatedAnimation() const { return m_defeatedAnimation->animation(); }
QZModel* QZModelAssetObstacle::idleSound() const { return m_idleSound->sound(); }
QZModel* QZModelAssetObstacle::deathSound() const { return m_deathSound->sound(); }
QZModel* QZModelAssetObstacle::wakeUpSound() const { return m_wakeUpSound->sound(); }

void QZModelAssetObstacle::setIdleAnimation(QZModel* animation)
{
    // A null argument is ignored, so this call can never clear the existing link.
    if (animation) m_idleAnimation->setAnimation(animation);
}

void QZModelAssetObstacle::setImageAndFitShape(QZModel* container)
{
    QZModelPolygon* shape = collisionShape();
    // Only sprite containers are accepted; any other model is handled as if no container had been
    // given.
    auto* frames = dynamic_cast<QZModelSpriteContainer*>(container);
    if (frames) {
        m_idleAnimation->setSprite(frames);
        // The box takes the container's frame size and anchor offset, so it lines up with the
        // drawn frame; if there is no shape, the image is still set.
        if (shape) shape->setBox(frames->frameSize(), frames->anchorOffset());
    } else if (shape) {
        // Without a usable container, the idle animation is left alone and only a 10 x 10 box at
        // offset (0, 0) is added.
        shape->setBox(engine::CCSize(10, 10), engine::CCPoint(0, 0));
    }
}

QZModel* QZModelAssetObstacle::duplicate()
{
    // Uses registeredCopy, not the child-copying helper that characters use.
    return QZStoreAccess::registeredCopy(new QZModelAssetObstacle(""), this);
}
