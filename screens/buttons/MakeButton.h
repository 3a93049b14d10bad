#pragma once
// The common tail of the special buttons' create operations: the new item
// initialised with its images (any may be null) and autoreleased.

#include "engine/scene/CCNode.h"

template <class Button>
Button* makeButton(Button* button, engine::CCNode* normal, engine::CCNode* selected, engine::CCNode* disabled)
{
    button->initWithNormalSprite(normal, selected, disabled, nullptr, nullptr);
    button->autorelease();
    return button;
}
