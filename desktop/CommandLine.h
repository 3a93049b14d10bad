#pragma once

// The program's arguments: none, or the game folder (the folder that holds
// data/). With a folder the program changes into it before anything else, so
// the game runs exactly as if started there (its files and its progress).
// "--help" / "-h" print the usage line; anything else is refused with it.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CommandLine {

// Exit statuses of a refused start.
constexpr int kUsageError = 2;
constexpr int kNoSuchFolder = 1;

extern const char* const kUsage;

// What the arguments ask for: run the game (in `folder`, empty for the
// current one), or print the usage line and stop with `exitStatus`.
struct Request {
    std::string folder;
    bool usage = false;
    int exitStatus = 0;
};

Request parse(int argc, const char* const* argv);

// Acts on the arguments: prints the usage line (to `out` for --help, to `err`
// when refused) or changes into the game folder. The exit status to stop
// with, or nothing when the game should run. A folder that cannot be entered
// is told to `err` and in `refusal` (the same lines), for the error box that
// a folder the player cannot start from shows.
std::optional<int> apply(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                         std::vector<std::string>& refusal);

} // namespace CommandLine
