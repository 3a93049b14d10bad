#include "model/framework/QZModelFiles.h"

#include <filesystem>
#include <system_error>

namespace QZModelFiles {

namespace {
std::string& root()
{
    static std::string folder;
    return folder;
}
} // namespace

void setResourceRoot(const std::string& folder) { root() = folder; }

const std::string& resourceRoot() { return root(); }

std::string fullPath(const std::string& name)
{
    if (name.empty() || name[0] == '/' || root().empty()) return name;
    return root() + "/" + name;
}

bool exists(const std::string& name)
{
    std::error_code error;
    return std::filesystem::is_regular_file(fullPath(name), error);
}

} // namespace QZModelFiles
