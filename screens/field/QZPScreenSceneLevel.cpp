// The life of a level on the game field: resetting and refilling it (from
// its first section, the destination section or a stored checkpoint),
// checkpoints, the death of the last character with its lives, game over,
// restarts, pause and resume, the overlay and its heads-up keys, the back
// key, and the small services runtime objects call.
#include "screens/field/QZPScreenScene.h"

#include "engine/base/Log.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "engine/scene/CCSprite.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObjectButtonPowerup.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/catalogue/QZModelScreenScene.h"
#include "model/catalogue/QZModelSound.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPFieldGeometry.h"
#include "objects/QZPObject.h"
#include "objects/QZPObjectAsset.h"
#include "objects/QZPObjectAssetPowerup.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/gameplay/QZPSwitchStates.h"
#include "screens/QZPObjectButton.h"
#include "screens/NodeChildren.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/field/RetainedChildren.h"
#include "screens/ui/QZPScreenUi.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "services/QZPlatformServices.h"

#include <algorithm>
#include <cstdlib>

using engine::CCNode;
using engine::CCPoint;
using engine::RefPtr;

namespace {

// The travelled distance a reset starts from; restoring a checkpoint adds the length of the saved
// camera offset on top of it.
constexpr float kStartTravelled = 1400;
// runDeathLogic sets the speed decay to this value on every call while the last character is
// dying, and resetLevel puts it back to 0.
constexpr float kDyingSpeedDecay = 0.1f;
// Keeps the overlay drawn above everything else the field adds to itself.
constexpr int kOverlayZOrder = 10000;
// activateCheckpoint records 0 on a section's first visit and adds 1 on each later one, so the
// search gives up on a section's twelfth visit, when the count reaches 11.
constexpr int kSearchVisitsPerSection = 10;
// When distances with no section to pick are stepped over 100 at a time, the checkpoint search
// stops once it passes this distance.
constexpr float kSearchEnd = 1000000;

// Both the live session value and the one in its snapshot are zeroed, so a later restoreSnapshot
// cannot bring the old session back.
template <class T> void zeroSession(QZPScoreValue<T>& value)
{
    value.session = 0;
    value.ensureSnapshot().session = 0;
}

void zeroSessions(QZPScoreRecord& record)
{
    zeroSession(record.distance);
    zeroSession(record.points);
    zeroSession(record.coins);
}

// The result is clamped at zero: a session of 50 less an amount of 80 leaves 0, not -30.
template <class T> void takeOut(QZPScoreValue<T>& from, const QZPScoreValue<T>& amount)
{
    from.session = std::max<T>(0, from.session - amount.session);
}

// Depth first over the node and its subtree.
template <class Visit> void forSubtree(CCNode* node, Visit visit)
{
    if (!node) return;
    // Only the node's descendants are visited, not the node itself. Each child is visited before
    // its own subtree, taken from retainedChildren rather than the live child list, so a visit
    // that removes children does not break the walk.
    for (const RefPtr<CCNode>& child : retainedChildren(node)) {
        visit(child.get());
        forSubtree(child.get(), visit);
    }
}

} // namespace

// --- reset

