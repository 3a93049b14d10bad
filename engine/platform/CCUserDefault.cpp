#include "engine/platform/CCUserDefault.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/UserDefaultFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine {

namespace {
std::unique_ptr<CCUserDefault> g_userDefault;
std::string g_filePath;
std::string g_gameIdentity;

constexpr size_t kMaxIdentityBytes = 100;

// The folder of every game's progress: .../QZPlayer/<game folder>.
std::string gameFolder()
{
    std::string base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] ? home : ".") + "/.local/share";
    }
    const std::filesystem::path root =
        std::filesystem::path(CCFileUtils::sharedFileUtils()->getResourceRoot()).lexically_normal();
    std::string game = root.filename().string();
    if (game.empty()) game = root.parent_path().filename().string();
    if (game.empty() || game == "." || game == "..") game = "default";
    return base + "/QZPlayer/" + game;
}

// The identity as one safe folder name: no separators, control characters
// or leading dot, and a bounded length.
std::string identityFolder(const std::string& identity)
{
    std::string folder;
    for (const char c : identity) {
        const auto byte = static_cast<unsigned char>(c);
        folder += (c == '/' || byte < 0x20 || byte == 0x7F) ? '_' : c;
        if (folder.size() >= kMaxIdentityBytes) break;
    }
    if (!folder.empty() && folder.front() == '.') folder.front() = '_';
    return folder;
}

std::string olderFilePath() { return gameFolder() + "/UserDefault.xml"; }

std::string defaultFilePath()
{
    const std::string identity = identityFolder(g_gameIdentity);
    if (identity.empty()) return olderFilePath();
    return gameFolder() + "/" + identity + "/UserDefault.xml";
}

} // namespace

CCUserDefault* CCUserDefault::sharedUserDefault()
{
    if (!g_userDefault) {
        const std::string path = getXMLFilePath();
        const std::string older = g_filePath.empty() ? olderFilePath() : std::string();
        g_userDefault.reset(new CCUserDefault(path, older == path ? std::string() : older));
    }
    return g_userDefault.get();
}

void CCUserDefault::purgeSharedUserDefault()
{
    g_userDefault.reset();
}

void CCUserDefault::setFilePath(const std::string& path)
{
    g_filePath = path;
}

void CCUserDefault::setGameIdentity(const std::string& identity)
{
    g_gameIdentity = identity;
}

std::string CCUserDefault::getXMLFilePath()
{
    if (g_userDefault) return g_userDefault->m_path;
    return g_filePath.empty() ? defaultFilePath() : g_filePath;
}

CCUserDefault::CCUserDefault(const std::string& path, const std::string& olderPath) : m_path(path)
{
    load(olderPath);
}

void CCUserDefault::load(const std::string& olderPath)
{
    std::string unread;
    if (loadFrom(m_path, unread) || olderPath.empty()) return;
    // Progress saved before games were told apart by their identity.
    unread.clear();
    if (loadFrom(olderPath, unread)) {
        debugLog("CCUserDefault: read %s; progress is saved to %s from now on", olderPath.c_str(), m_path.c_str());
        // Nothing at m_path to keep as a backup or set aside; the older place
        // is left as it is, for any game that has not saved in its own yet.
        m_wholeFile = UserDefaultFile::Stamp();
        m_damagedFile = UserDefaultFile::Stamp();
        m_unreadableFile = UserDefaultFile::Stamp();
    }
    if (!unread.empty()) {
        // Nothing there is set aside, and the first save here would hide it
        // from every start that follows.
        m_unreadOlder = unread;
        debugLog("CCUserDefault: no save goes through while the progress saved before in %s cannot be read",
                 unread.c_str());
    }
}

