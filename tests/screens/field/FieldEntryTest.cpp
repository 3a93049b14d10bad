// How a field is entered: which hero it places (its own world's, from the
// section it starts at) and whether the game starts afresh with full lives
// or goes on with the lives left.

#include "tests/screens/field/FieldFixture.h"

#include "model/catalogue/QZModelObjectAssetScreenJump.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeString.h"
#include "objects/QZPObjectAssetScreenJump.h"
#include "screens/QZPObjectButton.h"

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
        // The field's HUD leads to the second world too, as a "next level" button does.
        m_graph->link("Hud", "Next", "Level2");
        secondWorld = QZModelScreenScene::findOrCreate("Level2");
        QZPObjectAsset::registerKind("QZModelObjectAssetScreenJump", &QZPObjectAssetScreenJump::create);
    }
    void TearDown() override
    {
        QZPObjectAsset::unregisterKind("QZModelObjectAssetScreenJump");
        FieldFixture::TearDown();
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

    // A button of that action, named like the output it follows, on the UI screen with that key.
    QZModelObjectButton* buttonOn(const std::string& screenKey, const std::string& action, const std::string& name)
    {
        auto* button = create<QZModelObjectButton>("QZModelObjectButton");
        button->actionAttribute()->setValue(action);
        button->nameAttribute()->setValue(name);
        QZModelScreen::findOrCreate(screenKey)->addScreenChild(button);
        return button;
    }

    // Presses the button of that model on the field's overlay, then runs a frame.
    static bool pressOnOverlay(QZPScreenScene* field, const QZModelObjectButton* model)
    {
        auto* overlay = dynamic_cast<QZPScreen*>(field->overlay());
        if (!overlay) return false;
        for (QZPObjectButton* button : overlay->buttons()) {
            if (button->model() != model) continue;
            button->activate();
            step(1);
            return true;
        }
        return false;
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
    // A fresh game starts from a screen that is not a game field, or is a field
    // restarting itself; a move from one field into another keeps the lives,
    // whichever button or jump makes it and whether it restarts the new field.
    struct Case {
        const char* move;
        bool inField; // the move is made from a field already playing
        std::function<QZPScreenScene*(QZPScreenScene*)> run;
        int livesAfter;
    };
    const CCPoint kJumpAt(700, 300);
    const QZModelObjectButton* nextButton = nullptr;
    const QZModelObjectButton* playAgainButton = nullptr;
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
        {"the game-over screen's play again", true,
         [&playAgainButton](QZPScreenScene* field) -> QZPScreenScene* {
             field->setGameOver(true); // the last life is gone
             if (!field->isGameOver() || !QZPScreenNavigator::shared()->pushUi("Over", false)) return nullptr;
             field->refreshOverlay();
             return pressOnOverlay(field, playAgainButton) ? runningField() : nullptr;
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
        {"from one field to the next with the restart flag", true,
         [this](QZPScreenScene* field) { return moveToSecondWorld(field, true); }, 1},
        {"a HUD button into another field", true,
         [&nextButton](QZPScreenScene* field) -> QZPScreenScene* {
             if (!pressOnOverlay(field, nextButton)) return nullptr;
             QZPScreenScene* to = runningField();
             return to != field ? to : nullptr;
         },
         1},
        {"a screen jump into another field", true,
         [this, kJumpAt](QZPScreenScene* field) -> QZPScreenScene* {
             StandInCharacter* hero = character(field);
             if (!hero) return nullptr;
             hero->setBodyPosition(kJumpAt); // the hero runs into it
             for (int frame = 0; frame < 10 && runningField() == field; ++frame) step(1);
             QZPScreenScene* to = runningField();
             return to != field ? to : nullptr;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        TearDown();
        SetUp();
        QZModelLevelSection* first = section(1000);
        placeCharacter(first, CCPoint(300, 300));
        placeCharacter(section(1000, true, 1, secondWorld), CCPoint(300, 300));
        QZModelComponentHealth* health = giveLives(3);
        nextButton = buttonOn("Hud", "kNoAction", "Next");
        playAgainButton = buttonOn("Over", "kRestartButton", "Again");
        // Away from the hero, leading through the field's "Next" output; a
        // plain jump restarts the field it opens.
        auto* jump = create<QZModelObjectAssetScreenJump>("QZModelObjectAssetScreenJump");
        jump->nameAttribute()->setValue("Next");
        jump->setPosition(kJumpAt);
        first->addChildObject(jump);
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
