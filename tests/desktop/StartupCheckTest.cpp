/*
 * Tests StartupCheck::loadGeneralSettings, which reports ok and the lines to tell. Each project is
 * a fixture copied into a temporary folder, then broken: data/ missing, damaged or empty settings,
 * links leading outside, FIFOs or folders in a file's place, link chains, or denied permissions.
 * checkIn makes the project both the current folder and the resource root before the check. The
 * permission cases run in a forked child that drops root's rights. Between cases the shared model
 * controller is cleaned and the project removed, and TearDown restores the folder and root and
 * destroys the controller.
 */
#include "desktop/StartupCheck.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCFileUtils.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModelController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The check runs in the game folder, as the program does after its arguments.
class StartupCheckTest : public ::testing::Test {
protected:
    // The current folder and resource root are saved here because checkIn changes both, and
    // TearDown puts them back.
    void SetUp() override
    {
        QZCatalogue::install();
        m_before = fs::current_path();
        m_oldRoot = engine::CCFileUtils::sharedFileUtils()->getResourceRoot();
    }
    void TearDown() override
    {
        fs::current_path(m_before);
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(m_oldRoot);
        // Destroying the shared controller and finalizing the pool gives the next test a fresh
        // controller.
        QZModelController::destroySharedInstance();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    StartupCheck::Result checkIn(const std::string& folder)
    {
        fs::current_path(folder);
        // The root is taken from current_path() after the change, so it is the absolute form of
        // `folder`.
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(fs::current_path().string());
        return StartupCheck::loadGeneralSettings(*QZModelController::sharedInstance());
    }

    static std::string text(const StartupCheck::Result& result)
    {
        std::string all;
        // Each line ends in a newline, so find looks through all the lines and rfind(…, 0) checks
        // the first line's beginning.
        for (const std::string& line : result.lines) all += line + "\n";
        return all;
    }

    // A copy of the minimal project whose general settings file is replaced.
    std::string projectWithSettings(const std::string& content)
    {
        const std::string project = dir.file("project");
        // Always the same name below the temporary folder, so each case must remove it before the
        // next copy.
        fs::copy(std::string(QZ_FIXTURES_DIR) + "/minimal", project, fs::copy_options::recursive);
        dir.write("project/data/QZModelGeneralSettings.0.attributes.xml", content);
        return project;
    }

    testing_support::TempDir dir;

private:
    fs::path m_before;
    std::string m_oldRoot;
};

TEST_F(StartupCheckTest, SplitAndCombinedProjectsBothStart)
{
    // clean() between the two keeps the second fixture's general settings from being found among
    // the first's models.
    for (const char* fixture : {"minimal", "combined"}) {
        const StartupCheck::Result result = checkIn(std::string(QZ_FIXTURES_DIR) + "/" + fixture);
        EXPECT_TRUE(result.ok) << fixture << ": " << text(result);
        EXPECT_NE(QZModelController::sharedInstance()->firstModelOfClass("QZModelGeneralSettings"), nullptr);
        QZModelController::sharedInstance()->clean();
    }
}

TEST_F(StartupCheckTest, WithoutDataTheAbsoluteFolderIsNamed)
{
    // The temporary folder is empty, so there is no data/ at all. The message must name the
    // current folder, in quotes and in full.
    const StartupCheck::Result result = checkIn(dir.path());
    ASSERT_FALSE(result.ok);
    const std::string said = text(result);
    EXPECT_EQ(said.rfind("ERROR! No general settings", 0), 0u) << said;
    EXPECT_NE(said.find("\"" + fs::current_path().string() + "\""), std::string::npos) << said;
    EXPECT_NE(said.find("holds data/"), std::string::npos) << said;
}

TEST_F(StartupCheckTest, WithoutTheSettingsFileBothNamesAreGiven)
{
    // Neither settings name is present, so the message must list both the split name and the
    // combined one.
    const StartupCheck::Result result = checkIn(std::string(QZ_FIXTURES_DIR) + "/damaged/no_settings");
    ASSERT_FALSE(result.ok);
    const std::string said = text(result);
    EXPECT_EQ(said.rfind("ERROR! No general settings in", 0), 0u) << said;
    EXPECT_NE(said.find("QZModelGeneralSettings.0.attributes.xml"), std::string::npos) << said;
    EXPECT_NE(said.find("QZModelGeneralSettings.0.xml"), std::string::npos) << said;
}

TEST_F(StartupCheckTest, ADamagedSettingsFileIsNamedAsDamaged)
{
    struct Case {
        const char* name;
        const char* content;
        const char* says;
    };
    // The first two cannot be parsed and count as damaged; the third parses but its ROOT array is
    // empty.
    const Case cases[] = {
        {"truncated", "<?xml version=\"1.0\"?><plist><dict><key>ROOT</key><array><dict>", "is damaged"},
        {"not a property list", "this is not XML at all", "is damaged"},
        {"no settings inside", "<plist><dict><key>ROOT</key><array/></dict></plist>", "holds none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StartupCheck::Result result = checkIn(projectWithSettings(c.content));
        ASSERT_FALSE(result.ok);
        const std::string said = text(result);
        // The damaged file is named by its full path below the current folder.
        EXPECT_NE(said.find(fs::current_path().string() + "/data/QZModelGeneralSettings.0.attributes.xml"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // Leaves the project before removing it, so the current folder is never a removed one.
        fs::current_path(dir.path());
        fs::remove_all(dir.file("project"));
        QZModelController::sharedInstance()->clean();
    }
}

namespace {

// What the check said when run in `project` by an ordinary user: in a child
// that gives up root's rights, since root may search and read any folder.
struct Checked {
    // ran is true only when the child got as far as reporting: exit 0 or 1. Its setup failures
    // exit 3 to 5, and a child ended by a signal leaves ran false.
    bool ran = false; // the child could run the check
    bool ok = false;
    std::string said;
};

// The child enters the project, sets it as the resource root, and drops to a fixed non-root uid
// only when it runs as root. It then writes its lines into the pipe and exits 0 or 1 as the check
// went. Its controller is its own copy after fork, so the parent's stays as it was.
Checked checkAsAnOrdinaryUser(const std::string& project)
{
    Checked checked;
    int channel[2];
    if (pipe(channel) != 0) return checked;
    const pid_t child = fork();
    if (child < 0) return checked;
    if (child == 0) {
        close(channel[0]);
        if (chdir(project.c_str()) != 0) _exit(3);
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(project);
        if (getuid() == 0 && setuid(65534) != 0) _exit(4);
        const StartupCheck::Result result = StartupCheck::loadGeneralSettings(*QZModelController::sharedInstance());
        std::string said;
        for (const std::string& line : result.lines) said += line + "\n";
        if (write(channel[1], said.data(), said.size()) < 0) _exit(5);
        _exit(result.ok ? 0 : 1);
    }
    close(channel[1]);
    char buffer[256];
    // The parent closed its write end, so read returns 0 once the child exits and the loop ends.
    // Output arrives in chunks of up to 256 bytes.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        checked.said.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    checked.ran = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
    checked.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return checked;
}

} // namespace

TEST_F(StartupCheckTest, TheDataFolderIsJudgedAsTheReadsJudgeIt)
{
    // Others may: 0711 search, not list (the files below are read as by
    // `cat`); 0744 list, not search; 0700 neither.
    struct Case {
        mode_t mode;
        bool starts;
    };
    // The ordinary user reaches the game folder.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    // 0000 must also refuse. Every refused mode must say it cannot read data/ and give the
    // system's reason, and must never claim there are no general settings.
    for (const Case c : {Case{0711, true}, Case{0744, false}, Case{0700, false}, Case{0000, false}}) {
        SCOPED_TRACE(c.mode);
        const std::string project = dir.file("project");
        fs::copy(std::string(QZ_FIXTURES_DIR) + "/minimal", project, fs::copy_options::recursive);
        // The project and its files are opened to others, so only data/'s mode differs between
        // cases.
        ASSERT_EQ(::chmod(project.c_str(), 0755), 0);
        for (const fs::directory_entry& file : fs::directory_iterator(project + "/data"))
            ASSERT_EQ(::chmod(file.path().c_str(), 0644), 0);
        ASSERT_EQ(::chmod((project + "/data").c_str(), c.mode), 0);
        const Checked checked = checkAsAnOrdinaryUser(project);
        // data/ is opened again before any ASSERT can end the test, so remove_all can reach inside
        // it.
        ASSERT_EQ(::chmod((project + "/data").c_str(), 0755), 0);
        ASSERT_TRUE(checked.ran) << checked.said;
        EXPECT_EQ(checked.ok, c.starts) << checked.said;
        if (!c.starts) {
            EXPECT_EQ(checked.said.rfind("ERROR! Cannot read the game's data folder", 0), 0u) << checked.said;
            // The canonical form is expected, since the temporary folder's path may itself pass
            // through links.
            EXPECT_NE(checked.said.find(fs::canonical(project).string() + "/data"), std::string::npos)
                << checked.said;
            EXPECT_NE(checked.said.find("Permission denied"), std::string::npos) << checked.said;
            EXPECT_EQ(checked.said.find("No general settings"), std::string::npos) << checked.said;
        }
        fs::remove_all(project);
    }
}

TEST_F(StartupCheckTest, ALinkLeadingOutsideIsNamedAsTheReason)
{
    struct Case {
        const char* name;
        const char* link;   // below the project
        bool absolute;      // the link's target written in full, else relative
        const char* target; // below the temporary folder
        const char* says;
    };
    // An absolute link to a real copy outside, a relative link to a name outside that does not
    // exist, and the settings file linked to a file in that copy. Each must be refused for leading
    // outside, and never reported as missing.
    const Case cases[] = {
        {"data/ to a folder outside", "data", true, "elsewhere/data", "The game's data folder"},
        {"data/ to nowhere outside", "data", false, "../nowhere", "The game's data folder"},
        {"the settings file to a file outside", "data/QZModelGeneralSettings.0.attributes.xml", true,
         "elsewhere/data/QZModelGeneralSettings.0.attributes.xml", "The general settings file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = dir.file("project");
        fs::copy(std::string(QZ_FIXTURES_DIR) + "/minimal", project, fs::copy_options::recursive);
        // The copy outside gives the absolute links a real target, so the refusal can only come
        // from where they lead.
        fs::copy(std::string(QZ_FIXTURES_DIR) + "/minimal", dir.file("elsewhere"), fs::copy_options::recursive);
        fs::remove_all(project + "/" + c.link);
        // A relative target is written as given and resolved from the link's own folder, so
        // "../nowhere" points beside the project.
        fs::create_symlink(c.absolute ? dir.file(c.target) : std::string(c.target), project + "/" + c.link);
        const StartupCheck::Result result = checkIn(project);
        ASSERT_FALSE(result.ok);
        const std::string said = text(result);
        EXPECT_EQ(said.rfind(std::string("ERROR! ") + c.says, 0), 0u) << said;
        EXPECT_NE(said.find("leads outside the game folder"), std::string::npos) << said;
        EXPECT_NE(said.find(": refused"), std::string::npos) << said;
        EXPECT_EQ(said.find("is not there"), std::string::npos) << said;
        EXPECT_EQ(said.find("Start the player in the game's folder"), std::string::npos) << said;
        fs::current_path(dir.path());
        fs::remove_all(project);
        fs::remove_all(dir.file("elsewhere"));
        QZModelController::sharedInstance()->clean();
    }
}

} // namespace

namespace {

// What may stand in a general settings file's name below the project
// instead of a file the check can read, and how the check is to refuse it.
struct Unusable {
    const char* name;
    std::function<void(const std::string& project, const std::string& file)> make;
    const char* begins; // the first line's beginning, after "ERROR! "
    std::string reason;
};

// `count` links one after the other from the file's name to what it held.
void chainOf(const std::string& project, const std::string& file, int count)
{
    // Moves the real file to data/held.xml, then links the settings name to chain1, chain1 to
    // chain2, and on to held.xml: count = 2 gives name → chain1 → held.xml. The targets are
    // relative to data/, where both settings names lie.
    fs::rename(project + "/" + file, project + "/data/held.xml");
    for (int i = 0; i < count; ++i) {
        // The first link takes the settings file's own name; the rest are data/chain1,
        // data/chain2, and so on.
        const std::string link = i == 0 ? project + "/" + file : project + "/data/chain" + std::to_string(i);
        const std::string next = i + 1 == count ? "held.xml" : "chain" + std::to_string(i + 1);
        fs::create_symlink(next, link);
    }
}

std::vector<Unusable> unusableSettings()
{
    // The system's own wording for ELOOP, which both link cases must report.
    const std::string loop = std::strerror(ELOOP);
    return {
        {"a link to itself",
         [](const std::string& project, const std::string& file) {
             fs::remove(project + "/" + file);
             // A relative link holding its own file name resolves to itself.
             fs::create_symlink(fs::path(file).filename(), project + "/" + file);
         },
         "Cannot read the general settings", loop},
        {"a chain of 41 links", [](const std::string& project, const std::string& file) { chainOf(project, file, 41); },
         "Cannot read the general settings", loop},
        {"a FIFO",
         [](const std::string& project, const std::string& file) {
             fs::remove(project + "/" + file);
             // ASSERT works here because the lambda returns void.
             ASSERT_EQ(::mkfifo((project + "/" + file).c_str(), 0600), 0);
         },
         "Cannot read the general settings", "not a regular file"},
        {"a folder in its place",
         [](const std::string& project, const std::string& file) {
             fs::remove(project + "/" + file);
             fs::create_directory(project + "/" + file);
         },
         "Cannot read the general settings", "not a regular file"},
        {"a link outside",
         [](const std::string& project, const std::string& file) {
             fs::remove(project + "/" + file);
             // From data/, two levels up leads above the project; the target need not exist.
             fs::create_symlink("../../elsewhere.xml", project + "/" + file);
         },
         "The general settings file", "leads outside the game folder"},
        {"missing", [](const std::string& project, const std::string& file) { fs::remove(project + "/" + file); },
         "No general settings in", "is there"},
    };
}

// The two forms of a project: the split general settings, and the combined file.
struct Form {
    const char* fixture;
    const char* settings;
};
const Form kForms[] = {{"minimal", "data/QZModelGeneralSettings.0.attributes.xml"},
                       {"combined", "data/QZModelGeneralSettings.0.xml"}};

} // namespace

TEST_F(StartupCheckTest, ASettingsFileThatCannotServeIsRefusedForItsOwnReason)
{
    for (const Form& form : kForms) {
        for (const Unusable& c : unusableSettings()) {
            SCOPED_TRACE(std::string(form.fixture) + ": " + c.name);
            const std::string project = dir.file("project");
            fs::copy(std::string(QZ_FIXTURES_DIR) + "/" + form.fixture, project, fs::copy_options::recursive);
            c.make(project, form.settings);
            const StartupCheck::Result result = checkIn(project);
            ASSERT_FALSE(result.ok);
            const std::string said = text(result);
            EXPECT_EQ(said.rfind(std::string("ERROR! ") + c.begins, 0), 0u) << said;
            EXPECT_NE(said.find(fs::current_path().string() + "/data"), std::string::npos) << said;
            EXPECT_NE(said.find(c.reason), std::string::npos) << said;
            // Only the missing case may say "is there". Every other case must name the settings
            // file's full path and must not say "is there".
            if (c.reason != "is there") {
                EXPECT_NE(said.find(fs::current_path().string() + "/" + form.settings), std::string::npos) << said;
                EXPECT_EQ(said.find("is there"), std::string::npos) << said;
            }
            fs::current_path(dir.path());
            fs::remove_all(project);
            QZModelController::sharedInstance()->clean();
        }
        // The system follows 40 links in a name, and so do the reads.
        SCOPED_TRACE(form.fixture);
        const std::string project = dir.file("project");
        fs::copy(std::string(QZ_FIXTURES_DIR) + "/" + form.fixture, project, fs::copy_options::recursive);
        // Forty links in a row still start, while the chain of 41 above is refused.
        chainOf(project, form.settings, 40);
        const StartupCheck::Result result = checkIn(project);
        EXPECT_TRUE(result.ok) << text(result);
        fs::current_path(dir.path());
        fs::remove_all(project);
        QZModelController::sharedInstance()->clean();
    }
}

// The loader reads the combined file when the split one gives nothing, and
// so does the check: an unusable split name does not stop a combined project.
TEST_F(StartupCheckTest, AnUnusableSplitNameLeavesTheCombinedFileToServe)
{
    // The minimal form's split name, set up inside the combined fixture.
    const std::string split = kForms[0].settings;
    for (const Unusable& c : unusableSettings()) {
        SCOPED_TRACE(c.name);
        const std::string project = dir.file("project");
        fs::copy(std::string(QZ_FIXTURES_DIR) + "/combined", project, fs::copy_options::recursive);
        // The split file is first written damaged, and each case then makes it unusable in its own
        // way. "missing" removes it and the chain renames it, so the combined file alone can
        // serve.
        dir.write("project/" + split, "<plist><dict><key>ROOT</key><array>"); // damaged, unless made otherwise
        c.make(project, split);
        const StartupCheck::Result result = checkIn(project);
        EXPECT_TRUE(result.ok) << text(result);
        fs::current_path(dir.path());
        fs::remove_all(project);
        QZModelController::sharedInstance()->clean();
    }
}

// Beside data/ (above): the game folder and the settings file, for a user
// who may search folders without listing them, as any program reads them.
TEST_F(StartupCheckTest, TheGameFolderAndTheSettingsAreJudgedAsTheReadsJudgeThem)
{
    struct Case {
        const char* name;
        mode_t game;      // the game folder
        mode_t data;      // data/
        mode_t settings;  // the general settings file
        bool starts;
    };
    // In each case others may search every folder but list none. Write rights on a folder do not
    // stop the start; only a settings file that others cannot read does.
    const Case cases[] = {
        {"every folder searched, none listed", 0711, 0711, 0644, true},
        {"the game folder searched and written, not listed", 0311, 0711, 0644, true},
        {"data/ searched and written, not listed", 0755, 0733, 0644, true},
        {"the settings file not readable", 0755, 0755, 0600, false},
    };
    // The ordinary user reaches the game folder.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = dir.file("project");
        fs::copy(std::string(QZ_FIXTURES_DIR) + "/minimal", project, fs::copy_options::recursive);
        for (const fs::directory_entry& file : fs::directory_iterator(project + "/data"))
            ASSERT_EQ(::chmod(file.path().c_str(), 0644), 0);
        // The rights are set from the innermost path outward: the settings file, then data/, then
        // the game folder.
        ASSERT_EQ(::chmod((project + "/" + kForms[0].settings).c_str(), c.settings), 0);
        ASSERT_EQ(::chmod((project + "/data").c_str(), c.data), 0);
        ASSERT_EQ(::chmod(project.c_str(), c.game), 0);
        const Checked checked = checkAsAnOrdinaryUser(project);
        // The game folder is opened first, then data/, both before the ASSERTs, so remove_all can
        // clean up after a failure.
        ASSERT_EQ(::chmod(project.c_str(), 0755), 0);
        ASSERT_EQ(::chmod((project + "/data").c_str(), 0755), 0);
        ASSERT_TRUE(checked.ran) << checked.said;
        EXPECT_EQ(checked.ok, c.starts) << checked.said;
        if (!c.starts) {
            EXPECT_EQ(checked.said.rfind("ERROR! Cannot read the general settings", 0), 0u) << checked.said;
            // The reason must be the system's own text for EACCES.
            EXPECT_NE(checked.said.find(std::strerror(EACCES)), std::string::npos) << checked.said;
        }
        fs::remove_all(project);
    }
}
