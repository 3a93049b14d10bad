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
    for (const bool ownHero : {true, false}) {
        SCOPED_TRACE(ownHero ? "with its own hero" : "without a hero");
        TearDown();
        SetUp();
        // The first world's hero stands in its first section, which the field starts from.
        QZModelObjectAssetCharacter* firstHero = placeCharacter(section(1000, true), CCPoint(300, 300));
        section(1000, false, 1, secondWorld);
        QZModelLevelSection* secondInit = section(1000, true, 1, secondWorld);
        QZModelObjectAssetCharacter* secondHero = ownHero ? placeCharacter(secondInit, CCPoint(500, 200)) : nullptr;

        QZPScreenScene* first = start();
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(heroes(first), ids({firstHero}));
        QZPScreenScene* second = moveToSecondWorld(first);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->sceneModel(), secondWorld);
        EXPECT_EQ(heroes(second), ownHero ? ids({secondHero}) : ids({}));
    }
}
