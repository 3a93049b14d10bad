/*
 * Shows a model's image as a sprite child and animates the node from the model's curves. create
 * builds the sprite from the model's sprite container, keeps its animation action, sets the
 * starting transform and calls update(0). Each update sets rotation, scale and position from the
 * model's time and state and writes opacity to the children, and once autohide time passes it
 * fades the children out and stops writing opacity. restart, pause, resume, stop and showFrame act
 * on the direct sprite children.
 */
#include "screens/ui/QZPObjectImage.h"

#include "engine/actions/CCAction.h"
#include "engine/actions/CCActionManager.h"
#include "engine/base/CCGeometry.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCSprite.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/catalogue/QZModelSpriteContainer.h"

#include "screens/NodeChildren.h"

#include <vector>

namespace {

// Only direct children that are sprites are returned.
std::vector<engine::CCSprite*> spriteChildren(const engine::CCNode* node)
{
    std::vector<engine::CCSprite*> sprites;
    for (engine::CCNode* child : NodeChildren::list(node))
        if (auto* sprite = dynamic_cast<engine::CCSprite*>(child)) sprites.push_back(sprite);
    return sprites;
}

} // namespace

// A null model gives an empty node that update ignores.
QZPObjectImage* QZPObjectImage::create(QZModelObjectImage* model, float speed, bool repeat)
{
    auto* image = new QZPObjectImage();
    image->init();
    image->autorelease();
    image->m_model = model;
    if (!model) return image;

    if (auto* container = dynamic_cast<QZModelSpriteContainer*>(model->image())) {
        engine::RefPtr<engine::CCSprite> node = container->createNode(speed, repeat);
        if (node) {
            image->addChild(node.get());
            // The tagged action is retained, so restart can run it again on a sprite that has lost
            // it; the destructor releases it.
            engine::assignRetained(image->m_animationAction, node->getActionByTag(kAnimationActionTag));
        }
    }
    image->setPosition(image->positionAt(0));
    image->setRotation(model->rotationAt(0, 0));
    const engine::CCPoint scale = model->scaleAt(0, 0);
    image->setScaleX(scale.x);
    image->setScaleY(scale.y);
    image->setUserData(model);
    image->setContentSize(model->contentSize());
    image->update(0);
    return image;
}

QZPObjectImage::~QZPObjectImage()
{
    CC_SAFE_RELEASE_NULL(m_animationAction);
}

// Edge-stuck images use the model's edge position at the same time and state.
engine::CCPoint QZPObjectImage::positionAt(float time) const
{
    const auto state = static_cast<unsigned int>(m_animationState);
    return m_model->stickToEdge() ? m_model->edgeStickPosition(time, state) : m_model->positionAt(time, state);
}

void QZPObjectImage::update(float dt)
{
    if (!m_model) return;
    m_time += dt;
    const auto state = static_cast<unsigned int>(m_animationState);

    const float autohide = m_model->autohide();
    // The fade happens once, when the elapsed time first reaches the autohide time while the image
    // is visible.
    if (autohide > 0 && isVisible() && !m_faded && m_time >= autohide) {
        NodeChildren::fadeOut(this);
        m_faded = true;
    }

    setRotation(m_model->rotationAt(m_time, state));
    const engine::CCPoint scale = m_model->scaleAt(m_time, state);
    setScaleX(scale.x);
    setScaleY(scale.y);
    setPosition(positionAt(m_time));

    // After the fade, opacity is no longer written, so the fade is not undone; the transform still
    // follows the model.
    if (m_faded) return;
    // For example, a model opacity of 0.8 with a factor of 0.5 gives 0.4, so 102 of 255.
    const float opacity = engine::clampf(m_model->opacityAt(m_time, state) * m_opacityFactor, 0.0f, 1.0f);
    for (engine::CCNode* child : NodeChildren::list(this)) {
        if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(child))
            rgba->setOpacity(static_cast<unsigned char>(255.0f * opacity));
    }
}

void QZPObjectImage::restart()
{
    if (!m_model) return;
    m_time = 0;
    m_model->setTime(0);
    for (engine::CCSprite* sprite : spriteChildren(this)) {
        // A faded image stays faded on restart.
        if (!m_faded) sprite->setOpacity(255);
        if (engine::CCAction* running = sprite->getActionByTag(kAnimationActionTag)) {
            // The RefPtr keeps the action alive while stopAllActions removes it from the sprite,
            // so it can be run again from the start.
            engine::RefPtr<engine::CCAction> keep(running);
            sprite->stopAllActions();
            sprite->runAction(running);
        } else if (m_animationAction) {
            sprite->runAction(m_animationAction);
        }
    }
}

void QZPObjectImage::pauseAnimation()
{
    engine::CCActionManager* actions = engine::CCDirector::sharedDirector()->getActionManager();
    // Pauses each sprite's actions in the shared action manager; resumeAnimation undoes this.
    for (engine::CCSprite* sprite : spriteChildren(this)) actions->pauseTarget(sprite);
}

void QZPObjectImage::resumeAnimation()
{
    engine::CCActionManager* actions = engine::CCDirector::sharedDirector()->getActionManager();
    for (engine::CCSprite* sprite : spriteChildren(this)) actions->resumeTarget(sprite);
}

void QZPObjectImage::stopAnimation()
{
    // Only sprites running the animation action are stopped, but all of their actions stop.
    for (engine::CCSprite* sprite : spriteChildren(this))
        if (sprite->getActionByTag(kAnimationActionTag)) sprite->stopAllActions();
}

void QZPObjectImage::showFrame(int index)
{
    const auto* container = m_model ? dynamic_cast<QZModelSpriteContainer*>(m_model->image()) : nullptr;
    if (!container) return;
    engine::CCSpriteFrame* frame = container->spriteFrameAt(index);
    // An index with no frame leaves the sprites unchanged.
    if (!frame) return;
    for (engine::CCSprite* sprite : spriteChildren(this)) sprite->setDisplayFrame(frame);
}
