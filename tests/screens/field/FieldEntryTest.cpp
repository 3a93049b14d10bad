// How a field is entered: which hero it places (its own world's, from the
// section it starts at) and whether the game starts afresh with full lives
// or goes on with the lives left.

#include "tests/screens/field/FieldFixture.h"

#include <functional>
#include <initializer_list>

using engine::CCPoint;

namespace {

class FieldEntry : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        // A second world reached from the first through its "Next" output,
        // and a menu that is not a game field, from which "Play" starts the first.
        m_graph->addScene("Level2");
        m_graph->link("Level", "Next", "Level2");
        m_graph->addStart();
        m_graph->addUi("Menu");
        m_graph->link("QZPScreenStart", "Menu", "Menu");
        m_graph->link("Menu", "Play", "Level");
        secondWorld = QZModelScreenScene::findOrCreate("Level2");
    }

    // The field the director runs now.
    static QZPScreenScene* runningField() { return dynamic_cast<QZPScreenScene*>(QZPScreen::runningScreen()); }

    // The live characters on the field, by the id of the placed model each
    // was made from (its tag).
    static std::vector<int> heroes(QZPScreenScene* field)
    {
        std::vector<int> found;
        for (engine::CCNode* node : NodeChildren::list(field->worldNode())) {
            auto* c = dynamic_cast<StandInCharacter*>(node);
            if (c && c->state() < kObjectStateDying) found.push_back(c->getTag());
        }
        return found;
    }
    static std::vector<int> ids(std::initializer_list<const QZModel*> models)
    {
        std::vector<int> found;
        for (const QZModel* model : models) found.push_back(static_cast<int>(model->id()));
        return found;
    }

    // The first field moves on to the second world as a screen jump does.
    QZPScreenScene* moveToSecondWorld(QZPScreenScene* from, bool restart = false)
    {
        from->showScreen("Next", false, restart, true);
        step(1);
        QZPScreenScene* to = runningField();
        return to != from ? to : nullptr;
    }

    // The menu as the running screen, then "Play" into the first world.
    QZPScreenScene* playFromMenu()
    {
        QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
        if (!navigator->pushUi("Menu", false)) return nullptr;
        engine::CCDirector::sharedDirector()->runWithScene(navigator->currentScene());
        step(1);
        if (!navigator->changeScene("Play", true, false)) return nullptr;
        engine::CCDirector::sharedDirector()->replaceScene(navigator->currentScene());
        step(1);
        return runningField();
    }

    QZModelScreenScene* secondWorld = nullptr;
};

} // namespace

TEST_F(FieldEntry, TheFirstEntryPlacesTheHeroOfAnInitSectionThatIsNotFirst)
{
    section(1000);
    QZModelObjectAssetCharacter* hero = placeCharacter(section(1000, true), CCPoint(300, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(heroes(field), ids({hero}));
}

TEST_F(FieldEntry, ASecondWorldPlacesItsOwnHeroOrNone)
{
    enum class Second { OwnHero, NoHero, NoSections };
    for (const Second kind : {Second::OwnHero, Second::NoHero, Second::NoSections}) {
        const bool ownHero = kind == Second::OwnHero;
        SCOPED_TRACE(ownHero ? "with its own hero" : kind == Second::NoHero ? "without a hero" : "without sections");
        TearDown();
        SetUp();
        // The first world's hero stands in its first section, which the field starts from.
        QZModelObjectAssetCharacter* firstHero = placeCharacter(section(1000, true), CCPoint(300, 300));
        QZModelObjectAssetCharacter* secondHero = nullptr;
        if (kind != Second::NoSections) {
            section(1000, false, 1, secondWorld);
            QZModelLevelSection* secondInit = section(1000, true, 1, secondWorld);
            if (ownHero) secondHero = placeCharacter(secondInit, CCPoint(500, 200));
        }

        QZPScreenScene* first = start();
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(heroes(first), ids({firstHero}));
        QZPScreenScene* second = moveToSecondWorld(first);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->sceneModel(), secondWorld);
        EXPECT_EQ(heroes(second), ownHero ? ids({secondHero}) : ids({}));
    }
}

TEST_F(FieldEntry, OnlyAFreshGameFillsTheLives)
{
    // "Lives" 3 with one left: each move either starts a fresh game or goes on.
    struct Case {
        const char* move;
        bool inField; // the move is made from a field already playing
        std::function<QZPScreenScene*(QZPScreenScene*)> run;
        int livesAfter;
    };
    const Case cases[] = {
        {"the first field of the run", false, [this](QZPScreenScene*) { return start(); }, 3},
        {"from a menu into a field", false, [this](QZPScreenScene*) { return playFromMenu(); }, 3},
        {"restart from the start", true,
         [](QZPScreenScene* field) {
             field->restartFromStart();
             return field;
         },
         3},
        {"the field's own Restart", true,
         [](QZPScreenScene* field) {
             field->restartAction(nullptr);
             return field;
         },
         3},
        {"a restart after a lost life", true,
         [](QZPScreenScene* field) {
             field->requestRestart();
             step(1);
             return field;
         },
         1},
        {"from one field to the next", true,
         [this](QZPScreenScene* field) { return moveToSecondWorld(field); }, 1},
        {"from one field to the next, restarting it from the start", true,
         [this](QZPScreenScene* field) { return moveToSecondWorld(field, true); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        TearDown();
        SetUp();
        placeCharacter(section(1000), CCPoint(300, 300));
        placeCharacter(section(1000, true, 1, secondWorld), CCPoint(300, 300));
        QZModelComponentHealth* health = giveLives(3);
        QZPScreenScene* field = nullptr;
        if (c.inField) {
            field = start();
            ASSERT_NE(field, nullptr);
        }
        health->setLivesLeft(1);
        field = c.run(field);
        ASSERT_NE(field, nullptr);
        ASSERT_FALSE(heroes(field).empty());
        EXPECT_EQ(field->livesModel(), health);
        EXPECT_EQ(health->livesLeft(), c.livesAfter);
    }
}
