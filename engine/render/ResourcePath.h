#pragma once

#include <string>

namespace engine {

// The path to open for a resource name: absolute paths stay as they are,
// others are looked up in the resource folder.
std::string resolveResourcePath(const std::string& name);

} // namespace engine
