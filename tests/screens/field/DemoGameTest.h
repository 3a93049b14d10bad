#pragma once
// The bundled demo run headless from its main menu with the real screens,
// characters, obstacles and power-ups: the director is stepped frame by frame.

#include "engine/base/CCAffineTransform.h"
#include "engine/base/CCPoolManager.h"
#include "engine/base/Random.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/input/InputServices.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/scene/CCMenuItem.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/QZModelAsset.h"
#include "model/catalogue/QZModelComponentHealth.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObjectAssetUnit.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeFloat.h"
#include "objects/QZPFieldGeometry.h"
#include "objects/QZPObjectKinds.h"
#include "objects/gameplay/QZPCharacterHandle.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputController.h"
#include "screens/NodeChildren.h"
#include "screens/QZPScreen.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScreenObjectClasses.h"
#include "screens/field/QZPScreenScene.h"
#include "screens/ui/QZPScreenUi.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenStateTest.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DemoGameTest : public testing_support::ScreenStateTest {
protected:
    static inline const std::string kDemo = std::string(QZ_SOURCE_DIR) + "/demo";

    void SetUp() override
    {
        ScreenStateTest::SetUp();
        oldRoot = engine::CCFileUtils::sharedFileUtils()->getResourceRoot();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(kDemo);
        QZPObjectKinds::install();
        installScreenObjectClasses();
        QZPScreenNavigator::SceneHooks hooks;
        hooks.gameFieldScene = [] { return QZPScreenScene::scene(); };
        hooks.uiScene = [](bool splash) { return QZPScreenUi::scene(splash); };
        QZPScreenNavigator::setSceneHooks(hooks);
        setSceneKeySource([] { return QZPScreenNavigator::shared()->sceneKey(); });
        QZPInputController::setRunningScreenSource([]() -> QZPScreenHandle* { return QZPScreen::runningScreen(); });
    }
    void TearDown() override
    {
        // The screens and their objects go while the models they read still exist.
        engine::CCDirector::purgeDirector();
        QZPScreenNavigator::purgeShared();
        QZPInputController::purgeAll();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        // A screen that went with the pool, after the director, could not
        // take its touch controls out of the dispatcher the tests share.
        engine::InputServices::purge();
        QZPInputController::setRunningScreenSource(nullptr);
        QZPScreenNavigator::setSceneHooks({});
        setSceneKeySource(nullptr);
        QZPGameplaySettings::purge();
        resetNoise1D();
        ScreenStateTest::TearDown();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(oldRoot);
    }

    static bool load()
    {
        QZModelController* store = QZModelController::sharedInstance();
        store->clean();
        for (int step = 0; step < 100000; ++step) {
            store->setAutoRefresh(false, true);
            if (store->loadStep(kDemo + "/data")) {
                store->setAutoRefresh(true, true);
                return true;
            }
        }
        return false;
    }

    // The start node's first screen, as the loading sequence opens it, with
    // the stored progress and every character's lives; a character index of
    // 0 or more selects that character. The effects' noise tables are
    // dropped with the seed: a process draws them from the generator once, at
    // their first use in a game, so without this only the first game in the
    // process would make those draws and later ones would play differently.
    static bool openMenu(int character = -1, uint32_t seed = 1234)
    {
        engine::Random::seed(seed);
        resetNoise1D();
        if (!load()) return false;
        QZPSettingsController::shared()->load();
        if (character >= 0) QZPSettingsController::shared()->setSelectedCharacter(character);
        for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelComponentHealth"))
            if (auto* health = dynamic_cast<QZModelComponentHealth*>(model)) health->setLivesLeft(health->lives());
        QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
        if (!navigator->pushUi("Load", false)) return false;
        engine::CCScene* scene = navigator->currentScene();
        if (!scene) return false;
        engine::CCDirector::sharedDirector()->runWithScene(scene);
        return true;
    }

    static QZPScreenScene* field()
    {
        QZPGameField* current = QZPScreenNavigator::shared()->currentGameField();
        return current ? dynamic_cast<QZPScreenScene*>(current->fieldNode()) : nullptr;
    }

    // The field's live character (with `dyingToo`, also one that is dying),
    // or null.
    static QZPObject* character(bool dyingToo = false)
    {
        QZPScreenScene* f = field();
        if (!f) return nullptr;
        const int past = dyingToo ? kObjectStateRemoved : kObjectStateDying;
        for (engine::CCNode* node : NodeChildren::list(f->worldNode())) {
            auto* object = dynamic_cast<QZPObject*>(node);
            if (object && object->typeFlags() == kObjectTypeCharacter && object->state() < past) return object;
        }
        return nullptr;
    }

    // The live character's handle, or null.
    static QZPCharacterHandle* liveHandle()
    {
        QZPCharacterHandle* found = nullptr;
        QZPScreenScene* f = field();
        if (!f) return nullptr;
        f->inputController()->visitCharacters([&](QZPCharacterHandle& c) {
            if (!found && c.characterState() < kObjectStateDying) found = &c;
        });
        return found;
    }

    // Leaves the level only its start and the section of that name, which
    // follows the start straight away; answers that section, or null.
    static QZModelLevelSection* keepOnlySection(const std::string& name)
    {
        QZModelLevelSection* kept = nullptr;
        for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelLevelSection")) {
            auto* section = dynamic_cast<QZModelLevelSection*>(model);
            if (section->name() == name) kept = section;
            else if (!section->isInitSection()) section->setExcluded(true);
        }
        if (kept) dynamic_cast<QZPAttributeFloat*>(kept->attributeByName("Start Distance"))->setValue(0);
        return kept;
    }

    // The jump key held for a full jump and, for a double jump, pressed again
    // at the top of the first; let go at release() or at the end of its scope.
    class HeldJump {
    public:
        explicit HeldJump(bool twice) : m_again(twice)
        {
            QZPInputController::shared()->actionBegin(kCharacterJumpButton);
        }
        ~HeldJump() { release(); }
        HeldJump(const HeldJump&) = delete;
        HeldJump& operator=(const HeldJump&) = delete;

        // Once a frame, before the step, with the character's height: whether
        // it has stopped rising since its take-off. The first such frame of a
        // double jump presses the key again instead and answers false.
        bool toppedOut(float y)
        {
            const bool top = m_frames++ > 5 && y <= m_lastY;
            m_lastY = y;
            if (!top || !m_again) return top;
            QZPInputController::shared()->actionEnd(kCharacterJumpButton);
            QZPInputController::shared()->actionBegin(kCharacterJumpButton);
            m_again = false;
            return false;
        }

        void release()
        {
            if (m_held) QZPInputController::shared()->actionEnd(kCharacterJumpButton);
            m_held = false;
        }

    private:
        bool m_again;
        bool m_held = true;
        int m_frames = 0;
        float m_lastY = 0;
    };

    static constexpr int kEscape = 0x01000000;

    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i) engine::CCDirector::sharedDirector()->stepFrame(1.0f / 60);
    }

    // A key as the desktop sends it: a key bound to an on-screen button
    // presses it; Escape taken by none is the back key.
    static void tap(int key)
    {
        if (QZPInputController::pressBoundButtons(key, QZPScreen::topScreen())) {
            step(3);
            QZPInputController::releaseBoundButtons(key);
        } else if (key == kEscape) {
            engine::CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(engine::kTypeBackClicked);
            step(3);
        }
        step(1);
    }

    // The menu opened with that character selected, its Play pressed with
    // Space as the desktop sends it, and `frames` frames of the game run.
    static bool playFromMenu(int character, int frames)
    {
        if (!openMenu(character)) return false;
        step(30);
        if (!QZPInputController::pressBoundButtons(32, QZPScreen::topScreen())) return false;
        step(4);
        QZPInputController::releaseBoundButtons(32);
        step(frames);
        return true;
    }

    // The menu opened with the Runner selected, its Play pressed with Space,
    // and the frames until the runner lives; whether it does.
    static bool runnerPlays()
    {
        if (!openMenu(0)) return false;
        step(30);
        tap(32); // Space: the menu's Play
        untilLive();
        return character() != nullptr;
    }

    static std::string uiKey() { return QZPScreenNavigator::shared()->currentUiKey(); }

    // Where a node shows in the window, in design points.
    static engine::CCPoint shownAt(engine::CCNode* node)
    {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // The shown UI screen's object of the model of that name, or null.
    static engine::CCNode* shownObject(const std::string& name)
    {
        auto* screen = dynamic_cast<QZPScreen*>(QZPScreenNavigator::shared()->currentUiLayer());
        if (!screen) return nullptr;
        for (const auto& entry : screen->objects())
            if (entry.first->name() == name) return entry.second;
        return nullptr;
    }

    // A node's box in design coordinates, as the window shows it.
    static engine::CCRect shownBox(engine::CCNode* node)
    {
        return engine::CCRectApplyAffineTransform(node->boundingBox(), node->getParent()->nodeToWorldTransform());
    }

    // The shown HUD's visible buttons, by their model's name.
    static std::vector<std::pair<std::string, engine::CCRect>> hudButtons()
    {
        std::vector<std::pair<std::string, engine::CCRect>> boxes;
        auto* hud = dynamic_cast<QZPScreen*>(QZPScreenNavigator::shared()->currentUiLayer());
        if (!hud) return boxes;
        for (const auto& entry : hud->objects())
            if (entry.first->className().find("Button") != std::string::npos && entry.second->isVisible())
                boxes.emplace_back(entry.first->name(), shownBox(entry.second));
        return boxes;
    }

    // Takes the level's ground away from `from` to `to` (world x); how many tiles went.
    static int openGap(float from, float to)
    {
        int removed = 0;
        for (engine::CCNode* node : NodeChildren::list(field()->worldNode())) {
            auto* object = dynamic_cast<QZPObject*>(node);
            if (!object || !object->model() || object->model()->name() != "Ground") continue;
            if (object->getPositionX() + 64 < from || object->getPositionX() - 64 > to) continue;
            object->setState(kObjectStateRemoved);
            ++removed;
        }
        return removed;
    }

    // Presses the shown menu's button of that name as a click does.
    static bool pressMenuButton(const std::string& name)
    {
        auto* item = dynamic_cast<engine::CCMenuItem*>(shownObject(name));
        if (!item) return false;
        item->selected();
        item->unselected();
        item->activate();
        return true;
    }

    // The id of the first section the field added since the log began.
    static std::string firstSectionAdded(const testing_support::LogCapture& log)
    {
        const std::string mark = "add level section: ";
        for (const std::string& line : log.lines())
            if (const size_t at = line.find(mark); at != std::string::npos) return line.substr(at + mark.size());
        return "none";
    }

    // Spikes on the ground ahead of the live runner: the life ends there.
    static void spikesAhead()
    {
        QZPObject* live = character();
        QZModelObjectAssetUnit* spikes = placedUnit("Spikes");
        if (!live || !spikes || !field()) return;
        QZPScreenScene::Placement placement;
        placement.model = spikes;
        placement.x = live->getPositionX() + 200 - spikes->positionAt(0, 0).x;
        field()->createObject(placement);
    }

    // Until the runner has died (the field has no live character).
    static void dieOnSpikes()
    {
        spikesAhead();
        for (int frame = 0; frame < 300 && field() && field()->inputController()->hasLiveCharacter(); ++frame)
            step(1);
    }

    static void untilLive()
    {
        for (int frame = 0; frame < 600 && field() && !field()->inputController()->hasLiveCharacter(); ++frame)
            step(1);
    }

    // Every life lost on spikes, until the game-over screen (of that key) shows.
    static void untilGameOver(const std::string& gameOverKey = "QZPScreenGameOver")
    {
        for (int life = 0; life < 3 && field() && !field()->isGameOver(); ++life) {
            untilLive();
            dieOnSpikes();
        }
        for (int frame = 0; frame < 600 && uiKey() != gameOverKey; ++frame) step(1);
    }

    // A placed unit of the level whose asset has that name, or null.
    static QZModelObjectAssetUnit* placedUnit(const std::string& assetName)
    {
        for (QZModel* m : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectAssetUnit")) {
            auto* unit = dynamic_cast<QZModelObjectAssetUnit*>(m);
            auto* asset = unit ? dynamic_cast<QZModelAsset*>(unit->asset()) : nullptr;
            if (asset && asset->name() == assetName) return unit;
        }
        return nullptr;
    }

    std::string oldRoot;
};
