#pragma once

#include <map>
#include <string>

namespace engine {

// The player's key-value store. Values live in memory and reach the disk on
// `flush`, which replaces the file atomically: a crash mid-write leaves the
// previous file whole. The file is
// $XDG_DATA_HOME (else ~/.local/share)/QZPlayer/<game folder>/UserDefault.xml,
// the game folder being the resource folder's base name. Keys and values are
// stored as XML attribute text, so any bytes round-trip.
class CCUserDefault {
public:
    static CCUserDefault* sharedUserDefault();
    // Drops the shared store without writing (tests).
    static void purgeSharedUserDefault();
    // The file to use instead of the default one; takes effect for the next
    // store made (call before first use, or purge after).
    static void setFilePath(const std::string& path);
    // The file in use (or that would be used).
    static std::string getXMLFilePath();

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);

    // Writes every value; false when the file could not be written.
    bool flush();

private:
    explicit CCUserDefault(const std::string& path);
    void load();

    std::string m_path;
    std::map<std::string, std::string> m_values;
};

} // namespace engine