void QZPScreenScene::resetLevel()
{
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    QZModelScreenScene* scene = sceneModel();

    // 1. music
    if (scene) {
        if (auto* music = dynamic_cast<QZModelSound*>(scene->music())) music->playMusic(scene->loopMusic());
    }
    // 2. this world's coins start over
    zeroSession(currentScoreRecord().coins);
    // 3. hub and camera
    m_hub->reset();
    // The frame is placed: the characters it lands on are brought inside.
    m_world->placeFrame();
    // The follow factor of 1 while the level is rebuilt lets the camera go straight to its target;
    // step 17 sets it back to 0.2.
    m_world->setPosition(CCPoint(0, 0));
    m_world->setFollowFactor(1);
    // 4.
    m_speedDecay = 0;
    // The delay before game over is refilled from the selected character each reset; runDeathLogic
    // counts it down.
    m_gameOverDelay = selectedCharacterGameOverDelay();
    // Zero durations also clear what is left of a running flash and shake: the flash layer's
    // opacity goes to 0 and the field goes back to the origin.
    flash(0);
    shake(0);
    // 5. The queues and the mirror list let go of the old level's objects;
    // each object is removed (state 5 first, while it is surely alive).
    m_teleports.clear();
    m_teleportCopies.clear();
    m_creation.clear();
    m_mirrors.clear();
    for (const RefPtr<CCNode>& child : retainedChildren(m_world)) {
        CCNode* node = child.get();
        auto* object = dynamic_cast<QZPObject*>(node);
        // Background layers stay in the world node and are restarted below instead.
        if (object && object->typeFlags() == kObjectTypeBackground) continue;
        if (object) object->setState(kObjectStateRemoved);
        // The node is removed only while the world node is still its parent. Its bodies are
        // released whether it was removed here or not.
        if (node->getParent() == m_world) m_world->removeChild(node, true);
        releaseBodies(node);
    }
    for (const RefPtr<QZPObject>& layer : m_backgrounds) layer->restart();
    // 6.
    m_hub->clearMotors();
    m_hub->clearActionObjects();
    tickSectionCooldowns();
    // 7.
    m_paused = false;
    m_gameOver = false;
    m_travelled = kStartTravelled;
    m_nextSectionDistance = 0;
    // 8. start section
    const int destination = navigator->destinationSectionId();
    bool started = false;
    if (destination != 0) {
        // The loop runs over a copy of the section list, so it is not disturbed if adding a
        // section changes m_sections. Every section whose id matches the destination is added.
        for (QZModelLevelSection* section : std::vector<QZModelLevelSection*>(m_sections)) {
            if (static_cast<int>(section->id()) != destination) continue;
            m_nextSectionDistance += addLevelSection(section, m_nextSectionDistance);
            drainCreationQueue("[destinetion] updaing object creation queue");
            started = true;
        }
    }
    if (!started) startFromFirstSection();
    // The section the level started from, whose world's hero is placed:
    // starting from the first section made that one the destination. A world
    // without sections starts from none, though the navigator may still name
    // the last world's section.
    const int startSection = started || !m_sections.empty() ? navigator->destinationSectionId() : 0;
    m_startSection = startSection;
    // 9. checkpoint
    const QZPCheckpointRecord* checkpoint = currentCheckpointRecord();
    // A checkpoint at (0, 0) counts as none. clearCheckpoint leaves a default record, which
    // resetLevel treats as having no checkpoint.
    const bool restoring = checkpoint && checkpoint->position != CCPoint(0, 0);
    const QZPCheckpointRecord saved = restoring ? *checkpoint : QZPCheckpointRecord();
    if (restoring) {
        const float remembered = m_nextSectionDistance;
        m_nextSectionDistance = saved.distance;
        // The section found 100 before the saved distance is placed one width earlier. Example: a
        // saved distance of 5000 and a width of 800 place it at 4200, and the streaming distance
        // then advances by what addLevelSection returns.
        if (QZModelLevelSection* before = pickLevelSection(saved.distance - 100)) {
            m_nextSectionDistance -= before->width();
            m_nextSectionDistance += addLevelSection(before, m_nextSectionDistance);
        }
        drainCreationQueue("updaing object creation queue");
        // A negative section id means the checkpoint names no section.
        auto* own = saved.sectionId < 0 ? nullptr
                                        : dynamic_cast<QZModelLevelSection*>(QZModelController::sharedInstance()->modelById(
                                              static_cast<unsigned int>(saved.sectionId)));
        // When the checkpoint's own section is missing or is an init section, streaming goes on
        // from the distance reached before the restore.
        if (!own || own->isInitSection()) {
            m_nextSectionDistance = remembered;
        } else {
            m_nextSectionDistance += addLevelSection(own, m_nextSectionDistance);
        }
        drainCreationQueue("updaing object creation queue");
        m_hub->setCharactersPosition(saved.position);
        debugLog("Restore Camera Positon: %f %f", saved.cameraPosition.x, saved.cameraPosition.y);
        m_world->setPosition(saved.cameraPosition);
        // Example: a saved camera position of (-300, -400) adds 500, so the travelled distance
        // becomes 1900.
        m_travelled += engine::ccpLength(saved.cameraPosition);
        // Background layers shift by the same offset as the camera, so they line up with the
        // restored view.
        for (const RefPtr<QZPObject>& layer : m_backgrounds) layer->setPosition(layer->getPosition() - saved.cameraPosition);
        // Without characters yet (those of the init sections come last),
        // the camera keeps to the checkpoint, where they will be put.
        m_world->setTarget(m_hub->characterCount() > 0 ? m_hub->averagePosition() : saved.position);
    }
    // 10. scores back to the restart point
    currentScoreRecord().restoreSnapshot();
    scoreRecordFor("").restoreSnapshot();
    // 11.
    for (const auto& entry : objects()) entry.first->setTime(0);
    // 12.
    m_settings->setCurrentGameSpeed(m_settings->gameSpeedMin());
    m_magnet = false;
    // 13. power-up refills
    QZPSettingsController* progress = QZPSettingsController::shared();
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectButtonPowerup")) {
        auto* button = dynamic_cast<QZModelObjectButtonPowerup*>(model);
        if (!button || !button->refillAtStart() || !QZModelScreen::screenContaining(button)) continue;
        // The button names its power-up by a numeric id in a string. Text that is not a number
        // gives 0 from atoi.
        const unsigned int id = static_cast<unsigned int>(std::atoi(button->powerupSelection().c_str()));
        QZModel* powerup = QZModelController::sharedInstance()->modelById(id);
        // The stock is only ever raised. An amount of 1 with a maximum of 3 becomes 3, while an
        // amount of 5 stays at 5.
        if (powerup && progress->inventoryAmount(powerup) < button->maxRefill())
            progress->setInventoryAmount(powerup, button->maxRefill());
    }
    // 14.-16.
    update(0);
    drainCreationQueue("updaing object creation queue");
    const unsigned int before = m_hub->characterCount();
    createCharacters(startSection);
    // Counting the characters before and after shows whether createCharacters made new ones, which
    // must also be moved to the checkpoint.
    if (restoring && m_hub->characterCount() > before) {
        // Characters of the init sections exist only now: they start at the
        // checkpoint too, where the camera already is.
        m_hub->setCharactersPosition(saved.position);
        m_world->setTarget(m_hub->averagePosition());
    }
    // The lives belong to the characters just made; a fresh game fills them.
    m_lives.capture(m_hub->healthComponent());
    // 17.
    m_world->setFollowFactor(0.2f);
}

