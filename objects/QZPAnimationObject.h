#pragma once
// The player of an animation model: one node per child of the animation (a
// screen image, or a game object such as a unit, power-up, light, trail,
// flag or particle effect), placed at the child's transform at time 0 and
// run on one timeline that calls a finish callback at the end of each pass.
// Characters, units, power-ups, components, buttons and the character
// selector show their animations through it. Its user retains it, adds it,
// starts, stops, hides and frees it; the parts live as its children.

#include "engine/actions/CCCallFunc.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/CCNode.h"
#include "objects/QZPAnimationHandle.h"

#include <memory>
#include <utility>
#include <vector>

class QZModel;
class QZModelAnimation;
class QZPAnimationPartHost;

class QZPAnimationObject : public engine::CCNode, public QZPAnimationHandle {
public:
    // A new autoreleased animation object; null for a null model. `owner` is
    // the object that shows it (not otherwise used). With copySpawnerFlags a
    // game-object part takes its model's spawner flag.
    static QZPAnimationObject* create(QZModelAnimation* model, engine::CCObject* owner, bool copySpawnerFlags);

    // The timeline: advances only while visible; past the model's duration it
    // starts over at 0 and calls the finish callback (and, when the model is
    // not looped, pauses the images and stops the particles).
    void update(float dt) override;
    // The parent's z order while it has a parent.
    int getZOrder() const override;
    // Takes the new parent's tag, for itself and every part.
    void setParent(engine::CCNode* parent) override;
    // Shows or hides every part with it.
    void setVisible(bool visible) override;

    // Model time and timeline to 0; images restart, particles reset.
    void start() override;
    // Model time and timeline to 0; images and particles stop.
    void stop();
    // The images' frame animations (the game field's pause).
    void pause();
    void resume();
    void showFrame(int frame);
    // Images multiply their opacity by it; other parts take it as their
    // opacity factor.
    void setOpacityFactor(float factor);
    void setFinishCallback(engine::CCObject* target, engine::SEL_CallFunc callback);

    // The node of the model's child i, or null.
    engine::CCNode* nodeAtIndex(int index) const;
    // The model's number of children (0 without a model).
    int childCount() const;
    // The model's duration times 30, truncated.
    int frameCount() const;
    const engine::CCRect& boundingRect() const { return m_boundingRect; }
    // The union of the parts' scaled sizes, each centred on this object's position.
    void updateBoundingRect();
    // The z order that effects drawn outside the node tree place themselves
    // by: the holding game object's, or the camera's for a top-level animation.
    int outerZOrder() const override;

    QZModelAnimation* model() const { return m_model.get(); }
    float time() const { return m_time; }
    float opacityFactor() const { return m_opacityFactor; }

    // Installed by the composition root; shared by every animation object.
    static void setPartHost(std::shared_ptr<QZPAnimationPartHost> host);
    static QZPAnimationPartHost* partHost();

private:
    enum class PartKind { Image, GameObject };
    struct Part {
        QZModel* model;                      // the animation's child (the animation owns it)
        engine::RefPtr<engine::CCNode> node; // also one of this node's children
        PartKind kind;
    };

    QZPAnimationObject(QZModelAnimation* model, bool copySpawnerFlags);
    engine::CCNode* buildImage(QZModel* child);
    engine::CCNode* buildGameObject(QZModel* child, bool copySpawnerFlags);
    void placeParts();
    template <class ImageStep, class ObjectStep> void forEachPart(ImageStep imageStep, ObjectStep objectStep);
    // Particle parts start over or stop with the animation.
    void resetEmitters();
    void stopEmitters();

    float m_time = 0;
    engine::CCRect m_boundingRect;
    engine::CCObject* m_finishTarget = nullptr; // not retained: the target owns the animation
    engine::SEL_CallFunc m_finishCallback = nullptr;
    engine::RefPtr<QZModelAnimation> m_model;
    // In the model's child order, so every frame updates the parts alike.
    std::vector<Part> m_parts;
    float m_opacityFactor = 1.0f;
};
