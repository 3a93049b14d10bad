#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine {

// The file format of the user store and what is done with its files on
// disk: reading with salvage, writing, the backup's name, moving a damaged
// file aside and removing the temporary files of a writer that died.
namespace UserDefaultFile {

using Values = std::map<std::string, std::string>;

// The most of a file that is read as a store: far beyond any game's
// progress. A game at the progress store's own limits (10,000 entries of each
// numbered kind, 10,000 worlds and lock keys with names of 100 characters,
// every number at its longest) writes about 9 MB; real games write a few
// kilobytes. A larger file is damaged, and only this much of it is read and
// salvaged, so that reading it and saving what was read stay within a bounded
// memory.
constexpr size_t kMaxFileBytes = size_t(16) << 20;

enum class State {
    Missing,    // no file
    Whole,      // parsed completely
    Damaged,    // not a whole store, or larger than kMaxFileBytes: `values` holds the entries that could be read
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
