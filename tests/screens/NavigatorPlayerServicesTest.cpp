/*
 * Checks that NavigatorPlayerServices forwards section queries to the shared QZPScreenNavigator,
 * character unlocks to QZPSettingsController and lock lookups to the global gLockStates map. Each
 * test first installs, as the shared navigator, one built over a fake graph and fake score
 * snapshots.
 */
#include "screens/NavigatorPlayerServices.h"

#include "engine/platform/CCUserDefault.h"
#include "model/framework/QZModelController.h"
#include "screens/QZPScreenNavigator.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "tests/screens/FakeScreenGraph.h"
#include "tests/support/ScreenStateTest.h"

#include <gtest/gtest.h>

namespace {

class NavigatorPlayerServicesTest : public testing_support::ScreenStateTest {
protected:
    void SetUp() override
    {
        ScreenStateTest::SetUp();
        auto graph = std::make_unique<FakeScreenGraph>();
        // Sections as (id, parent): 4 and 6 share parent 1, and 5 has parent 2.
        graph->addSection(4, 1);
        graph->addSection(5, 2);
        graph->addSection(6, 1);
        QZPScreenNavigator::installShared(
            std::make_unique<QZPScreenNavigator>(std::move(graph), std::make_unique<FakeScores>()));
    }

    NavigatorPlayerServices services;
};

} // namespace

TEST_F(NavigatorPlayerServicesTest, SectionsAreTheSharedNavigators)
{
    QZPScreenNavigator::shared()->setDestinationSectionId(4);
    EXPECT_EQ(services.destinationSectionId(), 4);
    // The next section skips 5, whose parent differs, so 4 leads to 6, and 6, with no later
    // sibling, gives 0.
    EXPECT_EQ(services.nextSectionId(4), 6);
    EXPECT_EQ(services.nextSectionId(6), 0);
}

TEST_F(NavigatorPlayerServicesTest, UnlocksGoToTheProgressStoreAndANegativeIndexChangesNothing)
{
    QZPSettingsController* progress = QZPSettingsController::shared();
    ASSERT_FALSE(progress->isCharacterUnlocked(1));
    ASSERT_FALSE(progress->isCharacterUnlocked(2));
    // A negative index is ignored, and unlocking 1 leaves 2 locked.
    services.unlockCharacter(-1);
    services.unlockCharacter(1);
    EXPECT_TRUE(progress->isCharacterUnlocked(1));
    EXPECT_FALSE(progress->isCharacterUnlocked(2));
}

TEST_F(NavigatorPlayerServicesTest, AnUnseenLockKeyIsEnteredAsLocked)
{
    gLockStates["Open"] = false;
    EXPECT_FALSE(services.lockStateRef("Open"));
    // lockStateRef returns a reference into gLockStates, entering a missing key as true, that is
    // locked; writing through the reference changes the map.
    EXPECT_TRUE(services.lockStateRef("New"));
    ASSERT_EQ(gLockStates.count("New"), 1u);
    services.lockStateRef("New") = false;
    EXPECT_FALSE(gLockStates["New"]);
}
