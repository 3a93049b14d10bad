/*
 * Tests an observer that, on each update, checks one configured event against a fake game context
 * and asks that context to go to the screen named by the observer's model. The fake answers every
 * query from a public field and appends each redirect to a list, so a test sets model attributes,
 * changes fields on the fake, calls update and reads back what was recorded. The fixture empties
 * the shared model store before and after each test and drains the engine's pool manager on tear
 * down, so one test's models and observers do not reach the next.
 */
#include "screens/ui/QZPObjectEventObserver.h"

#include "screens/ui/EventObserverContext.h"
#include "screens/QZPScreen.h"
#include "screens/ScreenModelAccess.h"

#include "engine/base/CCPoolManager.h"
#include "services/QZPScoreRecord.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectEventObserver.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeString.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One goToScreen call, kept argument by argument so tests can check each value it was given.
struct Redirect {
    std::string name;
    int sectionId;
    bool restartField;
    FieldPause pause;
    bool scoreFlag;
};

// Stands in for the game: each query reads a field the test set, and goToScreen only records, so a
// redirect changes no screen and the same condition can fire again.
class FakeObserverContext : public EventObserverContext {
public:
    bool hasUiLayer() override { return uiLayer; }
    bool isGameOver() override { return gameOver; }
    std::string uiScreenName() override { return screenName; }
    // The map's operator[] adds a zero entry for an unseen name, so even a query leaves a mark in
    // played; the no-UI-layer test relies on played staying empty.
    int screenPlayedCount(const std::string& name) override { return played[name]; }
    void incrementScreenPlayed(const std::string& name) override { ++played[name]; }
    int destinationSectionId() override { return destination; }
    std::vector<ScreenGraph::Section> levelSections() override { return sections; }
    const QZPScoreRecord& currentScoreRecord() override { return score; }
    void goToScreen(const std::string& name, int sectionId, bool restartField, FieldPause pause,
                    bool scoreFlag) override
    {
        redirects.push_back({name, sectionId, restartField, pause, scoreFlag});
    }

    bool uiLayer = true;
    bool gameOver = false;
    std::string screenName = "Title";
    std::map<std::string, int> played;
    int destination = 0;
    std::vector<ScreenGraph::Section> sections;
    QZPScoreRecord score;
    std::vector<Redirect> redirects;
};

class EventObserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        // The catalogue is installed first, then the shared store is emptied so no model from an
        // earlier test remains.
        QZModelController::sharedInstance()->clean();
        model = dynamic_cast<QZModelObjectEventObserver*>(
            QZModelController::sharedInstance()->createModel("QZModelObjectEventObserver"));
        ASSERT_NE(model, nullptr);
        // This name is the redirect target; the game-over test expects goToScreen to receive
        // exactly it.
        model->nameAttribute()->setValue("Game Over Screen");
    }

    void TearDown() override
    {
        QZModelController::sharedInstance()->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    // Each setter finds its attribute by display name, so a renamed attribute in the catalogue
    // breaks these lookups.
    void setEvent(const std::string& eventType) { model->attributeNamed<QZPAttributeEnum>("Event Type")->setValue(eventType); }
    void setLimit(float limit) { model->attributeNamed<QZPAttributeFloat>("Limit Number")->setValue(limit); }
    void setPlays(float plays) { model->attributeNamed<QZPAttributeFloat>("Plays Before Redirect")->setValue(plays); }
    void setPause(bool pause) { model->attributeNamed<QZPAttributeBoolean>("Pause Current World")->setValue(pause); }
    // "Function" names both a group and the choice below it.
    void setFunction(const std::string& key)
    {
        // Every enum named Function is set, since both the group and its choice carry that name;
        // the assert then checks the model reports the key.
        for (int i = 0; i < model->attributeCount(); ++i) {
            auto* choice = dynamic_cast<QZPAttributeEnum*>(model->attributeAt(i));
            if (choice && choice->name() == "Function") choice->setValue(key);
        }
        ASSERT_EQ(model->function(), key);
    }

    // An observer as a newly built screen makes it.
    QZPObjectEventObserver* observer() { return QZPObjectEventObserver::create(model, context); }

    QZModelObjectEventObserver* model = nullptr;
    // Shared between the test and every observer it builds, so the test reads what those observers
    // recorded.
    std::shared_ptr<FakeObserverContext> context = std::make_shared<FakeObserverContext>();
};

} // namespace

