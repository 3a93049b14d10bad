#pragma once
// Shows the body's rotation as an animation frame instead of a rotated
// sprite (a ball rolling through pre-drawn frames). Active from the start;
// switched off for good on a spawner or a dying owner.

#include "engine/base/RefPtr.h"
#include "objects/QZPAnimationObject.h"
#include "objects/components/QZComponent.h"

class QZModelComponentRotationMapper;

class QZComponentRotationMapper : public QZComponent {
public:
    QZComponentRotationMapper();

    void update(float dt) override;
    void initWithModel(QZModel* model) override;
    void setObject(QZPObject* object) override;
    void stateChanged() override;
    // The node keeps no rotation of its own: the frame shows it.
    void onTransformEdited() override;
    // On: the animation becomes the owner's state animation; off: it leaves.
    void setActive(bool active) override;

    // The frame of `frameCount` frames for an angle in degrees: a whole turn
    // runs through every frame, forwards for positive angles and backwards
    // for negative ones. -1 without frames or for an angle that is not finite.
    static int frameForAngle(float degrees, int frameCount);

    QZPAnimationObject* animation() const { return m_animation.get(); }

private:
    QZModelComponentRotationMapper* m_model = nullptr;
    engine::RefPtr<QZPAnimationObject> m_animation;
};
