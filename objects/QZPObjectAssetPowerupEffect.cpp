// What a collected power-up does, and how it ends: start animation and
// sounds, camera effects, rewards, and the effect of its kind.
#include "objects/QZPObjectAssetPowerup.h"

#include "engine/base/CLocale.h"
#include "engine/scene/CCLabelBMFont.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "model/catalogue/QZModelSound.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPFieldServices.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/physics/QZPPhysicsWorld.h"
#include "services/QZPProgressTables.h"

#include <box2d/b2_world.h>

namespace {

// The speed a strike sets on each driven character: along x in landscape, along y otherwise.
constexpr float kStrikeSpeed = 30.0f;

bool isLandscape()
{
    const QZModelGeneralSettings* general = QZModelGeneralSettings::instance();
    // Orientation 0 counts as landscape; with no general settings instance this is false, so a
    // strike then pushes along y.
    return general && general->orientation() == 0;
}

void forEachCharacter(const std::function<void(QZPCharacterHandle&)>& visit)
{
    // With no input controller yet, no character is visited and the effect reaches nobody.
    if (QZPInputController* hub = QZPInputController::sharedIfExists()) hub->visitCharacters(visit);
}

void addReward(QZPScoreRecord& record, int coins, int points)
{
    record.coins.add(coins);
    record.points.add(points);
}

void setWorldGravity(QZPFieldServices* field)
{
    QZPPhysicsWorld* world = field ? field->physicsWorld() : nullptr;
    if (!world) return;
    const engine::CCPoint g = QZPGameplaySettings::instance()->gravity();
    // Copies the gameplay settings' current gravity into the Box2D world. Applying and ending a
    // gameplay power-up both call this after changing the settings, so the world follows whichever
    // settings are in force. With no field or no physics world, the world is left as it is.
    world->world().SetGravity(b2Vec2(g.x, g.y));
}

void play(QZModel* sound, int& soundId)
{
    // Only a QZModelSound plays. A null model or one of another kind leaves soundId unchanged, so
    // it keeps -1 or an earlier id.
    if (auto* s = dynamic_cast<QZModelSound*>(sound)) soundId = s->playEffect(false);
}

} // namespace

void QZPObjectAssetPowerup::applyEffect()
{
    // Set before anything else: endKind, run from endEffect, reads it to know that a gameplay
    // change was really applied.
    m_effectActive = true;
    QZPInputController* hub = QZPInputController::sharedIfExists();
    const bool liveCharacter = hub && hub->hasLiveCharacter();
    // The start animation plays only when the power-up is unconstrained, or when a live character
    // exists to carry it.
    if (m_start && (!m_characterConstraint || liveCharacter)) {
        m_start->start();
        if (m_start->getParent() != this) {
            // Taken from whatever node holds it without cleanup, so its actions survive the move
            // back under this power-up.
            if (m_start->getParent()) m_start->removeFromParentAndCleanup(false);
            addChild(m_start.get(), m_powerupModel->zDepth());
        }
        m_start->setVisible(true);
    }
    play(m_powerupModel->startSound(), m_startSoundId);
    // A constrained power-up drops its idle animation whatever the behaviour; the replace
    // behaviour drops it in every case.
    if (m_characterConstraint) removeIdleAnimation();
    const std::string behaviour = m_powerupModel->animationBehaviour();
    if (behaviour == "kReplaceBehaviour") {
        removeIdleAnimation();
        // The collector shows the start animation as its state-1 animation; takeBackStartAnimation
        // undoes exactly this pairing.
        if (m_characterConstraint && m_collector && m_start) m_collector->addStateAnimation(1, m_start.get());
    } else if (m_characterConstraint && m_collector && m_start && behaviour == "kOverlayBehaviour") {
        m_collector->addOverlayAnimation(m_start.get());
    }
    // Each label shows its amount even when it is 0; a power-up made without a label skips that
    // label.
    startLabel(m_coinLabel, m_powerupModel->rewardCoins());
    startLabel(m_pointsLabel, m_powerupModel->rewardPoints());
    QZPFieldServices* own = field();
    if (own) {
        if (m_powerupModel->cameraFlash() > 0) own->flash(m_powerupModel->cameraFlash());
        if (m_powerupModel->cameraShake() > 0) own->shake(m_powerupModel->cameraShake());
    }
    // Rewards are paid after the labels start, whether or not the field is current.
    payRewards();
    applyKind();
}

void QZPObjectAssetPowerup::startLabel(RewardLabel& label, int amount)
{
    // Restarts the rise at time 0. While running stays true, endEffect does not remove the
    // power-up.
    if (!label.label) return;
    label.label->setString(engine::formatC("%d", amount).c_str());
    label.label->setVisible(true);
    label.running = true;
    label.time = 0;
}

void QZPObjectAssetPowerup::payRewards()
{
    const int coins = m_powerupModel->rewardCoins();
    const int points = m_powerupModel->rewardPoints();
    // The record the code calls global gets every reward. For example, 5 coins with a current
    // field that has its own record add 5 to each record; with no current field, only the global
    // record gains 5.
    QZPScoreRecord& global = scoreRecordFor("");
    addReward(global, coins, points);
    if (field()) {
        QZPScoreRecord& current = currentScoreRecord();
        // A field without a key of its own counts into the global record once.
        if (&current != &global) addReward(current, coins, points);
    }
}

