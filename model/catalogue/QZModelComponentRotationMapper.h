#pragma once

#include "model/catalogue/QZModelComponent.h"

class QZPAttributeAnimation;

// Maps an object's rotation to the frames of an animation.
class QZModelComponentRotationMapper : public QZModelComponent {
public:
    QZModelComponentRotationMapper();
    QZModel* animation() const;

protected:
    QZModelComponent* makeSameClass() const override { return new QZModelComponentRotationMapper(); }

private:
    QZPAttributeAnimation* m_animation;
};
