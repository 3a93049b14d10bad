#include "desktop/StartupCheck.h"

#include "engine/platform/CCFileUtils.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelLoadCursor.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <unistd.h>

namespace StartupCheck {

namespace {

namespace fs = std::filesystem;

Result failure(std::vector<std::string> lines)
{
    Result result;
    result.lines = std::move(lines);
    return result;
}

constexpr const char* kInsideAdvice =
    "The game's files must be inside its folder: a link there may only lead to a place inside it.";

// " (through link -> target)", or nothing when no link is known.
std::string throughLink(const std::string& link)
{
    return link.empty() ? std::string() : " (through " + link + ")";
}

bool hasGeneralSettings(const QZModelController& store)
{
    return store.firstModelOfClass("QZModelGeneralSettings") != nullptr;
}

// Why a folder cannot be listed, or empty when it can.
std::string unreadableFolder(const fs::path& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) return std::strerror(errno);
    closedir(dir);
    return {};
}

} // namespace

Result loadGeneralSettings(QZModelController& store)
{
    std::error_code error;
    fs::path here = fs::current_path(error);
    if (error) here = ".";
    const fs::path data = here / "data";
    const engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();

    // A link that leads out of the game folder is refused whatever lies where it leads.
    std::string through;
    if (files->leadsOutside("data", &through))
        return failure({"ERROR! The game's data folder \"" + data.string() + "\" leads outside the game folder" +
                            throughLink(through) + ": refused",
                        kInsideAdvice});

    const fs::file_status status = fs::status(data, error);
    if (status.type() == fs::file_type::not_found)
        return failure({"ERROR! No general settings: there is no data/ folder in \"" + here.string() + "\"",
                        "Start the player in the game's folder (the one that holds data/), or give that "
                        "folder as its argument."});
    if (error) return failure({"ERROR! Cannot read the game's data folder \"" + data.string() + "\": " + error.message()});
    if (!fs::is_directory(status))
        return failure({"ERROR! The game's \"" + data.string() + "\" is not a folder"});
    const std::string unreadable = unreadableFolder(data);
    if (!unreadable.empty())
        return failure({"ERROR! Cannot read the game's data folder \"" + data.string() + "\": " + unreadable,
                        "The player needs permission to read that folder and its files."});

    // The loader's own names for the general settings: split first, then combined.
    QZModelLoadCursor cursor;
    const std::string names[] = {cursor.fileName(false), cursor.fileName(true)};
    std::string damaged;
    for (const std::string& name : names) {
        const int result = store.loadData("data/" + name, QZModelLoadCursor::kPassAttributes);
        if (result == 0) {
            if (hasGeneralSettings(store)) return Result{true, {}};
            return failure({"ERROR! No general settings: \"" + (data / name).string() + "\" holds none",
                            "The file is damaged; export the game again."});
        }
        if (result == 2 && damaged.empty()) damaged = name;
    }
    if (!damaged.empty()) {
        const fs::path path = data / damaged;
        if (access(path.c_str(), R_OK) != 0)
            return failure({"ERROR! Cannot read the general settings \"" + path.string() + "\": " +
                                std::strerror(errno),
                            "The player needs permission to read the game's files."});
        return failure({"ERROR! The general settings file \"" + path.string() + "\" is damaged",
                        "It is not a readable property list; export the game again."});
    }
    for (const std::string& name : names)
        if (files->leadsOutside("data/" + name, &through))
            return failure({"ERROR! The general settings file \"" + (data / name).string() +
                                "\" leads outside the game folder" + throughLink(through) + ": refused",
                            kInsideAdvice});
    return failure({"ERROR! No general settings in \"" + data.string() + "\": neither " + names[0] + " nor " +
                        names[1] + " is there",
                    "Start the player in the game's folder (the one that holds data/), or give that folder as "
                    "its argument."});
}

} // namespace StartupCheck