void QZPObjectAssetPowerup::applyKind()
{
    // An unknown type does nothing. Strike and invincibility act through the input controller even
    // without a current field. Next checkpoint only raises a flag. The other kinds need the field
    // to be current.
    const std::string type = powerupType();
    QZPFieldServices* own = field();
    if (type == "kPowerupMagnet") {
        if (own) own->setMagnetActive(true);
    } else if (type == "kPowerupStrike") {
        const engine::CCPoint push = isLandscape() ? engine::CCPoint(kStrikeSpeed, 0) : engine::CCPoint(0, kStrikeSpeed);
        // A character that is down lies where it was hit: the push is for those still playing.
        forEachCharacter([push](QZPCharacterHandle& c) {
            c.setInvulnerable(true);
            auto* character = dynamic_cast<QZPObjectAssetCharacter*>(c.characterObject());
            // Every visited character becomes invulnerable, but only driven characters get the
            // push.
            if (character && character->isDriven()) character->setVelocity(push.x, push.y);
        });
    } else if (type == "kPowerupInvincibility") {
        forEachCharacter([](QZPCharacterHandle& c) { c.setInvulnerable(true); });
    } else if (type == "kPowerupKillAllEnemies") {
        if (own) own->killAllEnemies();
    } else if (type == "kPowerupCheckpoint") {
        // The checkpoint is set at this power-up's own position and section.
        if (own) own->setCheckpoint(getPosition(), sectionId());
    } else if (type == "kPowerupRestartCheckpoint") {
        if (own) own->requestRestart();
    } else if (type == "kPowerupNextCheckpoint") {
        m_nextCheckpointPending = true;
    } else if (type == "kPowerupGameplay") {
        if (QZModelAssetPowerup* asset = m_powerupModel->powerup()) {
            // The current settings are saved before the asset's properties overwrite them, so that
            // endKind can restore them.
            asset->saveGameplaySettings();
            asset->applyGameplayProperties();
        }
        setWorldGravity(own);
    } else if (type == "kPowerupEndGame") {
        // Raised only when a field is current, unlike the next-checkpoint flag.
        if (own) m_endGamePending = true;
    }
}

void QZPObjectAssetPowerup::endEffect()
{
    // Holding a reference to itself keeps the object alive through the setState calls below,
    // whatever removal does.
    const engine::RefPtr<QZPObjectAsset> self(this);
    play(m_powerupModel->endSound(), m_endSoundId);
    // Runs before m_effectActive is cleared, so a gameplay power-up restores its settings only if
    // applyEffect ran.
    endKind();
    removeIdleAnimation();
    if (m_start) {
        // Taken off the collector first, then stopped and detached with cleanup, unlike the move
        // without cleanup in applyEffect.
        if (m_collector) takeBackStartAnimation();
        m_start->stop();
        if (m_start->getParent()) m_start->removeFromParentAndCleanup(true);
    }
    // A label that is absent or has finished its rise holds nothing back; one
    // still rising removes the power-up when it finishes (update).
    if (!m_coinLabel.running) setState(kObjectStateRemoved);
    if (!m_pointsLabel.running) setState(kObjectStateRemoved);
    m_effectActive = false;
}

void QZPObjectAssetPowerup::endKind()
{
    const std::string type = powerupType();
    // Undoes only the timed kinds. Checkpoints, kill-all, restart and end game leave nothing to
    // undo.
    if (type == "kPowerupMagnet") {
        if (QZPFieldServices* own = field()) own->setMagnetActive(false);
    } else if (type == "kPowerupStrike" || type == "kPowerupInvincibility") {
        forEachCharacter([](QZPCharacterHandle& c) { c.setInvulnerable(false); });
    } else if (type == "kPowerupGameplay" && m_effectActive) {
        if (QZModelAssetPowerup* asset = m_powerupModel->powerup()) asset->restoreGameplaySettings();
        setWorldGravity(field());
    }
}

void QZPObjectAssetPowerup::startAnimationDidEnd()
{
    if (!m_start) return;
    // Hidden and taken off the collector's lists; endEffect still stops and detaches it later.
    m_start->setVisible(false);
    takeBackStartAnimation();
}

void QZPObjectAssetPowerup::takeBackStartAnimation()
{
    if (!m_start || !m_collector) return;
    // Mirrors applyEffect. Replace is undone only under a character constraint, because only then
    // was it added; overlay is removed whenever there is a collector.
    const std::string behaviour = m_powerupModel->animationBehaviour();
    if (behaviour == "kReplaceBehaviour" && m_characterConstraint)
        m_collector->removeStateAnimation(1, m_start.get());
    else if (behaviour == "kOverlayBehaviour")
        m_collector->removeOverlayAnimation(m_start.get());
}

void QZPObjectAssetPowerup::removeIdleAnimation()
{
    if (!m_idle) return;
    // Always stopped, but detached only while this power-up is its parent; an idle animation held
    // elsewhere stays where it is.
    m_idle->stop();
    if (m_idle->getParent() == this) removeChild(m_idle.get(), true);
}
