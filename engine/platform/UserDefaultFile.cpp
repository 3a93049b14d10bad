#include "engine/platform/UserDefaultFile.h"

#include "engine/base/RegularFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace UserDefaultFile {

namespace {

const char* const kRootElement = "userDefaultRoot";
const char* const kEntryElement = "entry";
const char* const kEntryStart = "<entry";

// What is at `path` when it could not be opened or read as a file.
State failedState(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return State::Missing;
    if (::stat(path.c_str(), &info) != 0) {
        // A link that leads nowhere holds nothing; one whose file cannot be
        // looked at (a folder on its way that may not be searched, an I/O
        // error) may lead to progress.
        return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? State::NotAFile : State::Unreadable;
    }
    return S_ISREG(info.st_mode) ? State::Unreadable : State::NotAFile;
}

void splitPath(const std::string& path, std::string& folder, std::string& name)
{
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// One "<entry .../>" parsed on its own; false when it is not a complete entry with a key.
bool readEntry(std::string_view text, std::string& key, std::string& value)
{
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) return false;
    const pugi::xml_node entry = document.child(kEntryElement);
    const pugi::xml_attribute keyAttribute = entry.attribute("key");
    if (!keyAttribute) return false;
    key = keyAttribute.value();
    value = entry.attribute("value").value();
    return true;
}

long long nanoseconds(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1000000000LL + static_cast<long long>(time.tv_nsec);
}

Stamp stampOfInfo(const struct stat& info)
{
    Stamp stamp;
    stamp.known = true;
    stamp.device = static_cast<unsigned long long>(info.st_dev);
    stamp.inode = static_cast<unsigned long long>(info.st_ino);
    stamp.size = static_cast<long long>(info.st_size);
    stamp.modifiedNanoseconds = nanoseconds(info.st_mtim);
    stamp.changedNanoseconds = nanoseconds(info.st_ctim);
    return stamp;
}

// Keeps what pugixml prints in one text, without a stream's copy of it.
class TextWriter : public pugi::xml_writer {
public:
    explicit TextWriter(std::string& text) : m_text(text) {}
    void write(const void* data, size_t size) override { m_text.append(static_cast<const char*>(data), size); }

private:
    std::string& m_text;
};

// Counts what pugixml prints.
class ByteCounter : public pugi::xml_writer {
public:
    void write(const void*, size_t size) override { bytes += size; }
    size_t bytes = 0;
};

// The file's first kMaxFileBytes; `cut` when more follow. False (with
// `error`) when it cannot be opened as a regular file or read.
bool readHead(const std::string& path, std::string& text, bool& cut, Stamp& stamp, std::string& error)
{
    const RegularFile::Descriptor file(RegularFile::open(path, &error));
    if (file.get() < 0) return false;
    struct stat info {};
    if (::fstat(file.get(), &info) == 0) stamp = stampOfInfo(info);
    cut = stamp.known && static_cast<unsigned long long>(info.st_size) > kMaxFileBytes;
    if (!cut) return RegularFile::read(file.get(), text, &error, kMaxFileBytes);
    bool more = false;
    return RegularFile::readHead(file.get(), text, kMaxFileBytes, more, &error);
}

} // namespace

Content read(const std::string& path)
{
    Content content;
    std::string text;
    std::string error;
    bool cut = false;
    if (!readHead(path, text, cut, content.stamp, error)) {
        content.state = failedState(path);
        content.reason = error;
        return content;
    }
    if (cut) {
        content.state = State::Damaged;
        content.reason = "larger than " + std::to_string(kMaxFileBytes) + " bytes, far beyond any game's progress";
        content.values = salvage(text);
        return content;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    const pugi::xml_node root = document.child(kRootElement);
    if (!result || !root) {
        content.state = State::Damaged;
        content.reason = !result ? std::string(result.description()) + " at byte " + std::to_string(result.offset)
                                 : std::string("no ") + kRootElement + " element";
        content.values = salvage(text);
        return content;
    }
    content.state = State::Whole;
    for (const pugi::xml_node entry : root.children(kEntryElement)) {
        const pugi::xml_attribute key = entry.attribute("key");
        if (!key) continue;
        content.values[key.value()] = entry.attribute("value").value();
    }
    return content;
}

Values salvage(const std::string& text)
{
    // Each entry is one element with its text in attributes, where "<" is
    // always escaped: a whole entry runs from "<entry" to the last "/>"
    // before the next "<" (only blanks lie between entries). The end is
    // looked for within the entry's own stretch alone, so each byte is seen
    // a bounded number of times however many entries are broken.
    Values values;
    const std::string_view all(text);
    size_t start = all.find(kEntryStart);
    while (start != std::string_view::npos) {
        const size_t next = all.find('<', start + 1);
        const std::string_view stretch = all.substr(start, next == std::string_view::npos ? next : next - start);
        const size_t close = stretch.rfind("/>");
        std::string key;
        std::string value;
        if (close != std::string_view::npos && readEntry(stretch.substr(0, close + 2), key, value))
            values[key] = std::move(value);
        start = next == std::string_view::npos ? next : all.find(kEntryStart, next);
    }
    return values;
}

std::string serialise(const Values& values)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child(kRootElement);
    size_t unescaped = 128;
    for (const auto& item : values) {
        pugi::xml_node entry = root.append_child(kEntryElement);
        entry.append_attribute("key") = item.first.c_str();
        entry.append_attribute("value") = item.second.c_str();
        unescaped += item.first.size() + item.second.size() + 32;
    }
    std::string text;
    text.reserve(unescaped); // a text of megabytes is not copied as it grows
    TextWriter writer(text);
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return text;
}