bool CCUserDefault::loadFrom(const std::string& path, std::string& unread)
{
    using UserDefaultFile::State;
    if (const int removed = UserDefaultFile::removeStaleTemporaries(path))
        debugLog("CCUserDefault: removed %d temporary file(s) of an unfinished save beside %s", removed, path.c_str());

    UserDefaultFile::Content content = UserDefaultFile::read(path);
    if (content.state == State::Whole) {
        m_values = std::move(content.values);
        m_wholeFile = content.stamp;
        return true;
    }
    if (content.state == State::Damaged) {
        // It stays in its place until a save replaces it: a run that ends
        // before any save goes through leaves the next start the same
        // entries to salvage.
        m_damagedFile = content.stamp;
        debugLog("CCUserDefault: cannot read %s (%s); it stays in its place until a save replaces it", path.c_str(),
                 content.reason.c_str());
    } else if (content.state == State::Unreadable) {
        // What it holds is in no other file: it is never replaced before it
        // is kept.
        m_unreadableFile = UserDefaultFile::stampOfName(path);
        m_unreadableReason = content.reason;
        unread = path + " (" + content.reason + ")";
        debugLog("CCUserDefault: cannot read %s: %s", path.c_str(), content.reason.c_str());
    } else if (content.state == State::NotAFile) {
        debugLog("CCUserDefault: cannot read %s: %s", path.c_str(), content.reason.c_str());
    }

    const std::string backup = UserDefaultFile::backupPath(path);
    UserDefaultFile::Content saved = UserDefaultFile::read(backup);
    const bool hasBackup = saved.state == State::Whole;
    if (hasBackup) {
        debugLog("CCUserDefault: starting from the backup %s (%zu entries)", backup.c_str(), saved.values.size());
        m_values = std::move(saved.values);
    } else if (saved.state == State::Damaged) {
        // It may hold progress no other file does (what follows the main
        // file's cut), and the second save replaces it: its entries are kept
        // as salvaged, under the main file's, which are newer.
        debugLog("CCUserDefault: cannot read the backup %s either (%s); %zu of its entries were read", backup.c_str(),
                 saved.reason.c_str(), saved.values.size());
        laySalvageOver(saved.values);
    } else if (saved.state == State::Unreadable) {
        // Set aside before a save replaces it.
        unread += (unread.empty() ? "" : " and ") + backup + " (" + saved.reason + ")";
        debugLog("CCUserDefault: cannot read the backup %s either: %s", backup.c_str(), saved.reason.c_str());
    } else if (saved.state != State::Missing) {
        debugLog("CCUserDefault: cannot read the backup %s either", backup.c_str());
    }
    if (content.state == State::Damaged) {
        debugLog("CCUserDefault: %zu entries of the damaged file were read", content.values.size());
        laySalvageOver(content.values);
    }
    // A damaged backup is where the store starts only if it gave something:
    // one that gave nothing does not hide progress kept elsewhere.
    const bool backupGave = saved.state == State::Damaged && !saved.values.empty();
    if (content.state == State::Missing && !hasBackup && !backupGave) return false;
    if (m_values.empty()) debugLog("CCUserDefault: starting empty");
    return true;
}

void CCUserDefault::laySalvageOver(UserDefaultFile::Values& salvaged)
{
    // Entries of the damaged file are newer than the backup's; they are kept
    // as salvaged, so that they give way first when the store outgrows a file.
    for (auto& [key, value] : salvaged) {
        const auto found = m_values.find(key);
        if (found == m_values.end()) {
            m_salvaged[key] = std::nullopt;
            m_values.emplace(key, std::move(value));
        } else if (found->second != value) {
            m_salvaged[key] = std::move(found->second);
            found->second = std::move(value);
        }
    }
}

namespace {

// Entries that may give way, by the bytes each frees.
using Candidates = std::vector<std::pair<size_t, const std::string*>>;

// The keys that give way, the largest first, until `excess` bytes are freed
// (fewer when all of them do not free as much); `excess` keeps what is left.
std::vector<std::string> givingWay(Candidates candidates, size_t& excess)
{
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> keys;
    for (const auto& [freed, key] : candidates) {
        if (excess == 0) break;
        keys.push_back(*key);
        excess -= std::min(excess, freed);
    }
    return keys;
}

} // namespace

