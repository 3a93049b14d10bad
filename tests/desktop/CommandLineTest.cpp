/*
 * Checks CommandLine's two entry points. parse is run over a table of argument lists and checked
 * for the usage flag, exit status and folder it returns. apply is checked for what it prints to
 * the out and error streams, the status it returns or nullopt to go on, the working folder it sets
 * and the refusal lines it fills.
 */
#include "desktop/CommandLine.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ArgumentsCase {
    const char* name;
    std::vector<const char*> arguments; // after the program name
    bool usage;
    int exitStatus;
    const char* folder;
};

// Lets gtest name a case by its name field in failure messages instead of printing its bytes.
void PrintTo(const ArgumentsCase& c, std::ostream* os)
{
    *os << c.name;
}

// Puts the program name first, so the count passed as argc includes it as a real command line
// does.
std::vector<const char*> argv(const std::vector<const char*>& arguments)
{
    std::vector<const char*> all{"QZPlayer"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}

class CommandLineParse : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(CommandLineParse, RunsHelpsOrRefuses)
{
    const ArgumentsCase& c = GetParam();
    const std::vector<const char*> all = argv(c.arguments);
    const CommandLine::Request request = CommandLine::parse(static_cast<int>(all.size()), all.data());
    EXPECT_EQ(request.usage, c.usage);
    EXPECT_EQ(request.exitStatus, c.exitStatus);
    EXPECT_EQ(request.folder, c.folder);
}

// A single folder argument runs with that folder; help alone gives usage with status 0; an unknown
// option, a second argument, help with more, or an empty name gives usage with status 2.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineParse,
    ::testing::Values(ArgumentsCase{"None", {}, false, 0, ""},
                      ArgumentsCase{"Folder", {"/games/sky"}, false, 0, "/games/sky"},
                      ArgumentsCase{"RelativeFolder", {"sky"}, false, 0, "sky"},
                      ArgumentsCase{"LongHelp", {"--help"}, true, 0, ""},
                      ArgumentsCase{"ShortHelp", {"-h"}, true, 0, ""},
                      ArgumentsCase{"UnknownOption", {"--fullscreen"}, true, 2, ""},
                      ArgumentsCase{"UnknownShortOption", {"-x"}, true, 2, ""},
                      ArgumentsCase{"TwoFolders", {"a", "b"}, true, 2, ""},
                      ArgumentsCase{"HelpAndMore", {"--help", "a"}, true, 2, ""},
                      ArgumentsCase{"EmptyName", {""}, true, 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

class CommandLineApply : public ::testing::Test {
protected:
    // apply may change the working folder, so each test puts it back afterwards.
    void SetUp() override { m_before = std::filesystem::current_path(); }
    void TearDown() override { std::filesystem::current_path(m_before); }

    std::optional<int> apply(const std::vector<const char*>& arguments)
    {
        const std::vector<const char*> all = argv(arguments);
        return CommandLine::apply(static_cast<int>(all.size()), all.data(), out, err, refusal);
    }

    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> refusal;

private:
    std::filesystem::path m_before;
};

TEST_F(CommandLineApply, HelpPrintsTheUsageLineAndStops)
{
    EXPECT_EQ(apply({"--help"}), 0);
    EXPECT_EQ(out.str(), std::string(CommandLine::kUsage) + "\n");
    EXPECT_TRUE(err.str().empty());
}

TEST_F(CommandLineApply, AnythingElseIsRefusedWithTheUsageLine)
{
    EXPECT_EQ(apply({"--windowed"}), 2);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(err.str(), std::string(CommandLine::kUsage) + "\n");
}

TEST_F(CommandLineApply, TheGameFolderBecomesTheWorkingFolder)
{
    testing_support::TempDir dir;
    const std::string game = dir.file("game");
    std::filesystem::create_directories(game);
    // nullopt means the program goes on; the working folder becomes the canonical path of the game
    // folder.
    EXPECT_EQ(apply({game.c_str()}), std::nullopt);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(game));
    EXPECT_TRUE(err.str().empty());
}

TEST_F(CommandLineApply, AFolderThatCannotBeEnteredIsNamedInFullWithTheSameReasonForTheBox)
{
    testing_support::TempDir dir;
    dir.write("file", "not a folder");
    // Working inside the temporary folder makes the relative names resolve there and lets the
    // check below see that a failure leaves the folder unchanged.
    std::filesystem::current_path(dir.path());
    const std::string here = std::filesystem::canonical(dir.path()).string();
    for (const auto& [name, reason] : {std::pair<const char*, const char*>{"nowhere", "No such file or directory"},
                                      std::pair<const char*, const char*>{"file", "Not a directory"}}) {
        SCOPED_TRACE(name);
        // err is emptied between names so each check sees one run's output.
        err.str("");
        EXPECT_EQ(apply({name}), 1);
        // The message names the folder by its full path from the working folder with the system's
        // reason, and the same line fills refusal and comes ahead of the usage line on err.
        const std::string line = "ERROR! Cannot enter the game folder \"" + here + "/" + name + "\": " + reason;
        EXPECT_EQ(refusal, std::vector<std::string>{line});
        EXPECT_EQ(err.str(), line + "\n" + CommandLine::kUsage + "\n");
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.path()));
    }
    // Nothing to tell when the arguments are only refused.
    EXPECT_EQ(apply({"--windowed"}), 2);
    // A plain refusal leaves refusal empty, so nothing from the earlier failure stays in it.
    EXPECT_TRUE(refusal.empty());
}

} // namespace
