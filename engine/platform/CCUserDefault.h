#pragma once

#include "engine/platform/UserDefaultFile.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The player's key-value store. Values live in memory and reach the disk on
// `flush`, which replaces the file atomically: a crash mid-write leaves the
// previous file whole. The file is
// $XDG_DATA_HOME (else ~/.local/share)/QZPlayer/<game folder>/<game>/UserDefault.xml,
// the game folder being the resource folder's base name and <game> the
// game's own identity (its name), so that two games in folders of the same
// name keep their progress apart. Without a file there, the older
// .../QZPlayer/<game folder>/UserDefault.xml is read. Keys and values are
// stored as XML attribute text, so any bytes but NUL round-trip: a key or
// value is written up to its first NUL byte. A file that is a symbolic link
// is read through it; the first flush replaces the link with a file of its
// own and leaves the file it led to as it was.
//
// Progress survives damage: each flush keeps the file it replaces as
// "UserDefault.xml.bak" when that file is the one this store read whole or
// wrote. From a file that cannot be parsed, or is far larger than any game's
// progress (UserDefaultFile::kMaxFileBytes), the store starts from the backup
// with every entry that could still be read from the damaged file (from its
// first kMaxFileBytes) laid over it. The damaged file stays in its place until
// the first flush that goes through, which sets it aside once
// ("UserDefault.xml.damaged-<UTC time>") as the new file takes its place (a
// second name; where hard links are not allowed, a rename just before the
// written file is put in place): a run that ends before any flush went
// through (killed, a full disk, a flush refused) leaves the next start the
// same entries to salvage. A damaged file in the older location is left
// there. A damaged backup is salvaged too, its entries under the damaged
// file's, as the saves that follow replace it with a file that reads whole.
// A missing file is also replaced by its backup. Temporary files left by a
// writer that died are removed at load.
//
// A file that exists but cannot be read (no permission, an I/O error) holds
// what no other file may: the store starts from its backup, as from a
// damaged file, and no save replaces it before it is kept. The first save
// that would replace it sets it aside once, the progress file as
// "UserDefault.xml.damaged-<UTC time>", the backup, just before a save
// rotates it, as "UserDefault.xml.bak.damaged-<UTC time>" (one file under
// both names is kept under one name aside); where it cannot be set aside,
// the save fails with the reason and leaves it as it is. One of the older
// location, which is never set aside, makes every flush fail while the store
// started from there.
//
// A flush never writes more than kMaxFileBytes, so that the next load reads
// it whole. Beyond that, entries give way, the largest first: those salvaged
// from a damaged file (one laid over a backup's entry goes back to the
// backup's value), then entries read whole that this run did not write;
// what this run wrote never does. When it alone is too large, the flush fails,
// and like any flush that fails it leaves the store as it was.
class CCUserDefault {
public:
    static CCUserDefault* sharedUserDefault();
    // Drops the shared store without writing (tests).
    static void purgeSharedUserDefault();
    // The file to use instead of the default one; takes effect for the next
    // store made (call before first use, or purge after).
    static void setFilePath(const std::string& path);
    // The game's identity for the default file's name; takes effect for the
    // next store made. Empty: the older location is the file.
    static void setGameIdentity(const std::string& identity);
    // The file in use (or that would be used).
    static std::string getXMLFilePath();

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);

    // Writes the values (those that give way above left out); false when the
    // file could not be written or what this run wrote alone is too large,
    // which leaves the previous file as it was and `lastError` saying why.
    bool flush();
    const std::string& lastError() const { return m_lastError; }

private:
    CCUserDefault(const std::string& path, const std::string& olderPath);
    void load(const std::string& olderPath);
    // False when there is no file at `path` nor a backup of it. `unread`
    // names the files there that exist but could not be read, with why.
    bool loadFrom(const std::string& path, std::string& unread);
    // Lays the entries salvaged from a damaged file over those in memory.
    void laySalvageOver(UserDefaultFile::Values& salvaged);
    // The store as a flush writes it when entries give way to the bound.
    struct Fitted {
        std::map<std::string, std::string> values;
        std::vector<std::string> leftOut; // keys no longer kept as salvaged
    };
    // Works out on a copy which entries give way until `text` (the serialised
    // store) is within the bound, and sets `fitted` when any do; false when
    // what this run wrote alone is not within it. The store itself changes
    // only once the file is written.
    bool fitWithinBound(std::string& text, std::optional<Fitted>& fitted);
    // Keeps the file at m_path as the backup when it is the one this store
    // read whole or wrote, setting aside a backup that cannot be read first;
    // false, with `m_lastError`, when that backup can be neither read nor set
    // aside (nothing is changed then).
    bool keepBackup();
    // Whether the damaged file this store salvaged at m_path is still there,
    // for a save to keep it aside before replacing it.
    bool damagedFileInPlace() const;
    // Whether the file at m_path is one that cannot be read: the one found so
    // at load (even if it could be read now: nothing of it is in the store),
    // or one put there since. A save keeps it aside or does not go through.
    bool unreadableFileInPlace(std::string& reason) const;

    std::string m_path;
    std::map<std::string, std::string> m_values;
    // Keys whose value was salvaged from a damaged file, each with the value
    // it replaced (none: the key was not there).
    std::map<std::string, std::optional<std::string>> m_salvaged;
    // Keys set since the store was made.
    std::set<std::string> m_written;
    std::string m_lastError;
    // The file at m_path as this store last read it whole or wrote it: only
    // that file is kept as the backup by the next flush.
    UserDefaultFile::Stamp m_wholeFile;
    // The damaged file this store salvaged at m_path, left in its place until
    // the first save that goes through sets it aside.
    UserDefaultFile::Stamp m_damagedFile;
    // The file at m_path (its name, a link itself) that could not be read at
    // load, and why: it stays in its place until a save sets it aside.
    UserDefaultFile::Stamp m_unreadableFile;
    std::string m_unreadableReason;
    // The files of the older location that the store started from but could
    // not read: no save goes through while they cannot be.
    std::string m_unreadOlder;
};

} // namespace engine
