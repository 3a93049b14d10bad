#pragma once

// One frame of a node tree drawn in the test window the way the director
// draws it (viewport and projection of the view, cleared first), read back
// as tightly packed RGBA rows, top row first.
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/CCNode.h"
#include "engine/window/CCEGLView.h"
#include "engine/window/SDLDirectorBackend.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace drawn_frame {

struct Clear {
    float r = 0, g = 0, b = 0;
};

// `beforeScene`, when given, draws after the clear and before the tree.
inline std::vector<uint8_t> draw(engine::CCEGLView* view, engine::CCNode* root, int width, int height,
                                 Clear clear = {}, const std::function<void()>& beforeScene = {})
{
    engine::SDLDirectorBackend backend(view);
    backend.pollEvents();
    backend.beginFrame();
    engine::Renderer::current()->clear(clear.r, clear.g, clear.b, 1);
    if (beforeScene) beforeScene();
    root->visit();
    engine::Renderer::current()->flush();
    std::vector<uint8_t> pixels = view->renderer()->readPixels(0, 0, width, height);
    backend.endFrame();
    return pixels;
}

} // namespace drawn_frame
