#pragma once

#include <functional>
#include <string>

namespace engine {

namespace AtomicFile {

// Writes the whole content to a temporary file beside `path`, flushes it to
// disk and renames it over `path`: readers and a crash mid-write see either
// the old file or the new one, never a mix. Creates missing parent folders.
// On failure the old file is untouched and `error` holds the system's reason.
// `beforeReplacing`, when given, runs once the new content is safely on disk,
// just before the rename puts it in place (not when writing it failed); when
// it returns false, with its reason, the old file is not replaced and that
// reason is the error.
bool write(const std::string& path, const std::string& content, std::string* error = nullptr,
           const std::function<bool(std::string& reason)>& beforeReplacing = nullptr);

// The whole file, or false when it cannot be read.
bool read(const std::string& path, std::string& content);

} // namespace AtomicFile
} // namespace engine
