#include "engine/render/ModelView.h"

#include <cstring>

#include "engine/render/MatrixStack.h"

namespace engine {

std::array<float, 16> currentModelView()
{
    std::array<float, 16> out;
    // A fixed-size copy the compiler does inline, column by column: the walk
    // has often just written this matrix the same way, and a library copy's
    // wider reads would wait for those writes to land.
    std::memcpy(out.data(), MatrixStack::top().m, sizeof(out));
    return out;
}

} // namespace engine
