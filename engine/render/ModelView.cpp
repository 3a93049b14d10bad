#include "engine/render/ModelView.h"

namespace engine {

std::array<float, 16> currentModelView()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

} // namespace engine