bool CCUserDefault::fitWithinBound(std::string& text, std::optional<Fitted>& fitted)
{
    constexpr size_t kBound = UserDefaultFile::kMaxFileBytes;
    if (text.size() <= kBound) return true;
    const size_t wanted = text.size();
    size_t excess = wanted - kBound;
    Fitted kept {m_values, {}};

    // Salvaged entries first: what a damaged file held beyond a game's progress.
    Candidates candidates;
    for (const auto& [key, replaced] : m_salvaged) {
        const size_t bytes = UserDefaultFile::entryBytes(key, m_values.at(key));
        const size_t before = replaced ? UserDefaultFile::entryBytes(key, *replaced) : 0;
        if (bytes > before) candidates.emplace_back(bytes - before, &key);
    }
    const std::vector<std::string> salvaged = givingWay(std::move(candidates), excess);
    for (const std::string& key : salvaged) {
        const std::optional<std::string>& replaced = m_salvaged.at(key);
        if (replaced)
            kept.values[key] = *replaced;
        else
            kept.values.erase(key);
    }
    kept.leftOut = salvaged;

    // Then entries read whole that this run did not write: no game's progress
    // comes near the bound, so the largest of them are no game's. They go only
    // when that is enough; what this run wrote never goes.
    std::vector<std::string> stored;
    if (excess > 0) {
        candidates.clear();
        for (const auto& [key, value] : kept.values)
            if (!m_written.count(key)) candidates.emplace_back(UserDefaultFile::entryBytes(key, value), &key);
        stored = givingWay(std::move(candidates), excess);
        if (excess > 0) {
            m_lastError = formatC("the progress written in this run takes %zu bytes, more than the %zu bytes a "
                                  "progress file may hold",
                                  kBound + excess, kBound);
            return false;
        }
        for (const std::string& key : stored) kept.values.erase(key);
        kept.leftOut.insert(kept.leftOut.end(), stored.begin(), stored.end());
    }
    std::string fitting = UserDefaultFile::serialise(kept.values);
    if (fitting.size() > kBound) {
        m_lastError = formatC("the progress takes %zu bytes, more than the %zu bytes a progress file may hold",
                              fitting.size(), kBound);
        return false;
    }
    debugLog("CCUserDefault: the progress takes %zu bytes, more than the %zu a file may hold; left out, the largest "
             "first: %zu entries salvaged from a damaged file, %zu entries read whole and not written in this run",
             wanted, kBound, salvaged.size(), stored.size());
    text = std::move(fitting);
    fitted = std::move(kept);
    return true;
}

namespace {

// Keeps the file at `path` as its backup. A hard link keeps the whole file as
// it is without copying it; where links are not possible, a copy does. A
// symbolic link is copied through: a hard link of it would be the link again,
// and the backup would follow whatever becomes of a file elsewhere that the
// store no longer writes.
// False when the backup is not the file now.
bool keepAsBackup(const std::string& path)
{
    const std::string backup = UserDefaultFile::backupPath(path);
    std::error_code unknown; // taken as no link: the hard link then fails or links the file
    if (!std::filesystem::is_symlink(path, unknown)) {
        const std::string linked = backup + ".tmp-link";
        ::unlink(linked.c_str());
        if (::link(path.c_str(), linked.c_str()) == 0) {
            if (::rename(linked.c_str(), backup.c_str()) == 0) return true;
            ::unlink(linked.c_str());
        } else if (errno == ENOENT) {
            return false; // the file went away since it was read: nothing to keep
        }
    }
    std::string content;
    std::string error;
    if (RegularFile::read(path, content, &error) && AtomicFile::write(backup, content, &error)) return true;
    debugLog("CCUserDefault: cannot keep the backup %s: %s", backup.c_str(), error.c_str());
    return false;
}

} // namespace

