#pragma once

#include <string>

namespace engine {

// The path to open for a resource name below the resource folder; empty when
// the name is refused (absolute, or climbing out of the folder).
std::string resolveResourcePath(const std::string& name);

} // namespace engine
