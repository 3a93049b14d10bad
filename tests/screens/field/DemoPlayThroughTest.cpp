// The bundled demo played headless from its main menu with the real
// character, obstacles and power-ups: keys go in as the desktop sends them
// (a key bound to an on-screen button presses it, else the game keys of the
// general settings start and end actions, Escape is back), the director is
// stepped frame by frame, and an autopilot reading the live field presses
// and releases the jump key.

#include "engine/base/CCPoolManager.h"
#include "engine/base/Random.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/QZModelComponentHealth.h"
#include "model/catalogue/QZModelObject.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "objects/QZPObjectAsset.h"
#include "objects/QZPObjectAssetPowerup.h"
#include "objects/QZPObjectKinds.h"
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
#include "tests/screens/field/DemoAutopilot.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenStateTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testing_support::LogCapture;

namespace {

constexpr int kEscape = 0x01000000;
constexpr int kSpace = 32;

// One input: at `frame` the key (editor code) goes down or up.
struct Input {
    int frame;
    int key;
    bool down;
};

class DemoPlayThrough : public DemoGameTest {
protected:
    // The start node's first screen, with the random numbers the run was fitted to.
    static bool openMenu() { return DemoGameTest::openMenu(-1, 3); }

    // The game key's action of the general settings, 0 for none.
    static int actionFor(int key)
    {
        auto* s = dynamic_cast<QZModelGeneralSettings*>(
            QZModelController::sharedInstance()->firstModelOfClass("QZModelGeneralSettings"));
        if (!s) return 0;
        if (key == s->jumpKey()) return kCharacterJumpButton;
        if (key == s->moveRightKey()) return kCharacterMoveRightButton;
        if (key == s->moveLeftKey()) return kCharacterMoveLeftButton;
        if (key == s->moveUpKey()) return kCharacterMoveUpButton;
        if (key == s->moveDownKey()) return kCharacterMoveDownButton;
        return 0;
    }

    static void send(const Input& input)
    {
        QZPScreen* top = QZPScreen::topScreen();
        if (input.down) {
            if (QZPInputController::pressBoundButtons(input.key, top)) return;
            if (const int action = actionFor(input.key)) {
                QZPInputController::shared()->actionBegin(action);
                return;
            }
            if (input.key == kEscape)
                engine::CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(engine::kTypeBackClicked);
            return;
        }
        if (QZPInputController::releaseBoundButtons(input.key)) return;
        if (const int action = actionFor(input.key)) QZPInputController::shared()->actionEnd(action);
    }

    // The section model of that name, or null.
    static QZModel* sectionNamed(const std::string& name)
    {
        for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelLevelSection"))
            if (model->name() == name) return model;
        return nullptr;
    }

