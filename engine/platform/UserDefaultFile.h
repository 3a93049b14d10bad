#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine {

// The file format of the user store and what is done with its files on
// disk: reading with salvage, writing, the backup's name, setting a damaged
// file aside (by a second name, else by renaming it) and removing the
// temporary files of a writer that died.
namespace UserDefaultFile {

using Values = std::map<std::string, std::string>;

// The most of a file that is read as a store: far beyond any game's
// progress. A game at the progress store's own limits (10,000 entries of each
// numbered kind, 10,000 worlds and lock keys with names of 100 characters,
// every number at its longest) writes about 9 MB; real games write a few
// kilobytes. A larger file is damaged, and only this much of it is read and
// salvaged, so that reading it and saving what was read stay within a bounded
// memory; the store never writes more.
constexpr size_t kMaxFileBytes = size_t(16) << 20;

enum class State {
    Missing,    // no file
    Whole,      // parsed completely
    Damaged,    // not a whole store, or larger than kMaxFileBytes: `values` holds the entries that could be read
    Unreadable, // a file that exists but cannot be read (no permission, an I/O error): what it holds is not known
    NotAFile,   // a FIFO, folder or device, or a link that leads nowhere: it holds no progress
};

// What tells one file on disk from another: a file replaced or written
// again gets another stamp. It is taken of the file a path leads to, through
// a symbolic link, as `read` opens it. The change time is in it because a
// program may put the size and modification time back after writing over a
// file, but never the change time.
struct Stamp {
    bool known = false; // false: no file, or it could not be looked at
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedNanoseconds = 0;
    long long changedNanoseconds = 0;
    bool operator==(const Stamp& other) const;
    bool operator!=(const Stamp& other) const { return !(*this == other); }
};

struct Content {
    State state = State::Missing;
    Values values;
    std::string reason; // why it is damaged or unreadable
    Stamp stamp;        // of the file read, when it was read
};

Content read(const std::string& path);
// Every complete entry of a damaged text; a later entry of a key wins.
Values salvage(const std::string& text);
std::string serialise(const Values& values);
// The bytes one entry takes in what `serialise` makes.
size_t entryBytes(const std::string& key, const std::string& value);
// The stamp of the file at `path` now, through a link (not known when there
// is none).
Stamp stampOf(const std::string& path);
// The stamp of the name itself: of a symbolic link, not of what it leads to,
// as `linkAside` and `renameAside` take it.
Stamp stampOfName(const std::string& path);
// Whether the file at `path` exists but cannot be read (State::Unreadable),
// found by reading as much of it as `read` does; `reason` then says why.
bool unreadable(const std::string& path, std::string& reason);

std::string backupPath(const std::string& path);
// Gives the file at `path` (a symbolic link itself, not what it leads to)
// the second name "<path>.damaged-<UTC time>" and leaves it in its place, so
// that the save about to replace it sets it aside, and one that fails changes
// nothing. A name of it of that form that is already there (left by a save
// killed before it replaced the file) serves again. The name, or empty with
// `error` set.
std::string linkAside(const std::string& path, std::string& error);
// Where no second name can be made (hard links not allowed for this user or
// on this file system): renames the file at `path` to such a name, leaving
// nothing at `path` until a new file is put there. The name, or empty with
// `error` set.
std::string renameAside(const std::string& path, std::string& error);
// A name "<path>.damaged-…" or "<backup>.damaged-…" that the file at `file`
// (beside `path`; a symbolic link itself) has already: it is kept aside under
// that name. Empty when none.
std::string keptAside(const std::string& path, const std::string& file);
// Renames a file set aside back to `path`, unless a file is there again.
bool putBack(const std::string& aside, const std::string& path);
// Removes "<path>.tmp-*" and "<backup>.tmp-*"; the number removed.
int removeStaleTemporaries(const std::string& path);

} // namespace UserDefaultFile
} // namespace engine
