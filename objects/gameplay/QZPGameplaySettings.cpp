/*
 * Builds and keeps the single live set of gameplay values. instance creates the record lazily from
 * the general settings. loadFromScene and loadFromCharacter then overwrite only the fields whose
 * attributes the given model carries, so calling them in that order lets the character win over
 * the scene and the scene over the general settings. save and restore share a depth counter and a
 * retained dictionary of values as text, written at the outermost save and read back at the
 * matching restore.
 */
#include "objects/gameplay/QZPGameplaySettings.h"

#include "engine/base/Base.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"

#include <cmath>
#include <memory>

using namespace engine;

namespace {

// Owner of the record, a function-local static that exists from the first call; purge empties it
// and instance refills it.
std::unique_ptr<QZPGameplaySettings>& record()
{
    static std::unique_ptr<QZPGameplaySettings> instance;
    return instance;
}

// Attribute readers that leave the field alone when the model lacks the attribute.
void readFloat(const QZModel* model, const char* name, float& field)
{
    // A missing attribute leaves the field as the earlier layer set it, which is what lets the
    // layers stack.
    if (auto* attribute = model->attributeNamed<QZPAttributeFloat>(name)) field = attribute->value();
}

void readPoint(const QZModel* model, const char* name, CCPoint& field)
{
    if (auto* attribute = model->attributeNamed<QZPAttributePoint>(name)) field = attribute->value();
}

void readBool(const QZModel* model, const char* name, bool& field)
{
    if (auto* attribute = model->attributeNamed<QZPAttributeBoolean>(name)) field = attribute->value();
}

// Only compound models have children; for any other model this returns null and the caller falls
// back to the scene itself.
const QZModel* childOfClass(const QZModel* model, const char* className)
{
    const auto* compound = dynamic_cast<const QZModelCompound*>(model);
    return compound ? compound->childByClass(className) : nullptr;
}

// Snapshot text keeps three decimals for points and six for floats, so a restore rounds: a gravity
// of (0, -9.81234) comes back as (0, -9.812). Booleans are stored as 0 or 1.
std::string pointText(const CCPoint& p) { return formatC("{%.3f,%.3f}", p.x, p.y); }
std::string floatText(float f) { return formatC("%f", f); }
std::string boolText(bool b) { return formatC("%d", b ? 1 : 0); }

} // namespace

QZPGameplaySettings* QZPGameplaySettings::instance()
{
    auto& current = record();
    // Built once, and later calls return the same record until purge; initialisation reads the
    // general settings as they are at first use.
    if (!current) {
        current.reset(new QZPGameplaySettings());
        current->initFromGeneralSettings();
    }
    return current.get();
}

void QZPGameplaySettings::purge() { record().reset(); }

QZPGameplaySettings::QZPGameplaySettings() = default;

// The record retains the snapshot dictionary, so it is released here.
QZPGameplaySettings::~QZPGameplaySettings() { CC_SAFE_RELEASE(m_snapshot); }

void QZPGameplaySettings::initFromGeneralSettings()
{
    if (const QZModelGeneralSettings* g = QZModelGeneralSettings::instance()) {
        m_gravity = g->gravity();
        m_moveSpeed = g->moveSpeed();
        m_bounceForce = g->bounceForce();
        m_upForce = g->jump();
        m_upForceDuration = g->jumpTimeout();
        m_upForceCounter = g->jumpCounter();
        m_jumpGroundThreshold = g->jumpGroundThreshold();
        m_leftLeanForce = g->leftLeanForce();
        m_rightLeanForce = g->rightLeanForce();
        m_simulationTimeScale = g->simulationTimeScale();
        m_friction = g->friction();
        m_characterFriction = g->characterFriction();
        // The velocity scale is stored as one minus the general settings' value, so 0.2 there
        // gives 0.8 here.
        m_velocityScale = 1.0f - g->velocityScale();
        m_rotationScale = g->rotationScale();
        m_restitution = g->restitution();
        m_platformFriction = g->platformFriction();
        m_scoreMultiplier = g->scoreMultiplier();
        m_upForceFromGround = g->jumpFromGround();
        m_fixedPosition = g->fixedPosition();
        m_forcedMovement = g->forcedMovement();
        m_fixedRotation = g->fixedRotation();
        m_autoImageDirection = g->autoImageDirection();
        m_gameSpeedMin = g->gameSpeedMin();
        m_gameSpeedMax = g->gameSpeedMax();
        m_currentGameSpeed = g->gameSpeedCurrent();
        m_gameSpeedIncrease = g->gameSpeedIncrease();
        m_gameplayAngleDirection = g->gameAngleDirection();
        m_sidesDeletionThreshold = g->sidesDeletionThreshold();
        m_backDeletionThreshold = g->backDeletionThreshold();
    }
    // Without settings the members keep the general settings' own defaults.
    m_snapshotDepth = 0;
    // Calling this again discards any pending snapshot and nesting, so a later restore does
    // nothing until a new save.
    assignRetained(m_snapshot, CCDictionary::create());
}