// --- death, lives and game over

void QZPScreenScene::runDeathLogic(float dt)
{
    m_speedDecay = kDyingSpeedDecay;
    if (m_overlay) {
        m_overlay->setButtonsEnabled(false);
        QZModel* target = QZPScreenNavigator::shared()->linkedScreenModel(m_overlay->gameOverTarget(), false);
        auto* screen = dynamic_cast<QZModelScreen*>(target);
        if (screen && screen->music()) m_overlay->stopBackgroundMusic();
    }
    // Example: a delay of 2.0 with frames of 0.5 reaches exactly 0 after four calls, which does
    // not yet pass the test, and acts on the fifth call at -0.5.
    m_gameOverDelay -= dt;
    if (!(m_gameOverDelay < 0) || m_gameOver) return;
    // While lives remain, the outcome is a restart request instead of game over.
    if (m_lives.takeLife() == LivesCounter::Outcome::Restart) {
        requestRestart();
        return;
    }
    endGame();
}

void QZPScreenScene::endGame()
{
    m_gameOver = true;
    // Animations are frozen, then every power-up in the world is put to dying and switch states
    // are dropped, so none carry into the next play.
    setAnimationsPaused(m_world, true);
    QZPlatformServices* platform = QZPlatformServices::shared();
    if (platform->isScoreReportingEnabled()) platform->reportScore();
    stopPowerups(m_world);
    clearSwitchStates();
    if (m_overlay) m_overlay->setButtonsEnabled(false);
}

