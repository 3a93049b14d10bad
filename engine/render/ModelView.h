#pragma once

#include <array>

namespace engine {

// The model-view matrix the renderer transforms submitted vertices by: the top
// of the engine's matrix stack (column-major).
std::array<float, 16> currentModelView();

} // namespace engine