TEST_F(EventObserverTest, GameOverRedirectsThroughTheModelsNameOnEveryUpdate)
{
    testing_support::LogCapture log;
    setEvent("kGameOver");
    QZPObjectEventObserver* watcher = observer();
    watcher->update(0.1f);
    EXPECT_TRUE(context->redirects.empty());
    context->gameOver = true;
    watcher->update(0.1f);
    watcher->update(0.1f); // a redirect that changed nothing is tried again
    // Game-over fires on every update while isGameOver holds, so two updates give two redirects
    // and two log lines.
    ASSERT_EQ(context->redirects.size(), 2u);
    EXPECT_EQ(context->redirects[0].name, "Game Over Screen");
    EXPECT_EQ(context->redirects[0].sectionId, 0);
    EXPECT_TRUE(context->redirects[0].restartField);
    EXPECT_TRUE(context->redirects[0].scoreFlag);
    EXPECT_EQ(log.count("[QZPObjectEventObserver] Got Game OVER in observer"), 2);
}

TEST_F(EventObserverTest, PauseFlagAndFunctionChooseThePauseModeAndTheRestart)
{
    struct Case {
        bool pause;
        const char* function;
        FieldPause fieldPause;
        bool restartField;
    };
    // The pause flag alone picks Pause or Resume; kStartCheckpointEvent turns the field restart
    // off, while kNoAction keeps it on.
    for (const Case c : {Case{true, "kNoAction", FieldPause::Pause, true},
                         Case{false, "kNoAction", FieldPause::Resume, true},
                         Case{true, "kStartCheckpointEvent", FieldPause::Pause, false}}) {
        setEvent("kGameOver");
        setPause(c.pause);
        setFunction(c.function);
        context->gameOver = true;
        context->redirects.clear();
        // A new observer each pass, so no state carries from one case to the next.
        observer()->update(0);
        ASSERT_EQ(context->redirects.size(), 1u);
        EXPECT_EQ(context->redirects[0].pause, c.fieldPause) << c.pause;
        EXPECT_EQ(context->redirects[0].restartField, c.restartField) << c.function;
    }
}

TEST_F(EventObserverTest, WithoutAUiLayerNothingIsTested)
{
    setEvent("kSecondPlay");
    context->uiLayer = false;
    QZPObjectEventObserver* watcher = observer();
    watcher->update(0);
    // Without a UI layer the observer stays armed, counts no play and redirects nowhere.
    EXPECT_TRUE(watcher->armed());
    EXPECT_TRUE(context->played.empty());
    EXPECT_TRUE(context->redirects.empty());
}

TEST_F(EventObserverTest, SecondPlayCountsTheFirstShowingAndRedirectsOnTheSecond)
{
    setEvent("kSecondPlay");
    setPlays(1);
    QZPObjectEventObserver* first = observer();
    first->update(0);
    first->update(0); // once per showing
    // Its one check done, the observer disarms and later updates do nothing.
    EXPECT_FALSE(first->armed());
    EXPECT_EQ(context->played["Title"], 1);
    EXPECT_TRUE(context->redirects.empty());

    // The count already equals the one play allowed before redirecting, so this observer redirects
    // and leaves the count at 1.
    observer()->update(0); // the screen is built again
    EXPECT_EQ(context->played["Title"], 1);
    ASSERT_EQ(context->redirects.size(), 1u);
}

TEST_F(EventObserverTest, LastSceneRedirectsOnlyForTheLastSectionOfItsWorld)
{
    testing_support::LogCapture log;
    setEvent("kLastScene");
    // World 7 holds 1, 3 and 5 in store order; world 8's section 9 comes between them.
    context->sections = {{1, 7}, {3, 7}, {9, 8}, {5, 7}};
    struct Case {
        int destination;
        bool redirects;
    };
    // 3 is not world 7's last section in store order (5 is), so no redirect; 5 is; 9 is world 8's
    // only section; 0 and 4 match no section.
    for (const Case c : {Case{3, false}, Case{5, true}, Case{9, true}, Case{0, false}, Case{4, false}}) {
        context->destination = c.destination;
        context->redirects.clear();
        QZPObjectEventObserver* watcher = observer();
        watcher->update(0);
        // The second update of each observer adds no redirect, so each case gives at most one.
        watcher->update(0);
        EXPECT_EQ(context->redirects.size(), c.redirects ? 1u : 0u) << c.destination;
    }
    // Logged only for the cases that redirect, 5 and 9.
    EXPECT_EQ(log.count("[QZPObjectEventObserver] Got \"Last Scene\" event in observer"), 2);
}