void QZPScreenScene::setGameOver(bool over)
{
    // A second game over is ignored. Passing false instead clears game over and rebuilds the level
    // at once.
    if (m_gameOver && over) return;
    if (over) {
        if (m_lives.takeLife() == LivesCounter::Outcome::Restart) {
            requestRestart();
            return;
        }
        endGame();
        return;
    }
    m_gameOver = false;
    resetLevel();
    showAds();
}

void QZPScreenScene::clearCheckpoint()
{
    // The default record has position (0, 0), which resetLevel reads as no checkpoint.
    if (QZPCheckpointRecord* record = currentCheckpointRecord()) *record = QZPCheckpointRecord();
}

void QZPScreenScene::restartFromStart()
{
    clearCheckpoint();
    clearSwitchStates();
    QZPScoreRecord& global = scoreRecordFor("");
    QZPScoreRecord& current = currentScoreRecord();
    // With fewer than three score records, both sessions are simply zeroed.
    if (gScoreRecords.size() < 3) {
        zeroSessions(global);
        zeroSessions(current);
    } else {
        // Otherwise the current world's session is taken out of the global one. Example: a global
        // points session of 500 and a current one of 200 leave 300 in the global record, and this
        // becomes its new snapshot.
        global.restoreSnapshot();
        current.restoreSnapshot();
        if (&global != &current) {
            takeOut(global.distance, current.distance);
            takeOut(global.points, current.points);
            takeOut(global.coins, current.coins);
        }
        zeroSessions(current);
        global.saveSnapshot();
    }
    popUiAndResume();
    // The field restarting itself begins a fresh game: the running field, or
    // a new field of the running one's scene and start section about to take
    // its place (a jump or button into itself). A field entered from another
    // scene, or from its own scene at another section (the next level), keeps
    // what init decided from where it was entered.
    if (restartsItself()) m_lives.setFreshGame(true);
    // The level is rebuilt only on the running field. A field not yet running does its reset
    // later.
    if (runningScreen() == this) {
        m_gameOver = false;
        resetLevel();
        showAds();
    }
}

bool QZPScreenScene::restartsItself() const
{
    const QZPScreen* running = runningScreen();
    if (running == this) return true;
    const auto* field = dynamic_cast<const QZPScreenScene*>(running);
    // A field other than the running one counts as restarting itself only when both show the same
    // scene model and start from the same section.
    return field && model() && field->model() == model() && field->m_startSection == sectionToStartFrom();
}

int QZPScreenScene::sectionToStartFrom() const
{
    const int destination = QZPScreenNavigator::shared()->destinationSectionId();
    // A destination of 0 never matches. Without sections the result is 0.
    for (const QZModelLevelSection* section : m_sections)
        if (destination != 0 && static_cast<int>(section->id()) == destination) return destination;
    return m_sections.empty() ? 0 : static_cast<int>(m_sections.front()->id());
}

void QZPScreenScene::restartAction(engine::CCObject* /*sender*/)
{
    clearSwitchStates();
    clearCheckpoint();
    zeroSessions(currentScoreRecord());
    scoreRecordFor("").restoreSnapshot();
    // A restart from the overlay always makes a fresh game, unlike restartFromStart, which decides
    // through restartsItself.
    m_lives.setFreshGame(true);
    resetLevel();
}

