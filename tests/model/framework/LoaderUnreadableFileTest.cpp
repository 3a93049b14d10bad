// Project files that stand in the game folder but cannot be read (a link
// loop, a chain of more links than the system follows, no permission) are
// met by the loader as a missing file is: the other form of that file is
// taken, else its class ends there, and every other class still loads; the
// loader always comes to its end. Only the result of one file's load (and
// its log line) tells "there but unreadable" from "no such file".
#include "FrameworkTestSupport.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/support/ChildCheck.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace framework_test;

namespace {

const char* const kLoop = "QZModelSound.1.attributes.xml";

// What stands in the name of a project file; `asAnotherUser` when only a
// user without root's rights meets it as unreadable.
struct Hostile {
    const char* name;
    std::function<void(const testing_support::TempDir& dir, const std::string& file)> make;
    bool asAnotherUser;
    int code; // what loading that one file gives
};

void linkChain(const std::string& file, int links, const std::string& target)
{
    for (int i = 0; i < links; ++i) {
        const std::string link = i == 0 ? file : file + "." + std::to_string(i);
        const std::string next = i + 1 == links ? target : file.substr(file.rfind('/') + 1) + "." + std::to_string(i + 1);
        ASSERT_EQ(::symlink(next.c_str(), link.c_str()), 0) << link;
    }
}

std::vector<Hostile> hostileFiles()
{
    return {
        {"a link to itself",
         [](const testing_support::TempDir&, const std::string& file) {
             ASSERT_EQ(::symlink(kLoop, file.c_str()), 0);
         },
         false, QZModelController::kUnreadable},
        {"a chain of 41 links",
         [](const testing_support::TempDir&, const std::string& file) { linkChain(file, 41, "spare.xml"); }, false,
         QZModelController::kUnreadable},
        {"no read permission",
         [](const testing_support::TempDir&, const std::string& file) {
             std::ofstream(file) << projectFile({dict({{"className", "QZModelSound"}, {"id", "7"}})});
             ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
         },
         true, QZModelController::kUnreadable},
        {"a FIFO", [](const testing_support::TempDir&, const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         false, QZModelController::kNoSuchFile},
        {"a folder", [](const testing_support::TempDir&, const std::string& file) { ASSERT_EQ(::mkdir(file.c_str(), 0755), 0); },
         false, QZModelController::kNoSuchFile},
        {"a dangling link",
         [](const testing_support::TempDir&, const std::string& file) {
             ASSERT_EQ(::symlink("nowhere.xml", file.c_str()), 0);
         },
         false, QZModelController::kNoSuchFile},
        {"a link outside",
         [](const testing_support::TempDir& dir, const std::string& file) {
             ASSERT_EQ(::symlink(dir.file("elsewhere.xml").c_str(), file.c_str()), 0);
         },
         false, QZModelController::kNoSuchFile},
    };
}

class LoaderUnreadableFileTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        m_oldRoot = engine::CCFileUtils::sharedFileUtils()->getResourceRoot();
        // Others may reach the game folder below the temporary one.
        ASSERT_EQ(::chmod(m_dir.path().c_str(), 0755), 0);
    }
    void TearDown() override
    {
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(m_oldRoot);
        FrameworkTest::TearDown();
    }

    static engine::CCDictionary* sound(const char* id) { return dict({{"className", "QZModelSound"}, {"id", id}}); }

    // A game of sounds 1 to 3 in three files, the second one's split name
    // taken by `hostile`, its combined name holding it too when `fallback`;
    // a sprite in a class of its own. The game folder.
    std::string game(const Hostile& hostile, bool fallback)
    {
        const std::string data = "game-" + std::to_string(++m_games) + "/data/";
        m_dir.write("elsewhere.xml", projectFile({sound("9")}));
        m_dir.write(data + "QZModelSound.0.xml", projectFile({sound("1")}));
        m_dir.write(data + "spare.xml", projectFile({sound("8")}));
        if (fallback) m_dir.write(data + "QZModelSound.1.xml", projectFile({sound("2")}));
        m_dir.write(data + "QZModelSound.2.xml", projectFile({sound("3")}));
        m_dir.write(data + "QZModelSprite.0.xml", projectFile({dict({{"className", "QZModelSprite"}, {"id", "10"}})}));
        hostile.make(m_dir, m_dir.file(data + kLoop));
        return m_dir.file("game-" + std::to_string(m_games));
    }

    // Runs `check` in the game folder, as an ordinary user when asked; what
    // went wrong, empty when nothing.
    static std::string inGame(const std::string& game, bool asAnotherUser, const std::function<std::string()>& check)
    {
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(game);
        return asAnotherUser ? testing_support::checkAsAnotherUser(check) : check();
    }

    // The loader run to its end from the game folder's data/; what went wrong.
    static std::string loadsWith(const std::vector<unsigned int>& present, const std::vector<unsigned int>& absent)
    {
        store()->clean();
        bool done = false;
        for (int call = 0; call < 5000 && !done; ++call) done = store()->loadStep("data");
        std::string wrong;
        if (!done) wrong += "the loader never finished; ";
        for (unsigned int id : present)
            if (!store()->modelById(id)) wrong += "model " + std::to_string(id) + " not loaded; ";
        for (unsigned int id : absent)
            if (store()->modelById(id)) wrong += "model " + std::to_string(id) + " loaded; ";
        store()->clean();
        return wrong;
    }

    testing_support::TempDir m_dir;
    std::string m_oldRoot;
    int m_games = 0;
};

} // namespace

TEST_F(LoaderUnreadableFileTest, AFileThatCannotBeReadIsPassedOverAsAMissingOne)
{
    for (const Hostile& hostile : hostileFiles()) {
        SCOPED_TRACE(hostile.name);
        // Its other form is taken, and its class goes on after it.
        EXPECT_EQ(inGame(game(hostile, true), hostile.asAnotherUser, [] { return loadsWith({1, 2, 3, 10}, {7, 8, 9}); }),
                  "");
        // Without one its class ends there; the other classes load.
        EXPECT_EQ(inGame(game(hostile, false), hostile.asAnotherUser, [] { return loadsWith({1, 10}, {2, 3, 7, 8, 9}); }),
                  "");
    }
}

TEST_F(LoaderUnreadableFileTest, LoadingOneFileTellsThereButUnreadableFromNoSuchFile)
{
    for (const Hostile& hostile : hostileFiles()) {
        SCOPED_TRACE(hostile.name);
        const std::string folder = game(hostile, false);
        const int code = hostile.code;
        EXPECT_EQ(inGame(folder, hostile.asAnotherUser,
                         [code] {
                             testing_support::LogCapture log;
                             const int result = store()->loadData(std::string("data/") + kLoop, 0);
                             std::string wrong;
                             if (result != code) wrong = "gave " + std::to_string(result) + "; ";
                             // An unreadable file's line says why, in the system's words.
                             const bool said = log.contains(std::string("cannot read data/") + kLoop + ": ");
                             if (said != (code == QZModelController::kUnreadable))
                                 wrong += said ? "a line for no file; " : "no line with the reason; ";
                             store()->clean();
                             return wrong;
                         }),
                  "");
    }
}
