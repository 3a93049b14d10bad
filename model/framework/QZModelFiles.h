#pragma once

#include <string>

// Where the loader finds project files: relative names below the engine's
// resource folder (CCFileUtils), absolute names as the caller gives them.
namespace QZModelFiles {

// The path to open, or empty when the resource folder refuses the name.
std::string fullPath(const std::string& name);
// A regular file at the name.
bool exists(const std::string& name);

} // namespace QZModelFiles