TEST_F(EventObserverTest, ScoreLimitsRedirectWhenTheValueReachesTheLimit)
{
    struct Case {
        const char* eventType;
        void (*set)(QZPScoreRecord& record, int value);
        const char* logLine;
    };
    // Each case pairs an event with the one score field it reads; distances are floats, so the int
    // value is converted.
    const Case cases[] = {
        {"kScoreSessionDistance", [](QZPScoreRecord& r, int v) { r.distance.session = static_cast<float>(v); },
         "session distance limit"},
        {"kScoreSessionPoints", [](QZPScoreRecord& r, int v) { r.points.session = v; }, "session points limit"},
        {"kScoreSessionCoins", [](QZPScoreRecord& r, int v) { r.coins.session = v; }, "session coins limit"},
        {"kScoreTotalDistance", [](QZPScoreRecord& r, int v) { r.distance.total = static_cast<float>(v); },
         "total distance limit"},
        {"kScoreTotalPoints", [](QZPScoreRecord& r, int v) { r.points.total = v; }, "total points limit"},
        {"kScoreTotalCoins", [](QZPScoreRecord& r, int v) { r.coins.total = v; }, "total coins limit"},
        {"kScoreBestDistance", [](QZPScoreRecord& r, int v) { r.distance.best = static_cast<float>(v); },
         "best distance limit"},
        {"kScoreBestPoints", [](QZPScoreRecord& r, int v) { r.points.best = v; }, "best points limit"},
        {"kScoreBestCoins", [](QZPScoreRecord& r, int v) { r.coins.best = v; }, "best coins limit"},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        setEvent(c.eventType);
        setLimit(10);
        // A default record resets every score field, so only the case's own field holds a value.
        context->score = QZPScoreRecord();
        context->redirects.clear();
        QZPObjectEventObserver* watcher = observer();
        // 9 is below the limit of 10, so nothing happens; 10 reaches it and redirects once.
        c.set(context->score, 9);
        watcher->update(0);
        EXPECT_TRUE(context->redirects.empty()) << c.eventType;
        c.set(context->score, 10);
        watcher->update(0);
        ASSERT_EQ(context->redirects.size(), 1u) << c.eventType;
        EXPECT_EQ(log.count(std::string("[QZPObjectEventObserver] an event observer got ") + c.logLine), 1)
            << c.eventType;
        EXPECT_TRUE(watcher->armed()); // score limits are tested every update
    }
}

TEST_F(EventObserverTest, AnUnknownEventDoesNothing)
{
    setEvent("kSomethingElse");
    context->gameOver = true;
    observer()->update(0);
    EXPECT_TRUE(context->redirects.empty());
}

TEST_F(EventObserverTest, AScreenBuildsAnObserverForItsModel)
{
    // The frames reader is swapped for one giving fixed frames while the screen is built, and
    // cleared at the end so later tests see none.
    ScreenModelAccess::setFramesReader([](const QZModel*) { return ScreenClock::Frames{0, 0, 0, false}; });
    QZModelScreen::findOrCreate("Hud")->addScreenChild(model);
    auto* screen = new QZPScreen();
    ASSERT_TRUE(screen->createObjectsFromModel("Hud"));
    ASSERT_EQ(screen->objects().size(), 1u);
    // The second member of each entry is the built object; the cast fails if the screen made
    // another kind.
    auto* built = dynamic_cast<QZPObjectEventObserver*>(screen->objects()[0].second);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->model(), model);
    // A freshly built observer starts armed, ready to test its event.
    EXPECT_TRUE(built->armed());
    // Made with new, the screen is released here by the test itself.
    screen->release();
    ScreenModelAccess::setFramesReader(nullptr);
}
