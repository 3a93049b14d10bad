// The bundled demo shared with others who may search its folders but not
// list them (every folder 0711, every file 0644): the start-up check lets it
// start and the splash loads it to its first screen, every file read as it
// is for its owner.
#include "desktop/QZPAppDelegate.h"
#include "desktop/StartupCheck.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/ChildCheck.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DemoForAnotherUser : public DemoGameTest {
protected:
    void SetUp() override
    {
        DemoGameTest::SetUp();
        m_before = fs::current_path();
        QZPScreenUi::setLoadingStep([this] { application.loadGameData(); });
    }
    void TearDown() override
    {
        QZPScreenUi::setLoadingStep(nullptr);
        fs::current_path(m_before);
        DemoGameTest::TearDown();
    }

    // A copy of the demo whose folders others may search, not list.
    std::string sharedCopy()
    {
        ::chmod(m_dir.path().c_str(), 0711);
        const std::string game = m_dir.file("demo");
        fs::copy(kDemo, game, fs::copy_options::recursive);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game))
            ::chmod(entry.path().c_str(), entry.is_directory() ? 0711 : 0644);
        ::chmod(game.c_str(), 0711);
        return game;
    }

    // The start in the game folder, as the player makes it: the check, then
    // the splash until the first screen opens. The lines that tell of a file
    // not read, and what else went wrong.
    std::string start(const std::string& game)
    {
        if (::chdir(game.c_str()) != 0) return "cannot enter the game folder";
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(game);
        testing_support::LogCapture log;
        QZModelController* store = QZModelController::sharedInstance();
        store->clean();
        const StartupCheck::Result check = StartupCheck::loadGeneralSettings(*store);
        if (!check.ok) return "refused: " + (check.lines.empty() ? std::string() : check.lines.front());
        store->clean();
        engine::CCDirector::sharedDirector()->runWithScene(QZPScreenNavigator::shared()->currentScene());
        for (int f = 0; f < 5000 && application.loadingState() == LoadingSequence::State::Loading; ++f)
            step(1);
        std::string said;
        if (application.loadingState() != LoadingSequence::State::Opened) said += "the first screen never opened; ";
        for (const std::string& line : log.lines())
            if (line.find("cannot") != std::string::npos || line.find("missing") != std::string::npos ||
                line.find("fail") != std::string::npos)
                said += line + "; ";
        return said;
    }

    QZPAppDelegate application;
    testing_support::TempDir m_dir;

private:
    fs::path m_before;
};

} // namespace

TEST_F(DemoForAnotherUser, ADemoOthersMaySearchButNotListStartsForThemAsForItsOwner)
{
    const std::string game = sharedCopy();
    // The other user first: the child starts from this process's untouched state.
    const std::string other = testing_support::checkAsAnotherUser([this, &game] { return start(game); });
    const std::string owner = start(game);
    EXPECT_EQ(other, owner);
    EXPECT_EQ(owner.find("the first screen never opened"), std::string::npos) << owner;
}
