#include "engine/render/ModelView.h"

#include <algorithm>

#include "engine/render/MatrixStack.h"

namespace engine {

std::array<float, 16> currentModelView()
{
    std::array<float, 16> out;
    const Mat4& top = MatrixStack::top();
    std::copy(top.m, top.m + 16, out.begin());
    return out;
}

} // namespace engine
