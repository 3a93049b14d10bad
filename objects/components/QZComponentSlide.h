#pragma once
// Swaps the owner's collision shape for a slide shape and shows a slide
// animation while the action button is held. A slide held through a jump or
// a move (the owner's interaction off) starts as soon as that ends; a dying
// owner ends it without putting the shape back.

#include "engine/base/RefPtr.h"
#include "objects/QZPAnimationObject.h"
#include "objects/components/QZComponent.h"

class QZModelComponentSlide;

class QZComponentSlide : public QZComponent {
public:
    QZComponentSlide() = default;
    ~QZComponentSlide() override;

    void update(float dt) override;
    void initWithModel(QZModel* model) override;
    void setObject(QZPObject* object) override;
    void stateChanged() override;

    // Action button pressed / released, from any sender.
    void startSlide(engine::CCObject* sender);
    void endSlide(engine::CCObject* sender);

    bool isHeld() const { return m_held; }
    bool hasSwappedFixture() const { return m_swappedFixture; }
    QZPAnimationObject* animation() const { return m_animation.get(); }

private:
    QZModelComponentSlide* m_model = nullptr;
    // Whether the slide shape is the owner's main fixture.
    bool m_swappedFixture = false;
    engine::RefPtr<QZPAnimationObject> m_animation;
    bool m_held = false;
};