    // Plays `inputs` from the menu until `frames` frames have run, calling
    // `watch` after every frame.
    template <class Watch> static void play(const std::vector<Input>& inputs, int frames, Watch watch)
    {
        size_t next = 0;
        for (int frame = 0; frame < frames; ++frame) {
            while (next < inputs.size() && inputs[next].frame == frame) send(inputs[next++]);
            engine::CCDirector::sharedDirector()->stepFrame(1.0f / 60);
            watch(frame);
        }
    }
};

// What a player sees, gathered while the run goes.
struct Seen {
    std::vector<std::string> uiKeys;   // each overlay or menu key when it first shows
    int firstPausedFrame = -1;
    int resumedFrame = -1;
    int checkpointFrame = -1;
    engine::CCPoint checkpoint;
    std::vector<int> deaths;           // frames at which the last character died
    std::vector<float> restartX;       // the character's x on the first frame of each life
    std::vector<float> givenUpX;       // where the autopilot stopped playing, one a life
    int deathsWhilePlaying = 0;        // deaths before the autopilot gave up: its mistakes
    int coinsBeforeFirstDeath = 0;
    int gameOverFrame = -1;
    std::vector<float> endState;       // world and object positions, scores at game over
    int sectionsAdded = 0;
    bool spikesStreamed = false;
    bool nightStreamed = false;
    std::vector<int> portalFrames;     // frames at which the portal carried the runner across its gap
    int jumps = 0;
};

// The main menu's Play (Space), a pause and resume (Escape twice); then the
// autopilot plays each life well up to its goal and gives up there, so the
// runner dies at the next gap, hazard or wall: the first life after two and a
// half sections and ten coins, the second after four sections (across the
// night section's portal), the third once past the checkpoint flag (the
// first two lives jump over that flag, so it is taken on the last).
// M on the game-over screen leads back to the menu.
constexpr float kSection = 2304;
const std::vector<float> kGiveUpX = {2.5f * kSection, 4 * kSection};
constexpr float kPastCheckpoint = 600;
constexpr int kFirstLifeCoins = 10;
// A hit kills at once (the health has no death delay): the life ends a
// frame or two after the touch, so a death that soon after giving up was a
// hit while still playing.
constexpr int kDeathDelayFrames = 3;
constexpr int kMenuKey = 'M';
constexpr int kMenuDelay = 60;     // frames on the game-over screen before M
constexpr int kFrameLimit = 12000; // far beyond a run; a stuck run stops here
// The "Night" section's portal sends the runner 660 pixels on, across its gap.
constexpr float kPortalLeap = 300;
// A runner that comes out of the exit portal runs on, past the gate.
constexpr int kAfterPortalFrames = 90;

bool isCheckpoint(const QZPObject& object)
{
    const auto* powerup = dynamic_cast<const QZPObjectAssetPowerup*>(&object);
    return powerup && powerup->powerupType() == "kPowerupCheckpoint";
}

class ScriptedRun : public DemoPlayThrough {
protected:
    Seen run()
    {
        Seen seen;
        if (!openMenu()) return seen;
        LogCapture log;
        DemoAutopilot pilot([](int key, bool down) { send({0, key, down}); });
        pilot.treatAs(DemoAutopilot::Kind::Avoid,
                      [&seen](const QZPObject& o) { return seen.deaths.size() < 2 && isCheckpoint(o); });
        pilot.treatAs(DemoAutopilot::Kind::Goal,
                      [&seen](const QZPObject& o) { return seen.deaths.size() == 2 && isCheckpoint(o); });
        const std::vector<Input> opening = {{30, kSpace, true},   {34, kSpace, false},   {200, kEscape, true},
                                            {203, kEscape, false}, {260, kEscape, true}, {263, kEscape, false}};
        const std::string menu = QZPScreenNavigator::shared()->currentUiKey();
        bool live = false;
        bool wasPaused = false;
        int menuFrame = -1;
        int givenUpFrame = -1;
        float lastX = 0;
        seen.uiKeys.push_back(menu);
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            for (const Input& input : opening)
                if (input.frame == frame) send(input);
            if (frame == menuFrame) send({frame, kMenuKey, true});
            if (frame == menuFrame + 3) send({frame, kMenuKey, false});
            engine::CCDirector::sharedDirector()->stepFrame(1.0f / 60);

            const std::string ui = QZPScreenNavigator::shared()->currentUiKey();
            if (seen.uiKeys.back() != ui) seen.uiKeys.push_back(ui);
            if (ui == menu && seen.gameOverFrame >= 0) break;
            QZPScreenScene* f = field();
            if (!f) continue;
            if (f->isPaused() && !wasPaused && !f->isGameOver() && seen.firstPausedFrame < 0) seen.firstPausedFrame = frame;
            if (!f->isPaused() && wasPaused && seen.resumedFrame < 0 && seen.firstPausedFrame >= 0) seen.resumedFrame = frame;
            wasPaused = f->isPaused();
            const QZPCheckpointRecord* record = currentCheckpointRecord();
            if (record && record->position != engine::CCPoint(0, 0) && seen.checkpointFrame < 0) {
                seen.checkpointFrame = frame;
                seen.checkpoint = record->position;
            }
            QZPObject* runner = character();
            const bool nowLive = f->inputController()->hasLiveCharacter();
            if (nowLive && !live) {
                if (runner) seen.restartX.push_back(runner->getPositionX());
                pilot.setGivingUp(false);
            }
            if (!nowLive && live) {
                seen.deaths.push_back(frame);
                if (!pilot.isGivingUp() || frame - givenUpFrame < kDeathDelayFrames) ++seen.deathsWhilePlaying;
                if (seen.deaths.size() == 1) seen.coinsBeforeFirstDeath = scoreRecordFor("").coins.session;
            }
            // Nothing else moves the runner that far in one frame.
            if (runner && live && nowLive && runner->getPositionX() > lastX + kPortalLeap)
                seen.portalFrames.push_back(frame);
            if (runner) lastX = runner->getPositionX();
            live = nowLive;
            if (runner && !pilot.isGivingUp() && !f->isPaused()) {
                const size_t life = seen.deaths.size();
                const float x = runner->getPositionX();
                bool done = seen.checkpointFrame >= 0 && x >= seen.checkpoint.x + kPastCheckpoint;
                if (life < kGiveUpX.size()) done = x >= kGiveUpX[life];
                if (life == 0) done = done && scoreRecordFor("").coins.session >= kFirstLifeCoins;
                if (done) {
                    pilot.setGivingUp(true);
                    givenUpFrame = frame;
                    seen.givenUpX.push_back(x);
                }
            }
            pilot.update(f->isPaused() ? nullptr : runner);
            if (f->isGameOver() && seen.gameOverFrame < 0) {
                seen.gameOverFrame = frame;
                menuFrame = frame + kMenuDelay;
                seen.endState.push_back(f->worldNode()->getPositionX());
                seen.endState.push_back(f->worldNode()->getPositionY());
                for (engine::CCNode* node : NodeChildren::list(f->worldNode())) {
                    seen.endState.push_back(node->getPositionX());
                    seen.endState.push_back(node->getPositionY());
                }
                seen.endState.push_back(scoreRecordFor("").distance.session);
                seen.endState.push_back(static_cast<float>(scoreRecordFor("").coins.total));
                seen.endState.push_back(static_cast<float>(currentScoreRecord().points.session));
            }
        }
        seen.jumps = pilot.presses();
        seen.sectionsAdded = log.count("add level section:");
        if (QZModel* spikes = sectionNamed("Spikes"))
            seen.spikesStreamed = log.contains("add level section: " + std::to_string(spikes->id()));
        if (QZModel* night = sectionNamed("Night"))
            seen.nightStreamed = log.contains("add level section: " + std::to_string(night->id()));

