/*
 * Tests StoreScreenGraph reading the screen graph from the shared model store, and tests
 * RecordScoreSnapshots undoing a score move. SetUp installs key and section-parent readers backed
 * by the fixture's maps, so a screen's key and a section's parent id come from keys and parents.
 * node makes each graph node with its own QZModelScreen and records that screen's key. TearDown
 * cleans the store and clears both readers, so no later code reads through lambdas that capture a
 * destroyed fixture.
 */
#include "screens/ScreenModelAccess.h"
#include "screens/StoreScreenGraph.h"

#include "engine/base/CCPoolManager.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZNodeScene.h"
#include "model/framework/QZNodeUIStart.h"
#include "model/framework/QZPAttributeAction.h"
#include "services/QZPProgressTables.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Start -> Menu (UI) -> "Play" -> Game (scene, "UI" -> Hud); Menu "Dead" has no link.
class StoreScreenGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = QZModelController::sharedInstance();
        // Emptied first so that only this fixture's models are in the store; the section test
        // counts exactly two.
        store->clean();
        ScreenModelAccess::setKeyReader([this](const QZModel* model) {
            const auto it = keys.find(model);
            // A model with no recorded key reads as the empty string.
            return it == keys.end() ? std::string() : it->second;
        });
        ScreenModelAccess::setSectionParentReader([this](const QZModel* model) {
            const auto it = parents.find(model);
            // A model with no recorded parent reads as parent screen 0.
            return it == parents.end() ? 0 : it->second;
        });

        start = node<QZNodeUIStart>("QZNodeUIStart", "QZPScreenStart");
        menu = node<QZNodeUI>("QZNodeUI", "Menu");
        hud = node<QZNodeUI>("QZNodeUI", "Hud");
        game = node<QZNodeScene>("QZNodeScene", "Game");
        // The start node's load output is the one uiOutput finds as "Load" under the start key.
        start->loadOutput()->link(menu->inputAttribute());
        output(menu, "Play")->link(game->inputAttribute());
        // Dead is an output that is never linked.
        output(menu, "Dead");
        game->uiOutput()->link(hud->inputAttribute());
    }

    void TearDown() override
    {
        store->clean();
        ScreenModelAccess::setKeyReader(nullptr);
        ScreenModelAccess::setSectionParentReader(nullptr);
        // Drains the autorelease pool so that objects made in one test are freed before the next.
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    template <class T> T* node(const std::string& className, const std::string& key)
    {
        auto* made = dynamic_cast<T*>(store->createModel(className));
        EXPECT_NE(made, nullptr) << className;
        QZModel* screen = store->createModel("QZModelScreen");
        keys[screen] = key;
        // The key goes on the screen model, not on the node, so graph lookups by key reach the
        // node through its screen.
        made->setScreenModel(screen);
        return made;
    }

    static QZPAttributeAction* output(QZNode* from, const std::string& name)
    {
        // Adds an unlinked output action attribute of that name to the node; the caller links it
        // where needed.
        return from->addAttributeOf<QZPAttributeAction>(name, kQZPAttributeAction, 0, nullptr, kQZPLinkOutput);
    }

    QZModelController* store = nullptr;
    std::map<const QZModel*, std::string> keys;
    std::map<const QZModel*, int> parents;
    QZNodeUIStart* start = nullptr;
    QZNodeUI* menu = nullptr;
    QZNodeUI* hud = nullptr;
    QZNodeScene* game = nullptr;
};

} // namespace

