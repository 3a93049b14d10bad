#pragma once

#include <map>
#include <string>

namespace engine {

// The file format of the user store and what is done with its files on
// disk: reading with salvage, writing, the backup's name, moving a damaged
// file aside and removing the temporary files of a writer that died.
namespace UserDefaultFile {

using Values = std::map<std::string, std::string>;

enum class State {
    Missing,    // no file
    Whole,      // parsed completely
    Damaged,    // not a whole store: `values` holds the entries that could be read
    Unreadable, // exists but cannot be read (permissions, not a regular file)
};

struct Content {
    State state = State::Missing;
    Values values;
    std::string reason; // why it is damaged or unreadable
};

Content read(const std::string& path);
// Every complete entry of a damaged text; a later entry of a key wins.
Values salvage(const std::string& text);
std::string serialise(const Values& values);

std::string backupPath(const std::string& path);
// Renames the file to "<path>.damaged-<UTC time>"; the new name, or empty
// with `error` set.
std::string moveAside(const std::string& path, std::string& error);
// Removes "<path>.tmp-*" and "<backup>.tmp-*"; the number removed.
int removeStaleTemporaries(const std::string& path);

} // namespace UserDefaultFile
} // namespace engine
