#include "objects/components/QZComponent.h"

// The concrete components (motor, iso-jump, slide, move, rotation mapper,
// health) join here by their model's exact class name as they are built.
QZComponent* QZComponent::create(QZModel* model)
{
    (void)model;
    return nullptr;
}