TEST_F(StoreScreenGraphTest, FollowsOutputsByScreenKey)
{
    StoreScreenGraph graph;
    // uiOutput finds the node by screen key, follows the named output, and reports the target's
    // kind, key and screen model.
    const auto load = graph.uiOutput("QZPScreenStart", "Load");
    ASSERT_TRUE(load.leadsSomewhere());
    EXPECT_EQ(load.targetKind, ScreenGraph::NodeKind::Ui);
    EXPECT_EQ(load.targetKey, "Menu");
    EXPECT_EQ(load.targetScreen, menu->screenModel());

    const auto play = graph.uiOutput("Menu", "Play");
    EXPECT_EQ(play.targetKind, ScreenGraph::NodeKind::Scene);
    EXPECT_EQ(play.targetKey, "Game");

    const auto ui = graph.sceneOutput("Game", "UI");
    EXPECT_EQ(ui.targetKey, "Hud");
}

TEST_F(StoreScreenGraphTest, UnlinkedInputsAndMissingNamesLeadNowhere)
{
    StoreScreenGraph graph;
    const auto dead = graph.uiOutput("Menu", "Dead");
    EXPECT_TRUE(dead.found);
    EXPECT_TRUE(dead.isOutput);
    EXPECT_FALSE(dead.leadsSomewhere());
    // Load names Menu's input here: found, but not an output.
    const auto input = graph.uiOutput("Menu", "Load"); // the node's input
    EXPECT_TRUE(input.found);
    EXPECT_FALSE(input.isOutput);
    EXPECT_FALSE(graph.uiOutput("Menu", "Missing").found);
    // The start key looks only at the start node, other keys only at UI nodes.
    EXPECT_FALSE(graph.uiOutput("Game", "UI").found);
    EXPECT_FALSE(graph.sceneOutput("Menu", "Play").found);
}

TEST_F(StoreScreenGraphTest, LevelSectionsInStoreOrder)
{
    // Sections come back in the order createModel made them; ids are the models' own and parents
    // come through the reader.
    QZModel* a = store->createModel("QZModelLevelSection");
    QZModel* b = store->createModel("QZModelLevelSection");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    parents[a] = 4;
    parents[b] = 9;
    StoreScreenGraph graph;
    const auto sections = graph.levelSections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].id, static_cast<int>(a->id()));
    EXPECT_EQ(sections[0].parentScreenId, 4);
    EXPECT_EQ(sections[1].parentScreenId, 9);
}

namespace {

// A record's session amounts and snapshot presence, for comparing.
std::string recordText(const QZPScoreRecord& r)
{
    // Prints the session amount and the snapshot's session, or a dash with no snapshot, so
    // creating or dropping a snapshot also changes the text.
    const auto one = [](const auto& v) {
        return std::to_string(v.session) + (v.snapshot ? "/" + std::to_string(v.snapshot->session) : "/-") + " ";
    };
    return one(r.distance) + one(r.points) + one(r.coins);
}

} // namespace

TEST(RecordScoreSnapshots, UndoPutsTheCurrentAndGlobalRecordsBack)
{
    // Every mix of keep or restore with a named or an empty scene key. With the empty key, both
    // reads name the same key.
    for (const bool keep : {true, false}) {
        for (const char* world : {"World", ""}) {
            gScoreRecords.clear();
            // The current scene key is taken from world for this round.
            setSceneKeySource([world] { return std::string(world); });
            scoreRecordFor(world).points.session = 7;
            scoreRecordFor(world).points.ensureSnapshot().session = 3;
            scoreRecordFor("").coins.session = 11;
            const std::string before = recordText(scoreRecordFor(world)) + recordText(scoreRecordFor(""));

            RecordScoreSnapshots scores;
            scores.keepOrRestore(keep);
            // Guards the check below: had keepOrRestore changed nothing, undoLast would pass
            // without proving anything.
            ASSERT_NE(recordText(scoreRecordFor(world)) + recordText(scoreRecordFor("")), before)
                << "the move changes the records";
            scores.undoLast();
            EXPECT_EQ(recordText(scoreRecordFor(world)) + recordText(scoreRecordFor("")), before)
                << keep << " '" << world << "'";
        }
    }
    // Restores the default key source and empties the records for later tests.
    setSceneKeySource({});
    gScoreRecords.clear();
}