bool CCUserDefault::damagedFileInPlace() const
{
    if (!m_damagedFile.known) return false;
    // Only the damaged file this store read: one another program put in its
    // place is replaced as any file is.
    const UserDefaultFile::Stamp now = UserDefaultFile::stampOf(m_path);
    return now.known && now.device == m_damagedFile.device && now.inode == m_damagedFile.inode;
}

bool CCUserDefault::unreadableFileInPlace(std::string& reason) const
{
    if (m_unreadableFile.known) {
        const UserDefaultFile::Stamp now = UserDefaultFile::stampOfName(m_path);
        if (now.known && now.device == m_unreadableFile.device && now.inode == m_unreadableFile.inode) {
            reason = m_unreadableReason;
            return true;
        }
    }
    // One put in its place since then is looked at too.
    if (m_wholeFile.known && UserDefaultFile::stampOf(m_path) == m_wholeFile) return false;
    return !damagedFileInPlace() && UserDefaultFile::unreadable(m_path, reason);
}

bool CCUserDefault::keepBackup()
{
    // Only the file this store read whole or wrote: anything else at m_path
    // may not read back whole.
    const UserDefaultFile::Stamp now = UserDefaultFile::stampOf(m_path);
    if (!now.known) return true; // nothing to keep
    if (now != m_wholeFile) {
        debugLog("CCUserDefault: %s changed since this store read or wrote it; the backup stays as it was",
                 m_path.c_str());
        return true;
    }
    // A backup that cannot be read may hold what no other file does: it is
    // renamed aside before the file takes its name (the file itself is still
    // in its place meanwhile).
    const std::string backup = UserDefaultFile::backupPath(m_path);
    std::string unreadReason;
    std::string aside;
    if (UserDefaultFile::unreadable(backup, unreadReason)) {
        // One file under both names (a save that ended after linking its
        // backup) may be kept aside already, as the file was: the backup's
        // name alone goes then.
        const std::string kept = UserDefaultFile::keptAside(m_path, backup);
        if (!kept.empty()) {
            debugLog("CCUserDefault: the unreadable %s is kept as %s already", backup.c_str(), kept.c_str());
        } else {
            std::string asideError;
            aside = UserDefaultFile::renameAside(backup, asideError);
            if (aside.empty() && UserDefaultFile::stampOfName(backup).known) {
                m_lastError = formatC("the backup %s cannot be read (%s) nor set aside (%s)", backup.c_str(),
                                      unreadReason.c_str(), asideError.c_str());
                return false;
            }
        }
    }
    if (!keepAsBackup(m_path)) {
        // Back in its place, unless a file is there again.
        if (!aside.empty() && !UserDefaultFile::putBack(aside, backup))
            debugLog("CCUserDefault: the unreadable backup %s stays as %s", backup.c_str(), aside.c_str());
        return true;
    }
    if (!aside.empty()) debugLog("CCUserDefault: the unreadable %s is kept as %s", backup.c_str(), aside.c_str());
    // Linking the file to the backup's name changed its change time, not the
    // file: should the write that follows fail, the next flush keeps it still.
    UserDefaultFile::Stamp linked = UserDefaultFile::stampOf(m_path);
    const long long changed = linked.changedNanoseconds;
    linked.changedNanoseconds = m_wholeFile.changedNanoseconds;
    if (linked == m_wholeFile) m_wholeFile.changedNanoseconds = changed;
    return true;
}