        return seen;
    }
};

} // namespace

TEST_F(ScriptedRun, FromTheMenuThroughTheSectionsToGameOverAndBack)
{
    const Seen seen = run();
    const std::string menu = "QZPScreenMainMenu";
    ASSERT_GE(seen.uiKeys.size(), 2u) << "the menu never led anywhere";
    // Menu, the game with its HUD, the pause screen, the HUD again, the game-over screen, the menu.
    EXPECT_EQ(seen.uiKeys, (std::vector<std::string>{menu, "QZPScreenHud", "QZPScreenPause", "QZPScreenHud",
                                                     "QZPScreenGameOver", menu}));
    EXPECT_GE(seen.firstPausedFrame, 200);
    EXPECT_GE(seen.resumedFrame, 260);

    // Sections streamed as the runner went, the checkpoint's among them.
    EXPECT_GE(seen.sectionsAdded, 8);
    EXPECT_TRUE(seen.spikesStreamed);

    // The night section came, and its portal carried the runner across the
    // gap: each time it came out and ran on, the life not lost there.
    EXPECT_TRUE(seen.nightStreamed);
    ASSERT_GE(seen.portalFrames.size(), 1u) << "the portal never carried the runner";
    for (int portal : seen.portalFrames)
        for (int death : seen.deaths) EXPECT_FALSE(death > portal && death < portal + kAfterPortalFrames) << portal;

    // Coins picked up on the way count in the HUD's record.
    EXPECT_GE(seen.coinsBeforeFirstDeath, kFirstLifeCoins);

    // Three deaths, each after the autopilot gave up (none by its mistake):
    // two restarts from the start of the level, then game over; the
    // checkpoint flag was reached on the last life.
    ASSERT_EQ(seen.deaths.size(), 3u);
    EXPECT_EQ(seen.givenUpX.size(), 3u);
    EXPECT_EQ(seen.deathsWhilePlaying, 0);
    EXPECT_GT(seen.jumps, 10);
    ASSERT_EQ(seen.restartX.size(), 3u);
    // Each life starts where the level places the runner, not at the flag.
    QZModel* placed = QZModelController::sharedInstance()->firstModelOfClass("QZModelObjectAssetCharacter");
    ASSERT_NE(dynamic_cast<QZModelObject*>(placed), nullptr);
    for (float x : seen.restartX) EXPECT_NEAR(x, dynamic_cast<QZModelObject*>(placed)->positionAt(0, 0).x, 20);
    ASSERT_GE(seen.checkpointFrame, 0) << "no checkpoint reached";
    EXPECT_GT(seen.checkpointFrame, seen.deaths[1]);
    EXPECT_LT(seen.checkpointFrame, seen.deaths[2]);
    EXPECT_GT(seen.checkpoint.x, 0);
    EXPECT_GT(seen.gameOverFrame, seen.deaths[2]);

    // Back on the menu: no game field, and the coins collected are kept in the
    // global record and in the saved progress.
    EXPECT_EQ(QZPScreenNavigator::shared()->currentGameField(), nullptr);
    const int coins = scoreRecordFor("").coins.total;
    EXPECT_GT(coins, seen.coinsBeforeFirstDeath);
    QZPSettingsController::shared()->save();
    gScoreRecords.clear();
    QZPSettingsController::purge();
    QZPSettingsController::shared()->load();
    EXPECT_EQ(scoreRecordFor("").coins.total, coins);

    // Play again: a fresh game with all three lives.
    play({{10, kSpace, true}, {14, kSpace, false}}, 120, [](int) {});
    QZPScreenScene* again = field();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->inputController()->hasLiveCharacter());
    ASSERT_NE(again->livesModel(), nullptr);
    EXPECT_EQ(again->livesModel()->livesLeft(), 3);
    EXPECT_FALSE(again->isGameOver());
}

// The same seed plays the same game whether it is the first in the process
// or a later one: the second run starts after the first has built every
// lazily made table and cache.
TEST_F(ScriptedRun, TwoRunsEndTheSame)
{
    const Seen first = run();
    TearDown();
    SetUp();
    const Seen second = run();
    ASSERT_FALSE(first.endState.empty());
    EXPECT_EQ(first.deaths, second.deaths);
    EXPECT_EQ(first.jumps, second.jumps);
    EXPECT_EQ(first.sectionsAdded, second.sectionsAdded);
    EXPECT_EQ(first.portalFrames, second.portalFrames);
    EXPECT_EQ(first.gameOverFrame, second.gameOverFrame);
    EXPECT_EQ(first.endState, second.endState);
}
