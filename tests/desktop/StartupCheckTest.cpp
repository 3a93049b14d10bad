#include "desktop/StartupCheck.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCFileUtils.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModelController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The check runs in the game folder, as the program does after its arguments.
class StartupCheckTest : public ::testing::Test {
protected:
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
        QZModelController::destroySharedInstance();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    StartupCheck::Result checkIn(const std::string& folder)
    {
        fs::current_path(folder);
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(fs::current_path().string());
        return StartupCheck::loadGeneralSettings(*QZModelController::sharedInstance());
    }

    static std::string text(const StartupCheck::Result& result)
    {
        std::string all;
        for (const std::string& line : result.lines) all += line + "\n";
        return all;
    }

    // A copy of the minimal project whose general settings file is replaced.
    std::string projectWithSettings(const std::string& content)
    {
        const std::string project = dir.file("project");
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
    for (const char* fixture : {"minimal", "combined"}) {
        const StartupCheck::Result result = checkIn(std::string(QZ_FIXTURES_DIR) + "/" + fixture);
        EXPECT_TRUE(result.ok) << fixture << ": " << text(result);
        EXPECT_NE(QZModelController::sharedInstance()->firstModelOfClass("QZModelGeneralSettings"), nullptr);
        QZModelController::sharedInstance()->clean();
    }
}

TEST_F(StartupCheckTest, WithoutDataTheAbsoluteFolderIsNamed)
{
    const StartupCheck::Result result = checkIn(dir.path());
    ASSERT_FALSE(result.ok);
    const std::string said = text(result);
    EXPECT_EQ(said.rfind("ERROR! No general settings", 0), 0u) << said;
    EXPECT_NE(said.find("\"" + fs::current_path().string() + "\""), std::string::npos) << said;
    EXPECT_NE(said.find("holds data/"), std::string::npos) << said;
}

TEST_F(StartupCheckTest, WithoutTheSettingsFileBothNamesAreGiven)
{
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
        EXPECT_NE(said.find(fs::current_path().string() + "/data/QZModelGeneralSettings.0.attributes.xml"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        fs::current_path(dir.path());
        fs::remove_all(dir.file("project"));
        QZModelController::sharedInstance()->clean();
    }
}

TEST_F(StartupCheckTest, AnUnreadableDataFolderIsAPermissionProblem)
{
    const std::string project = dir.file("project");
    fs::copy(std::string(QZ_FIXTURES_DIR) + "/minimal", project, fs::copy_options::recursive);
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(project, open);
    fs::permissions(project + "/data", fs::perms::none);
    // Root may read any folder: the check runs as an ordinary user in a child.
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        if (chdir(project.c_str()) != 0) _exit(3);
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(project);
        if (getuid() == 0 && setuid(65534) != 0) _exit(4);
        const StartupCheck::Result result = StartupCheck::loadGeneralSettings(*QZModelController::sharedInstance());
        const std::string said = text(result);
        if (write(channel[1], said.data(), said.size()) < 0) _exit(5);
        _exit(result.ok ? 1 : 0);
    }
    close(channel[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    fs::permissions(project + "/data", fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check passed, or the child could not run it\n" << said;
    EXPECT_EQ(said.rfind("ERROR! Cannot read the game's data folder", 0), 0u) << said;
    EXPECT_NE(said.find(fs::canonical(project).string() + "/data"), std::string::npos) << said;
    EXPECT_NE(said.find("Permission denied"), std::string::npos) << said;
    EXPECT_EQ(said.find("No general settings"), std::string::npos) << said;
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
        fs::copy(std::string(QZ_FIXTURES_DIR) + "/minimal", dir.file("elsewhere"), fs::copy_options::recursive);
        fs::remove_all(project + "/" + c.link);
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
