#include "engine/platform/CCUserDefault.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "engine/platform/CCFileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <sstream>

namespace engine {

namespace {
std::unique_ptr<CCUserDefault> g_userDefault;
std::string g_filePath;

const char* const kRootElement = "userDefaultRoot";
const char* const kEntryElement = "entry";

std::string defaultFilePath()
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
    return base + "/QZPlayer/" + game + "/UserDefault.xml";
}
} // namespace

CCUserDefault* CCUserDefault::sharedUserDefault()
{
    if (!g_userDefault) g_userDefault.reset(new CCUserDefault(getXMLFilePath()));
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

std::string CCUserDefault::getXMLFilePath()
{
    if (g_userDefault) return g_userDefault->m_path;
    return g_filePath.empty() ? defaultFilePath() : g_filePath;
}

CCUserDefault::CCUserDefault(const std::string& path) : m_path(path)
{
    load();
}

void CCUserDefault::load()
{
    std::string content;
    if (!AtomicFile::read(m_path, content)) return; // no store yet
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(content.data(), content.size(), pugi::parse_default, pugi::encoding_utf8);
    const pugi::xml_node root = document.child(kRootElement);
    if (!result || !root) {
        debugLog("CCUserDefault: cannot read %s, starting empty", m_path.c_str());
        return;
    }
    for (const pugi::xml_node entry : root.children(kEntryElement)) {
        const pugi::xml_attribute key = entry.attribute("key");
        if (!key) continue;
        m_values[key.value()] = entry.attribute("value").value();
    }
}

bool CCUserDefault::flush()
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child(kRootElement);
    for (const auto& item : m_values) {
        pugi::xml_node entry = root.append_child(kEntryElement);
        entry.append_attribute("key") = item.first.c_str();
        entry.append_attribute("value") = item.second.c_str();
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    if (!AtomicFile::write(m_path, out.str())) {
        debugLog("CCUserDefault: cannot write %s", m_path.c_str());
        return false;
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
}

void CCUserDefault::setIntegerForKey(const std::string& key, int value)
{
    m_values[key] = formatC("%d", value);
}

void CCUserDefault::setBoolForKey(const std::string& key, bool value)
{
    m_values[key] = value ? "true" : "false";
}

} // namespace engine