void QZPScreenScene::clearSwitchStates()
{
    gSwitchStates.clear();
}

// --- checkpoints

void QZPScreenScene::setCheckpoint(const CCPoint& position, int sectionId)
{
    QZPCheckpointRecord* record = currentCheckpointRecord();
    if (!record) return;
    // The distance is updated only when the id resolves to a level section; otherwise the record
    // keeps its old distance.
    if (sectionId >= 0) {
        if (auto* section = dynamic_cast<QZModelLevelSection*>(
                QZModelController::sharedInstance()->modelById(static_cast<unsigned int>(sectionId))))
            record->distance = section->placedDistance();
    }
    record->position = position;
    record->sectionId = sectionId;
    // The game direction is scaled far out, so the segment from the origin covers any progress
    // made along it.
    const CCPoint direction = m_settings->gameDirectionVector() * 100000000.0f;
    const CCPoint progress = position - QZPInputController::averageSpawnPosition();
    // Progress from the spawn point is projected onto the game direction and negated. Example: a
    // direction of (1, 0) and progress of (300, 50) give a camera position of (-300, 0).
    record->cameraPosition = -closestPointOnLine(0, 0, direction.x, direction.y, progress.x, progress.y);
    // These snapshots are the ones resetLevel restores, so a restart from this checkpoint gives
    // back the scores reached here.
    currentScoreRecord().saveSnapshot();
    scoreRecordFor("").saveSnapshot();
}

void QZPScreenScene::activateCheckpoint()
{
    QZPObjectAsset* nearest = nullptr;
    float nearestDistance = 0;
    for (const RefPtr<QZPObject>& object : worldObjects()) {
        if (object->typeFlags() != kObjectTypePowerup) continue;
        auto* powerup = dynamic_cast<QZPObjectAssetPowerup*>(object.get());
        if (!powerup || powerup->isEffectActive() || powerup->powerupType() != "kPowerupCheckpoint") continue;
        const float d = powerup->distanceAlongGameDirection();
        // Only checkpoints ahead, between 0 and 10000 along the game direction, are candidates,
        // and the nearest one wins.
        if (!(d > 0 && d < 10000)) continue;
        if (!nearest || d < nearestDistance) {
            nearest = powerup;
            nearestDistance = d;
        }
    }
    if (nearest) {
        nearest->setState(kObjectStateActive);
        debugLog("Checkpoint powerup activated for object that already created with distance: %f", nearestDistance);
        return;
    }

    std::map<QZModelLevelSection*, int> visits;
    // With no such object in the world, the search runs through the sections still to be streamed,
    // starting at the next section distance.
    float s = m_nextSectionDistance;
    while (true) {
        QZModelLevelSection* section = pickLevelSection(s);
        if (!section) {
            s += 100;
            if (s > kSearchEnd) return;
            continue;
        }
        for (QZModelObject* child : section->children()) {
            if (!child || child->classNameRef() != "QZModelObjectAssetPowerup") continue;
            auto* powerup = dynamic_cast<QZModelObjectAssetPowerup*>(child);
            if (!powerup || powerup->powerupType() != "kPowerupCheckpoint") continue;
            Placement placement;
            placement.model = child;
            placement.sectionId = section->id();
            const CCPoint origin = m_settings->gameDirectionVector() * s;
            placement.x = origin.x;
            placement.y = origin.y;
            placement.destinationOnly = true;
            // The first checkpoint power-up that createObject makes is activated, and its section
            // is marked as placed at the searched distance.
            if (QZPObject* object = createObject(placement)) {
                section->setPlacedDistance(s);
                object->setState(kObjectStateActive);
                debugLog("Checkpoint powerup activated for object that was not creatied at distance %f", s);
                return;
            }
        }
        // A section without a usable width still moves the search on.
        const float width = section->width();
        // A width of 0 or less still advances the search by 1.
        s += width > 0 ? width : 1;
        auto seen = visits.find(section);
        if (seen == visits.end()) {
            visits[section] = 0;
        } else if (++seen->second > kSearchVisitsPerSection) {
            debugLog("Warning: checkpoint powerup NOT found");
            return;
        }
    }
}

