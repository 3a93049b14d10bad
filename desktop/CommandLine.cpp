/*
 * Turns the argument list into a Request and acts on it. parse only sorts the arguments into four
 * cases: none, help, refused, or one folder. apply prints the usage line or changes the working
 * directory, so it has to run before any game file is opened by a relative path.
 */
#include "desktop/CommandLine.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include <unistd.h>

namespace CommandLine {

const char* const kUsage = "usage: QZPlayer [GAME_FOLDER]   (plays the game whose data/ folder is in GAME_FOLDER, "
                           "by default the current folder)";

Request parse(int argc, const char* const* argv)
{
    Request request;
    if (argc <= 1) return request;
    // A null argv[1] reads as empty, which is then refused as a usage error.
    const std::string first = argv[1] ? argv[1] : "";
    // Help counts only when it stands alone: `QZPlayer -h extra` falls through to the refusal with
    // status 2.
    if (argc == 2 && (first == "--help" || first == "-h")) {
        request.usage = true;
        return request;
    }
    // One folder, never an option: a name starting with "-" is a mistyped option.
    if (argc > 2 || first.empty() || first[0] == '-') {
        request.usage = true;
        request.exitStatus = kUsageError;
        return request;
    }
    request.folder = first;
    return request;
}

std::optional<int> apply(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                         std::vector<std::string>& refusal)
{
    refusal.clear();
    const Request request = parse(argc, argv);
    if (request.usage) {
        (request.exitStatus == 0 ? out : err) << kUsage << '\n';
        return request.exitStatus;
    }
    if (request.folder.empty()) return std::nullopt;
    if (chdir(request.folder.c_str()) != 0) {
        // errno is saved at once because the path and message building below may overwrite it.
        const int error = errno;
        std::error_code ignored;
        // With the error_code overload a failed absolute() yields an empty path rather than
        // throwing.
        const std::filesystem::path absolute = std::filesystem::absolute(request.folder, ignored);
        refusal.push_back("ERROR! Cannot enter the game folder \"" + absolute.string() + "\": " + std::strerror(error));
        err << refusal.front() << '\n' << kUsage << '\n';
        return kNoSuchFolder;
    }
    return std::nullopt;
}

} // namespace CommandLine