size_t entryBytes(const std::string& key, const std::string& value)
{
    // Printed as `serialise` prints the root's children: indented one level.
    pugi::xml_document document;
    pugi::xml_node entry = document.append_child(kEntryElement);
    entry.append_attribute("key") = key.c_str();
    entry.append_attribute("value") = value.c_str();
    ByteCounter counter;
    entry.print(counter, "  ", pugi::format_default, pugi::encoding_utf8, 1);
    return counter.bytes;
}

bool Stamp::operator==(const Stamp& other) const
{
    return known == other.known && device == other.device && inode == other.inode && size == other.size &&
           modifiedNanoseconds == other.modifiedNanoseconds && changedNanoseconds == other.changedNanoseconds;
}

Stamp stampOf(const std::string& path)
{
    // Followed like the open that reads the file: the stamp of a link itself
    // would never match the one taken when the file it leads to was read.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Stamp();
    return stampOfInfo(info);
}

Stamp stampOfName(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return Stamp();
    return stampOfInfo(info);
}

bool unreadable(const std::string& path, std::string& reason)
{
    // Read through as `read` reads it, keeping nothing: an I/O error shows
    // only in the read that meets it.
    std::string error;
    const RegularFile::Descriptor file(RegularFile::open(path, &error));
    if (file.get() >= 0) {
        std::vector<char> buffer(size_t(1) << 16);
        size_t left = kMaxFileBytes + 1;
        while (left > 0) {
            const ssize_t n = ::read(file.get(), buffer.data(), std::min(buffer.size(), left));
            if (n == 0) return false;
            if (n < 0) {
                if (errno == EINTR) continue;
                error = std::strerror(errno);
                break;
            }
            left -= static_cast<size_t>(n);
        }
        if (left == 0) return false;
    }
    if (failedState(path) != State::Unreadable) return false;
    reason = error;
    return true;
}

std::string backupPath(const std::string& path) { return path + ".bak"; }

namespace {

const char* const kAsideInfix = ".damaged-";

// A name beside `path` starting with one of `prefixes` that the file at
// `path` (a link itself) has already; empty when none.
std::string otherNameOf(const std::string& path, const std::vector<std::string>& prefixes)
{
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0 || file.st_nlink < 2) return std::string();
    std::string folder;
    std::string name;
    splitPath(path, folder, name);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::string();
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::none_of(prefixes.begin(), prefixes.end(),
                         [entry](const std::string& prefix) { return startsWith(entry->d_name, prefix); }))
            continue;
        const std::string candidate = folder + "/" + entry->d_name;
        struct stat other {};
        if (::lstat(candidate.c_str(), &other) == 0 && other.st_dev == file.st_dev && other.st_ino == file.st_ino) {
            found = candidate;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// A name "<path>.damaged-…" the file at `path` has already; empty when none.
std::string existingAside(const std::string& path)
{
    std::string folder;
    std::string name;
    splitPath(path, folder, name);
    return otherNameOf(path, {name + kAsideInfix});
}

} // namespace

std::string keptAside(const std::string& path, const std::string& file)
{
    std::string folder;
    std::string name;
    splitPath(path, folder, name);
    std::string backupFolder;
    std::string backupName;
    splitPath(backupPath(path), backupFolder, backupName);
    return otherNameOf(file, {name + kAsideInfix, backupName + kAsideInfix});
}

namespace {

// Gives `to` the file at `from` without replacing anything at `to` (errno
// EEXIST then). Where the file system cannot refuse to replace, a look just
// before the rename stands in for it.
bool renameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// The first name "<path>.damaged-<UTC time>[-n]" that `give` (a second name
// or a new one for the file at `path`, failing with EEXIST when taken)
// succeeds with; never one already there. Empty with `error` set.
template <typename Give>
std::string giveAsideName(const std::string& path, std::string& error, Give give)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + kAsideInfix + stamp;
    std::string aside = base;
    for (int n = 2; !give(aside); ++n) {
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return std::string();
        }
        aside = base + "-" + std::to_string(n);
    }
    return aside;
}

} // namespace

std::string linkAside(const std::string& path, std::string& error)
{
    const std::string existing = existingAside(path);
    if (!existing.empty()) return existing;
    // A link itself is linked, not what it leads to.
    return giveAsideName(path, error, [&](const std::string& aside) {
        return ::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), 0) == 0;
    });
}

std::string renameAside(const std::string& path, std::string& error)
{
    return giveAsideName(path, error,
                         [&](const std::string& aside) { return renameWithoutReplacing(path, aside); });
}

bool putBack(const std::string& aside, const std::string& path) { return renameWithoutReplacing(aside, path); }

int removeStaleTemporaries(const std::string& path)
{
    std::string folder;
    std::string name;
    splitPath(path, folder, name);
    const std::string ownPrefix = name + ".tmp-";
    const std::string backupPrefix = name + ".bak.tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string found = entry->d_name;
        if (!startsWith(found, ownPrefix) && !startsWith(found, backupPrefix)) continue;
        if (::unlink((folder + "/" + found).c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace UserDefaultFile
} // namespace engine
