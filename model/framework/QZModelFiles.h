#pragma once

#include <string>

// Where the loader finds project files: relative names are taken below the
// resource root (the working directory until set), absolute names as given.
namespace QZModelFiles {

void setResourceRoot(const std::string& folder);
const std::string& resourceRoot();
std::string fullPath(const std::string& name);
// A regular file at the name.
bool exists(const std::string& name);

} // namespace QZModelFiles
