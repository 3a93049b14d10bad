/*
 * Builds and drives the player for an animation model. The constructor turns each usable child of
 * the model into a part node and places it at the child's time-0 transform: an image comes from
 * the installed part host, while a placed game object gets a physics body when a field is current.
 * It then sums a bounding rectangle. Each update advances one shared time, wraps it at the model's
 * duration and calls the finish callback, then sets that time on every model child before stepping
 * that child's part. Start, stop, pause, resume, frame and opacity calls reach the parts by kind
 * through forEachPart.
 */
#include "objects/QZPAnimationObject.h"

#include "engine/base/CLocale.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "objects/QZPAnimationObjectEmitters.h"
#include "objects/QZPAnimationPartHost.h"
#include "objects/QZPFieldServices.h"
#include "objects/QZPGameFieldCamera.h"
#include "objects/QZPObjectAsset.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::CCNode;
using engine::CCPoint;
using engine::CCRect;

namespace {

// One host for the whole program, held in a function-local static; setPartHost replaces it, and
// partHost hands out a pointer that does not own it.
std::shared_ptr<QZPAnimationPartHost>& installedHost()
{
    static std::shared_ptr<QZPAnimationPartHost> host;
    return host;
}

// Placed game objects that an animation shows as parts.
bool isGameObjectPart(const std::string& className)
{
    // Matched by exact class name; a child of any other class except QZModelObjectImage gets no
    // part.
    static const char* const kClasses[] = {"QZModelObjectAssetUnit",  "QZModelObjectAssetParticles",
                                           "QZModelObjectAssetLight", "QZModelObjectAssetTrail",
                                           "QZModelObjectAssetFlag",  "QZModelObjectAssetPowerup"};
    for (const char* name : kClasses)
        if (className == name) return true;
    return false;
}

// The smallest axis-aligned rectangle covering both: (0,0,2,2) and (1,1,3,1) give (0,0,4,2).
CCRect unite(const CCRect& a, const CCRect& b)
{
    const float minX = std::min(a.getMinX(), b.getMinX());
    const float minY = std::min(a.getMinY(), b.getMinY());
    const float maxX = std::max(a.getMaxX(), b.getMaxX());
    const float maxY = std::max(a.getMaxY(), b.getMaxY());
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

void QZPAnimationObject::setPartHost(std::shared_ptr<QZPAnimationPartHost> host)
{
    installedHost() = std::move(host);
}

QZPAnimationPartHost* QZPAnimationObject::partHost()
{
    return installedHost().get();
}

QZPAnimationObject* QZPAnimationObject::create(QZModelAnimation* model, engine::CCObject* /*owner*/,
                                               bool copySpawnerFlags)
{
    // A null model returns before anything is allocated.
    if (!model) return nullptr;
    auto* animation = new QZPAnimationObject(model, copySpawnerFlags);
    // Autoreleased, so a caller that keeps it must retain it.
    animation->autorelease();
    return animation;
}

QZPAnimationObject::QZPAnimationObject(QZModelAnimation* model, bool copySpawnerFlags) : m_model(model)
{
    init();
    // Null children and children of other classes are skipped, so m_parts can be shorter than the
    // model's child list; lookups match parts by model pointer, not by index.
    for (unsigned int i = 0; i < model->childCount(); ++i) {
        QZModel* child = model->childAt(static_cast<int>(i));
        if (!child) continue;
        if (isGameObjectPart(child->classNameRef())) {
            if (CCNode* node = buildGameObject(child, copySpawnerFlags))
                m_parts.push_back({child, node, PartKind::GameObject});
        } else if (child->classNameRef() == "QZModelObjectImage") {
            if (CCNode* node = buildImage(child)) m_parts.push_back({child, node, PartKind::Image});
        }
    }
    // Placement comes first because the bounding rectangle reads the scales that placeParts sets.
    placeParts();
    updateBoundingRect();
}

CCNode* QZPAnimationObject::buildImage(QZModel* child)
{
    auto* imageModel = dynamic_cast<QZModelObjectImage*>(child);
    QZPAnimationPartHost* host = partHost();
    // Without a host, or for a child that is not an image model, no image part is made.
    if (!imageModel || !host) return nullptr;
    // Parts sit inside the animation, never at a window edge.
    imageModel->setStickToEdge(false);
    return host->createImage(imageModel, m_model->animationSpeed(), m_model->isLooped());
}

CCNode* QZPAnimationObject::buildGameObject(QZModel* child, bool copySpawnerFlags)
{
    QZPObjectAsset* object = QZPObjectAsset::createObjectForModel(child);
    auto* placed = dynamic_cast<QZModelObject*>(child);
    if (!object || !placed) return nullptr;
    if (copySpawnerFlags) object->setSpawner(placed->isSpawner());
    // A spawner left at depth 0 is moved to -1 on the shared model, so placeParts adds it behind
    // its depth-0 siblings.
    if (placed->isSpawner() && placed->zDepth() == 0) placed->setZDepth(-1);
    QZPFieldServices* field = QZPFieldServices::current();
    // The object gets the world node as its layer and a body only when a current field offers both
    // a world node and a physics world; otherwise it has no layer and no body.
    if (field && field->worldNode() && field->physicsWorld()) {
        object->setLayer(field->worldNode());
        object->createBody(*field->physicsWorld(), true);
    } else {
        object->setLayer(nullptr);
    }
    // The body follows the animated node.
    if (object->typeFlags() & kObjectTypePowerup) object->setDrivenByParent(true);
    return object;
}

void QZPAnimationObject::placeParts()
{
    for (const Part& part : m_parts) {
        auto* object = dynamic_cast<QZModelObject*>(part.model);
        CCNode* node = part.node.get();
        // The placed model's zDepth becomes the part's z order among its siblings; image parts
        // take 0 and keep the position their host gave them.
        addChild(node, object ? object->zDepth() : 0);
        if (!object) continue;
        const engine::CCSize& parentSize = node->getParent()->getContentSize();
        // Offsets are from the middle of this node's content: with content 100x60 and a model
        // position of (10,-5), the part sits at (60,25).
        node->setPosition(object->positionAt(0, 0) + CCPoint(parentSize.width * 0.5f, parentSize.height * 0.5f));
        node->setRotation(object->rotationAt(0, 0));
        const CCPoint scale = object->scaleAt(0, 0);
        node->setScaleX(scale.x);
        node->setScaleY(scale.y);
    }
}

void QZPAnimationObject::updateBoundingRect()
{
    m_boundingRect = CCRect();
    for (const Part& part : m_parts) {
        const CCNode* node = part.node.get();
        const float w = node->getContentSize().width * node->getScaleX();
        const float h = node->getContentSize().height * node->getScaleY();
        // Each rectangle is centred on this object's position, not the part's own: a node of 40x20
        // scaled 2x1, with the object at (100,50), gives (60,40,80,20).
        const CCRect rect(getPositionX() - w * 0.5f, getPositionY() - h * 0.5f, w, h);
        m_boundingRect = unite(m_boundingRect, rect);
    }
}

void QZPAnimationObject::update(float dt)
{
    const float speed = m_model->animationSpeed();
    // While hidden the time stands still; with speed 2 and dt 0.016 it advances by 0.032.
    if (isVisible()) m_time += speed * dt;

    // The wrap sets the time to 0, so any overshoot past the duration is dropped.
    if (m_time > m_model->duration()) {
        m_time = 0;
        // The callback may let go of this animation.
        const engine::RefPtr<QZPAnimationObject> keep(this);
        // The callback is made only when both a target and a selector are set.
        if (m_finishTarget && m_finishCallback) (m_finishTarget->*m_finishCallback)();
        if (!m_model->isLooped()) {
            pause();
            stopEmitters();
        }
    }

    // A hidden animation neither sets times on its children nor steps its parts.
    if (!isVisible()) return;
    const float step = speed * dt;
    for (unsigned int i = 0; i < m_model->childCount(); ++i) {
        QZModel* child = m_model->childAt(static_cast<int>(i));
        if (!child) continue;
        // Each child gets the absolute time first, then a step of the same scaled size; its part
        // is then updated once, after its model child.
        child->setTime(m_time);
        child->update(step);
        for (const Part& part : m_parts)
            if (part.model == child) part.node->update(step);
    }
}

template <class ImageStep, class ObjectStep>
void QZPAnimationObject::forEachPart(ImageStep imageStep, ObjectStep objectStep)
{
    // The host is read once per call; without a host image steps are skipped, while object steps
    // still run.
    QZPAnimationPartHost* host = partHost();
    for (const Part& part : m_parts) {
        if (part.kind == PartKind::Image) {
            if (host) imageStep(*host, part.node.get());
        } else {
            objectStep(part.node.get());
        }
    }
}

void QZPAnimationObject::resetEmitters()
{
    // Image parts are ignored; only parts that implement the emitters interface are reset.
    forEachPart([](QZPAnimationPartHost&, CCNode*) {}, [](CCNode* object) {
        if (auto* emitters = dynamic_cast<QZPAnimationObjectEmitters*>(object)) emitters->resetEmitters();
    });
}

void QZPAnimationObject::stopEmitters()
{
    forEachPart([](QZPAnimationPartHost&, CCNode*) {}, [](CCNode* object) {
        if (auto* emitters = dynamic_cast<QZPAnimationObjectEmitters*>(object)) emitters->stopEmitters();
    });
}

int QZPAnimationObject::getZOrder() const
{
    // The holder's z order is reported, so outerZOrder and other callers see the holder's place
    // rather than the animation's own.
    if (CCNode* parent = getParent()) return parent->getZOrder();
    return CCNode::getZOrder();
}

void QZPAnimationObject::setParent(CCNode* parent)
{
    CCNode::setParent(parent);
    // Removal passes no parent: there is no tag to take then.
    if (!parent) return;
    // The tag goes to every part as well, so each part reports the holder's tag.
    setTag(parent->getTag());
    for (const Part& part : m_parts) part.node->setTag(parent->getTag());
}

void QZPAnimationObject::setVisible(bool visible)
{
    CCNode::setVisible(visible);
    // Each part is set explicitly as well.
    for (const Part& part : m_parts) part.node->setVisible(visible);
}

void QZPAnimationObject::start()
{
    // The model and the player's time are reset together, so the next update starts both from 0.
    m_model->setTime(0);
    m_time = 0;
    forEachPart([](QZPAnimationPartHost& host, CCNode* image) { host.restartImage(image); }, [](CCNode*) {});
    resetEmitters();
}

void QZPAnimationObject::stop()
{
    // Same reset as start, but images and particles stop instead of restarting.
    m_model->setTime(0);
    m_time = 0;
    forEachPart([](QZPAnimationPartHost& host, CCNode* image) { host.stopImage(image); }, [](CCNode*) {});
    stopEmitters();
}

void QZPAnimationObject::pause()
{
    // Only the images pause; update keeps advancing the time while the animation is visible.
    forEachPart([](QZPAnimationPartHost& host, CCNode* image) { host.pauseImage(image); }, [](CCNode*) {});
}

void QZPAnimationObject::resume()
{
    forEachPart([](QZPAnimationPartHost& host, CCNode* image) { host.resumeImage(image); }, [](CCNode*) {});
}

void QZPAnimationObject::showFrame(int frame)
{
    forEachPart([frame](QZPAnimationPartHost& host, CCNode* image) { host.showImageFrame(image, frame); },
                [](CCNode*) {});
}

void QZPAnimationObject::setOpacityFactor(float factor)
{
    // The factor is kept for opacityFactor(); images take it through the host, and parts that are
    // object assets take it directly.
    m_opacityFactor = factor;
    forEachPart([factor](QZPAnimationPartHost& host, CCNode* image) { host.setImageOpacityFactor(image, factor); },
                [factor](CCNode* object) {
                    if (auto* asset = dynamic_cast<QZPObjectAsset*>(object)) asset->setOpacityFactor(factor);
                });
}

void QZPAnimationObject::setFinishCallback(engine::CCObject* target, engine::SEL_CallFunc callback)
{
    // The target is not retained.
    m_finishTarget = target;
    m_finishCallback = callback;
}

CCNode* QZPAnimationObject::nodeAtIndex(int index) const
{
    // The result is null when the model has no child at that index or that child got no part.
    QZModel* child = m_model->childAt(index);
    if (!child) return nullptr;
    for (const Part& part : m_parts)
        if (part.model == child) return part.node.get();
    return nullptr;
}

int QZPAnimationObject::childCount() const
{
    // This counts every model child, including those that got no part.
    return static_cast<int>(m_model->childCount());
}

int QZPAnimationObject::frameCount() const
{
    // The duration in seconds times 30, converted with saturation: 2.5 s gives 75.
    return engine::saturatingInt(m_model->duration() * 30);
}

int QZPAnimationObject::outerZOrder() const
{
    const QZPAnimationObject* last = this;
    // Climbs the parents: the first game object answers with its own outer z order, nested
    // animations are passed over while the outermost one is remembered, and a camera yields that
    // outermost animation's z order (its parent's). Any other node, or running out of parents,
    // gives 0.
    for (CCNode* parent = getParent(); parent; parent = parent->getParent()) {
        if (auto* object = dynamic_cast<QZPObject*>(parent)) return object->outerZOrder();
        if (auto* animation = dynamic_cast<QZPAnimationObject*>(parent)) {
            last = animation;
            continue;
        }
        // Having a parent, the animation answers its parent's z order.
        if (dynamic_cast<QZPGameFieldCamera*>(parent)) return last->getZOrder();
        return 0;
    }
    return 0;
}