bool CCUserDefault::flush()
{
    if (!m_unreadOlder.empty()) {
        m_lastError =
            "the progress saved before in " + m_unreadOlder + " cannot be read, and a save here would take its place";
        debugLog("CCUserDefault: cannot write %s: %s", m_path.c_str(), m_lastError.c_str());
        return false;
    }
    std::string text = UserDefaultFile::serialise(m_values);
    std::optional<Fitted> fitted;
    if (!fitWithinBound(text, fitted)) {
        debugLog("CCUserDefault: cannot write %s: %s", m_path.c_str(), m_lastError.c_str());
        return false;
    }
    std::string unreadReason;
    const bool unreadable = unreadableFileInPlace(unreadReason);
    if (m_wholeFile.known && !keepBackup()) {
        debugLog("CCUserDefault: cannot write %s: %s", m_path.c_str(), m_lastError.c_str());
        return false;
    }
    // A second name keeps the damaged or unreadable file once the new one
    // takes its place, with no moment when neither is there. Where no second
    // name can be made (a file of another user with hard links protected, a
    // file system without them), the file is renamed aside instead, once the
    // new file is on disk, just before it takes the path: only that instant
    // leaves no file there. A damaged file that cannot be set aside at all is
    // replaced (what could be read of it is in the store); an unreadable one
    // is not, and the save is refused.
    const bool damaged = !unreadable && damagedFileInPlace();
    const bool keep = damaged || unreadable;
    std::string linkError;
    const std::string linked = keep ? UserDefaultFile::linkAside(m_path, linkError) : std::string();
    std::string renamed;
    std::function<bool(std::string&)> renameAside;
    if (keep && linked.empty()) {
        renameAside = [&](std::string& refusal) {
            std::string renameError;
            renamed = UserDefaultFile::renameAside(m_path, renameError);
            if (!renamed.empty() || !UserDefaultFile::stampOfName(m_path).known) return true;
            if (unreadable) {
                refusal = formatC("%s cannot be read (%s) nor set aside (%s; %s)", m_path.c_str(),
                                  unreadReason.c_str(), linkError.c_str(), renameError.c_str());
                return false;
            }
            debugLog("CCUserDefault: the damaged %s could not be kept aside (%s; %s); the save replaces it",
                     m_path.c_str(), linkError.c_str(), renameError.c_str());
            return true;
        };
    }
    std::string error;
    if (!AtomicFile::write(m_path, text, &error, renameAside)) {
        if (!linked.empty()) ::unlink(linked.c_str()); // the file is still in its place
        // Back in its place for the next save or start, unless a file is there again.
        if (!renamed.empty() && !UserDefaultFile::putBack(renamed, m_path))
            debugLog("CCUserDefault: the %s %s stays as %s", unreadable ? "unreadable" : "damaged", m_path.c_str(),
                     renamed.c_str());
        m_lastError = error;
        debugLog("CCUserDefault: cannot write %s: %s", m_path.c_str(), error.c_str());
        return false;
    }
    const std::string aside = linked.empty() ? renamed : linked;
    if (!aside.empty())
        debugLog("CCUserDefault: the %s %s is kept as %s", unreadable ? "unreadable" : "damaged", m_path.c_str(),
                 aside.c_str());
    m_damagedFile = UserDefaultFile::Stamp();
    m_unreadableFile = UserDefaultFile::Stamp();
    m_lastError.clear();
    m_wholeFile = UserDefaultFile::stampOf(m_path);
    if (fitted) {
        // The store is what was written: the next flush starts from it.
        m_values = std::move(fitted->values);
        for (const std::string& key : fitted->leftOut) m_salvaged.erase(key);
    }
    return true;
}

std::string CCUserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? defaultValue : found->second;
}

int CCUserDefault::getIntegerForKey(const std::string& key, int defaultValue) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end()) return defaultValue;
    return saturatingInt(strtodC(found->second.c_str()));
}

bool CCUserDefault::getBoolForKey(const std::string& key, bool defaultValue) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end()) return defaultValue;
    return found->second == "true";
}

void CCUserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    m_values[key] = value;
    m_salvaged.erase(key);
    m_written.insert(key);
}

void CCUserDefault::setIntegerForKey(const std::string& key, int value)
{
    setStringForKey(key, formatC("%d", value));
}

void CCUserDefault::setBoolForKey(const std::string& key, bool value)
{
    setStringForKey(key, value ? "true" : "false");
}

} // namespace engine
