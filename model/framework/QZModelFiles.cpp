/*
 * Opens a project file for reading. Names not starting with '/' go through the engine's file
 * utilities; absolute names must pass stat as a regular file before being opened.
 */
#include "model/framework/QZModelFiles.h"

#include "engine/platform/CCFileUtils.h"

#include <sys/stat.h>

namespace QZModelFiles {

engine::RegularFile::Descriptor open(const std::string& name, bool& exists, std::string* error)
{
    if (name.empty() || name.front() != '/')
        return engine::CCFileUtils::sharedFileUtils()->openFile(name, &exists, error);
    struct stat info {};
    exists = ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (!exists) return engine::RegularFile::Descriptor();
    return engine::RegularFile::Descriptor(engine::RegularFile::open(name, error));
}

} // namespace QZModelFiles
