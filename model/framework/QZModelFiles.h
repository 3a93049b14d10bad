#pragma once

#include "engine/base/RegularFile.h"

#include <string>

// Where the loader finds project files: relative names below the engine's
// resource folder (CCFileUtils), absolute names as the caller gives them.
namespace QZModelFiles {

// The regular file at the name, open for reading, or none: then `exists`
// tells a regular file that could not be opened (`error` says why) from no
// file at all (a missing name, one the resource folder refuses, or no
// regular file).
engine::RegularFile::Descriptor open(const std::string& name, bool& exists, std::string* error);

} // namespace QZModelFiles