void QZPGameplaySettings::loadFromScene(const QZModel* scene)
{
    if (!scene) return;
    readPoint(scene, "Gravity", m_gravity);
    readFloat(scene, "Time Warp", m_simulationTimeScale);
    readFloat(scene, "Friction", m_friction);
    readFloat(scene, "Velocity Drag", m_velocityScale);
    readFloat(scene, "Bounce", m_restitution);
    readFloat(scene, "Score Multiplier", m_scoreMultiplier);
    readFloat(scene, "Game Direction", m_gameplayAngleDirection);
    // When the scene has a forced-movement child, the three game speed fields are read from that
    // child only; a value the child lacks keeps the earlier layer's value even if the scene
    // carries it.
    if (const QZModel* forced = childOfClass(scene, "QZModelComponentForcedMovement")) {
        readFloat(forced, "Froce Min", m_gameSpeedMin);
        readFloat(forced, "Force Max", m_gameSpeedMax);
        readFloat(forced, "Force Increase", m_gameSpeedIncrease);
    } else {
        readFloat(scene, "Game Speed Min", m_gameSpeedMin);
        readFloat(scene, "Game Speed Max", m_gameSpeedMax);
        readFloat(scene, "Speed Increase", m_gameSpeedIncrease);
    }
    const QZModel* thresholds = childOfClass(scene, "QZModelComponentDeletionThreshold");
    // The deletion thresholds follow the same choice: the child if present, otherwise the scene.
    const QZModel* thresholdSource = thresholds ? thresholds : scene;
    readFloat(thresholdSource, "Sides Deletion Threshold", m_sidesDeletionThreshold);
    readFloat(thresholdSource, "Back Deletion Threshold", m_backDeletionThreshold);
}

void QZPGameplaySettings::loadFromCharacter(const QZModel* c)
{
    if (!c) return;
    // Character values overwrite scene and general values field by field; this layer touches
    // neither gravity nor the game speeds.
    readPoint(c, "Max Speed", m_moveSpeed);
    readPoint(c, "Bounce Force", m_bounceForce);
    readPoint(c, "Jump Force", m_upForce);
    readFloat(c, "Jump Timeout", m_upForceDuration);
    readFloat(c, "Jump Counter", m_upForceCounter);
    readFloat(c, "Ground Threshold", m_jumpGroundThreshold);
    readFloat(c, "Left Lean Force", m_leftLeanForce);
    readFloat(c, "Right Lean Force", m_rightLeanForce);
    readPoint(c, "Air Drag", m_characterFriction);
    readFloat(c, "Rotation Drag", m_rotationScale);
    readFloat(c, "Platform Friction", m_platformFriction);
    readBool(c, "Jump From Ground", m_upForceFromGround);
    readBool(c, "Direct Movement", m_fixedPosition);
    readBool(c, "Forced Movement", m_forcedMovement);
    readBool(c, "Fixed Rotation", m_fixedRotation);
    readBool(c, "Image Direction", m_autoImageDirection);
}

CCPoint QZPGameplaySettings::gameDirectionVector() const
{
    // The sign flips the angle, and 0.017453292 converts degrees to radians: 90 degrees gives
    // about -1.5708 radians and the vector (0, -1), while 0 degrees gives (1, 0).
    const float radians = -m_gameplayAngleDirection * 0.017453292f;
    return CCPoint(std::cos(radians), std::sin(radians));
}

