/*
 * Declares the slide component. Every public getter reads one of the private attribute pointers,
 * which the constructor creates.
 */
#pragma once

#include "model/catalogue/QZModelComponent.h"

class QZPAttributeAnimation;
class QZPAttributeEnum;
class QZPAttributeShape;
class QZPAttributeSound;

// A slide with its own shape, animation and sound.
class QZModelComponentSlide : public QZModelComponent {
public:
    QZModelComponentSlide();

    QZModel* image() const override;

    QZModel* collisionShape() const;
    QZModel* animation() const;
    std::string event() const;
    QZModel* slideSound() const;

protected:
    // Gives a new default slide of the same class.
    QZModelComponent* makeSameClass() const override { return new QZModelComponentSlide(); }

private:
    QZPAttributeShape* m_collisionShape;
    QZPAttributeAnimation* m_animation;
    QZPAttributeEnum* m_event;
    QZPAttributeSound* m_slideSound;
};