// --- pause, resume and the overlay

void QZPScreenScene::setAnimationsPaused(CCNode* node, bool paused)
{
    // Only animation objects below the node are paused or resumed; other nodes are passed through.
    forSubtree(node, [paused](CCNode* child) {
        auto* animation = dynamic_cast<QZPAnimationObject*>(child);
        if (!animation) return;
        if (paused) {
            animation->pause();
        } else {
            animation->resume();
        }
    });
}

void QZPScreenScene::pause(engine::CCObject* sender)
{
    // Pausing is ignored while already paused or after game over, and also when the navigator does
    // not push the UI.
    if (m_paused || m_gameOver) return;
    std::string name;
    if (auto* button = dynamic_cast<QZPObjectButton*>(sender)) {
        if (button->model()) name = button->model()->name();
    }
    // The UI is named after the pressing button's model. Without a button, or when that name is
    // empty, the UI called "Pause" is used.
    if (name.empty()) name = "Pause";
    if (!QZPScreenNavigator::shared()->pushUi(name, false)) return;
    if (!m_paused) {
        m_paused = true;
        setAnimationsPaused(m_world, true);
    }
    // If the pushed UI's key was seen before while running, refreshOverlay unpauses the game again
    // right away.
    refreshOverlay();
}

void QZPScreenScene::resume()
{
    // Ads are shown and animations resume only when the field was actually paused. Content,
    // animations and music are restored either way.
    if (m_paused) {
        m_paused = false;
        showAds();
        setAnimationsPaused(m_world, false);
    }
    setContentVisible(true);
    QZPScreen::rewindAnimations();
    playBackgroundMusic();
}

void QZPScreenScene::setPaused(bool paused)
{
    // Nothing happens when the state does not change, and ads are shown only on unpausing.
    if (paused == m_paused) return;
    m_paused = paused;
    if (!paused) showAds();
    setAnimationsPaused(m_world, paused);
}

bool QZPScreenScene::popUiAndResume()
{
    // Fails when the navigator cannot go back to the scene's default UI. Otherwise the heads-up
    // keys are dropped, and refreshOverlay records the default UI's key once the game runs.
    if (!QZPScreenNavigator::shared()->resetUiToSceneDefault()) return false;
    m_hudKeys.clear();
    if (m_paused) {
        m_paused = false;
        showAds();
        setAnimationsPaused(m_world, false);
    }
    refreshOverlay();
    return true;
}

void QZPScreenScene::setOverlay(QZPScreenUi* overlay)
{
    // The old overlay leaves the field before the new one takes its place. A null overlay leaves
    // the field without one.
    if (m_overlay) m_overlay->removeFromParentAndCleanup(true);
    m_overlay.reset(overlay);
    if (!overlay) return;
    overlay->setZOrder(kOverlayZOrder);
    addOverlay(overlay);
}

void QZPScreenScene::refreshOverlay()
{
    setOverlay(QZPScreenUi::create());
    const std::string key = QZPScreenNavigator::shared()->currentUiKey();
    // Heads-up keys are the UI keys shown while the game ran. Reaching one of them while paused
    // resumes play, and any key shown while running joins the set.
    if (m_paused && m_hudKeys.count(key)) {
        m_paused = false;
        showAds();
        setAnimationsPaused(m_world, false);
    } else if (!m_paused) {
        m_hudKeys.insert(key);
    }
}