void QZPGameplaySettings::save()
{
    ++m_snapshotDepth;
    // Only the outermost save writes: with save, save, restore, restore the depth goes 1, 2, 1, 0,
    // so the values are stored at the first save and read back at the last restore.
    if (m_snapshotDepth != 1) return;
    if (!m_snapshot) assignRetained(m_snapshot, CCDictionary::create());
    auto put = [this](const std::string& text, const char* key) { m_snapshot->setObject(CCString::create(text), key); };
    // The stored fields are those apply can set. The jump ground threshold, fixed position, forced
    // movement, image direction, current game speed and deletion thresholds are not saved, so a
    // restore does not undo changes to them.
    put(pointText(m_moveSpeed), "moveSpeed");
    put(pointText(m_gravity), "gravity");
    put(pointText(m_upForce), "upForce");
    put(floatText(m_upForceCounter), "upForceCounter");
    put(floatText(m_upForceDuration), "upForceDuration");
    put(boolText(m_upForceFromGround), "upForceFromGround");
    put(floatText(m_rightLeanForce), "rightLeanForce");
    put(floatText(m_leftLeanForce), "leftLeanForce");
    put(floatText(m_gameSpeedMin), "gameSpeedMin");
    put(floatText(m_gameSpeedMax), "gameSpeedMax");
    put(floatText(m_gameSpeedIncrease), "gameSpeedIncrease");
    put(floatText(m_friction), "friction");
    put(floatText(m_simulationTimeScale), "simulationTimeScale");
    put(floatText(m_velocityScale), "velocityScale");
    put(floatText(m_rotationScale), "rotationScale");
    put(pointText(m_bounceForce), "bounceForce");
    put(floatText(m_restitution), "restitution");
    put(floatText(m_scoreMultiplier), "scoreMultiplier");
    put(pointText(m_characterFriction), "characterFriction");
    put(floatText(m_platformFriction), "platformFriction");
    put(floatText(m_gameplayAngleDirection), "gameplayAngleDirection");
    put(boolText(m_fixedRotation), "fixedRotation");
}

void QZPGameplaySettings::restore()
{
    // An unmatched restore at depth 0 does nothing, so the counter never goes below 0.
    if (m_snapshotDepth == 0) return;
    if (--m_snapshotDepth > 0) return;
    if (!m_snapshot) return;
    auto text = [this](const char* key) { return m_snapshot->valueForKey(key); };
    // Each key read here is written by save under the same name, so adding a field means changing
    // both lists.
    m_moveSpeed = text("moveSpeed")->pointValue();
    m_gravity = text("gravity")->pointValue();
    m_upForce = text("upForce")->pointValue();
    m_upForceCounter = text("upForceCounter")->floatValue();
    m_upForceDuration = text("upForceDuration")->floatValue();
    m_upForceFromGround = text("upForceFromGround")->boolValue();
    m_rightLeanForce = text("rightLeanForce")->floatValue();
    m_leftLeanForce = text("leftLeanForce")->floatValue();
    m_gameSpeedMin = text("gameSpeedMin")->floatValue();
    m_gameSpeedMax = text("gameSpeedMax")->floatValue();
    m_gameSpeedIncrease = text("gameSpeedIncrease")->floatValue();
    m_friction = text("friction")->floatValue();
    m_simulationTimeScale = text("simulationTimeScale")->floatValue();
    m_velocityScale = text("velocityScale")->floatValue();
    m_rotationScale = text("rotationScale")->floatValue();
    m_bounceForce = text("bounceForce")->pointValue();
    m_restitution = text("restitution")->floatValue();
    m_scoreMultiplier = text("scoreMultiplier")->floatValue();
    m_characterFriction = text("characterFriction")->pointValue();
    m_platformFriction = text("platformFriction")->floatValue();
    m_gameplayAngleDirection = text("gameplayAngleDirection")->floatValue();
    m_fixedRotation = text("fixedRotation")->boolValue();
}
