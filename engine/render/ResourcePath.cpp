#include "engine/render/ResourcePath.h"

namespace engine {

std::string resolveResourcePath(const std::string& name)
{
    return name;
}

} // namespace engine
