#include "model/framework/QZModelFiles.h"

#include "engine/platform/CCFileUtils.h"

#include <filesystem>
#include <system_error>

namespace QZModelFiles {

std::string fullPath(const std::string& name)
{
    if (!name.empty() && name.front() == '/') return name;
    return engine::CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

bool exists(const std::string& name)
{
    const std::string path = fullPath(name);
    if (path.empty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace QZModelFiles
