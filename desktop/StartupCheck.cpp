#include "desktop/StartupCheck.h"

#include "engine/platform/CCFileUtils.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelLoadCursor.h"

#include <filesystem>
#include <system_error>

namespace StartupCheck {

namespace {

namespace fs = std::filesystem;
using engine::ResourceFolder;

Result failure(std::vector<std::string> lines)
{
    Result result;
    result.lines = std::move(lines);
    return result;
}

constexpr const char* kInsideAdvice =
    "The game's files must be inside its folder: a link there may only lead to a place inside it.";
constexpr const char* kFolderAdvice =
    "Start the player in the game's folder (the one that holds data/), or give that folder as its argument.";
constexpr const char* kReadableAdvice =
    "The game's files must be regular files inside its folder that the player may read.";

// " (through link -> target)", or nothing when no link is known.
std::string throughLink(const std::string& link)
{
    return link.empty() ? std::string() : " (through " + link + ")";
}

bool hasGeneralSettings(const QZModelController& store)
{
    return store.firstModelOfClass("QZModelGeneralSettings") != nullptr;
}

// The reason why the general settings under this name are none, or empty
// when nothing stands there. Found as every read finds it.
std::string whyNotSettings(const ResourceFolder::Found& found)
{
    switch (found.kind) {
    case ResourceFolder::Kind::Missing: return {};
    case ResourceFolder::Kind::Folder:
    case ResourceFolder::Kind::NotRegular: return "not a regular file";
    default: return found.error;
    }
}

} // namespace

Result loadGeneralSettings(QZModelController& store)
{
    std::error_code error;
    fs::path here = fs::current_path(error);
    if (error) here = ".";
    const fs::path data = here / QZModelLoadCursor::kDataFolder;
    const engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();

    // data/ is judged as the reads judge it: walked from the game folder,
    // and usable when names in it can be looked up (listing it is not needed).
    const ResourceFolder::Found folder = files->examine(QZModelLoadCursor::kDataFolder);
    switch (folder.kind) {
    case ResourceFolder::Kind::Folder:
        if (folder.error.empty()) break;
        return failure({"ERROR! Cannot read the game's data folder \"" + data.string() + "\": " + folder.error,
                        "The player needs permission to search that folder and read its files."});
    case ResourceFolder::Kind::Refused:
        // A link that leads out of the game folder is refused whatever lies where it leads.
        return failure({"ERROR! The game's data folder \"" + data.string() + "\" leads outside the game folder" +
                            throughLink(folder.link) + ": refused",
                        kInsideAdvice});
    case ResourceFolder::Kind::Missing:
        return failure({"ERROR! No general settings: there is no data/ folder in \"" + here.string() + "\"",
                        kFolderAdvice});
    case ResourceFolder::Kind::Unreadable:
        return failure({"ERROR! Cannot read the game's data folder \"" + data.string() + "\": " + folder.error,
                        kReadableAdvice});
    default: return failure({"ERROR! The game's \"" + data.string() + "\" is not a folder"});
    }

    // The loader's own names for the general settings: split first, then combined.
    QZModelLoadCursor cursor;
    const std::string names[] = {cursor.fileName(false), cursor.fileName(true)};
    for (const std::string& name : names) {
        const int result = store.loadData(QZModelLoadCursor::dataPath(name), QZModelLoadCursor::kPassAttributes);
        if (result == 0) {
            if (hasGeneralSettings(store)) return Result{true, {}};
            return failure({"ERROR! No general settings: \"" + (data / name).string() + "\" holds none",
                            "The file is damaged; export the game again."});
        }
    }
    // Neither name gave settings: the first one that stands there says why.
    for (const std::string& name : names) {
        const fs::path path = data / name;
        const ResourceFolder::Found found = files->examine(QZModelLoadCursor::dataPath(name));
        if (found.kind == ResourceFolder::Kind::Refused)
            return failure({"ERROR! The general settings file \"" + path.string() +
                                "\" leads outside the game folder" + throughLink(found.link) + ": refused",
                            kInsideAdvice});
        if (found.kind == ResourceFolder::Kind::Regular)
            return failure({"ERROR! The general settings file \"" + path.string() + "\" is damaged",
                            "It is not a readable property list; export the game again."});
        const std::string why = whyNotSettings(found);
        if (!why.empty())
            return failure({"ERROR! Cannot read the general settings \"" + path.string() + "\": " + why,
                            kReadableAdvice});
    }
    return failure({"ERROR! No general settings in \"" + data.string() + "\": neither " + names[0] + " nor " +
                        names[1] + " is there",
                    kFolderAdvice});
}

} // namespace StartupCheck