void QZPScreenScene::keyBackClicked()
{
    debugLog("[QZPScreenScene] - key back clicked");
    // After game over the back key acts as the overlay's restart button. While running, with a
    // pause button on the overlay, it pauses. Otherwise it goes back a UI.
    if (m_gameOver) {
        if (m_overlay) m_overlay->restartButtonPressed(nullptr);
        return;
    }
    if (m_overlay && m_overlay->buttonForAction("kPauseButton") && !m_paused) {
        pause(nullptr);
        return;
    }
    backButtonAction(nullptr);
}

void QZPScreenScene::backButtonAction(engine::CCObject* /*sender*/)
{
    // Each press goes back one UI. When there is none left, the settings are saved and the
    // director ends the app.
    if (QZPScreenNavigator::shared()->popUi()) {
        refreshOverlay();
        return;
    }
    debugLog("[QZPScreenScene] backButtonAction leads to App  Exit");
    QZPSettingsController::shared()->save();
    engine::CCDirector::sharedDirector()->end();
}

void QZPScreenScene::enterBackground()
{
    // The interstitial is skipped only when the game was running as it went to the background.
    if (!m_paused) skipNextInterstitial();
    pause(nullptr);
}

void QZPScreenScene::enterForeground()
{
    // The game stays paused until the player resumes it.
}

// --- services for runtime objects

void QZPScreenScene::flash(float duration)
{
    debugLog("[QZPScreenScene] - flash: %f", duration);
    m_flashLeft = duration;
    m_flashDuration = duration;
    // A zero duration also hides the flash layer at once.
    if (duration == 0 && m_flashLayer) m_flashLayer->setOpacity(0);
}

void QZPScreenScene::shake(float duration)
{
    debugLog("[QZPScreenScene] - shake: %f", duration);
    m_shakeLeft = duration;
    // A zero duration puts the field back at the origin, undoing any shake offset.
    if (duration == 0) setPosition(CCPoint(0, 0));
}

void QZPScreenScene::killAllEnemies()
{
    forSubtree(m_world, [](CCNode* node) {
        auto* object = dynamic_cast<QZPObjectAsset*>(node);
        // Only awake, visible enemy units that can be destroyed by collision are put to dying.
        // Other units and the rest of the nodes are left alone.
        if (!object || !(object->typeFlags() & kObjectTypeUnit)) return;
        if (object->destroyType() != kDestroyCollision || !object->isAwake() || !object->isVisible()) return;
        if (object->objectType() != kEnemyObjectType) return;
        object->setState(kObjectStateDying);
    });
}

void QZPScreenScene::stopPowerups(CCNode* node)
{
    forSubtree(node, [](CCNode* child) {
        // Every power-up below the node is set to dying, whether its effect is active or not.
        if (auto* powerup = dynamic_cast<QZPObjectAssetPowerup*>(child)) powerup->setState(kObjectStateDying);
    });
}

void QZPScreenScene::showScreen(const std::string& name, bool paused, bool restart, bool keepScores)
{
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    // A name the navigator can push as a UI stays on this field and takes the requested pause
    // state. Otherwise the scene changes, and on request the new field restarts from its start
    // before it replaces this one.
    if (navigator->pushUi(name, true)) {
        if (paused != m_paused) {
            m_paused = paused;
            if (!paused) showAds();
            setAnimationsPaused(m_world, paused);
        }
        refreshOverlay();
        return;
    }
    if (!navigator->changeScene(name, false, keepScores)) return;
    engine::CCScene* scene = navigator->currentScene();
    if (!scene) return;
    if (restart) {
        if (auto* field = dynamic_cast<QZPGameField*>(navigator->gameField())) field->restartFromStart();
    }
    replaceScene(scene);
}

void QZPScreenScene::goToEnd()
{
    QZPlatformServices* platform = QZPlatformServices::shared();
    if (platform->isScoreReportingEnabled()) platform->reportScore();
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    // The score is reported when reporting is enabled, then the scene changes to "End"; if that
    // change fails, the field stays.
    if (navigator->changeScene("End", true, false)) replaceScene(navigator->currentScene());
}
