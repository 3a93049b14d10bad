/*
 * Defines the power-up asset. Its constructor builds the type, animation, sound, reward, effect
 * and gameplay attribute groups, and the gameplay group starts hidden. loadAttributes maps older
 * keys onto the current attributes and shows the gameplay group only for the Gameplay type.
 * gameplayOverrides converts editor values into the live settings' units with the factors below.
 * The save, apply and restore methods send a request, or that result, to whichever
 * QZGameplaySettingsTarget is installed; with none installed, all three return without effect.
 */
#include "model/catalogue/QZModelAssetPowerup.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/framework/QZModelLinks.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeSound.h"
#include "model/catalogue/QZStoreAccess.h"

using engine::CCDictionary;
using engine::CCPoint;

namespace {

// Conversion factors between the editor's units and the live settings'.
constexpr float kSpeedFactor = 3;
// Jump Force is stored four times larger than the live up force: an editor value of 100 becomes
// 25.
constexpr float kJumpFactor = 4;
// Percent values are divided by 100, so Friction 50 becomes 0.5.
constexpr float kPercent = 100;
// A game speed of 50 in the editor gives 2 in the live settings.
constexpr float kGameSpeedFactor = 25;
// A Time Warp of 50 maps to a simulation time scale of 1.
constexpr float kTimeFactor = 50;
// Bounce values are stored twice as large as the live force.
constexpr float kBounceFactor = 2;
// A Platform Friction of 40 maps to 1.
constexpr float kPlatformFrictionFactor = 40;

} // namespace

const char* const QZModelAssetPowerup::kAppearanceChanceKey = "Appearance Chan\xD1\x81" "e";

QZModelAssetPowerup::QZModelAssetPowerup(const std::string& name) : QZModelAsset("QZModelAssetPowerup", name)
{
    // Idle Animation and Powerup Type sit at the top level, outside any group.
    m_idleAnimation = addAttributeOf<QZPAttributeAnimation>("Idle Animation", kQZPAttributeAnimation);
    m_powerupType = addAttributeOf<QZPAttributeEnum>("Powerup Type", kQZPAttributeEnum);
    // The second string of each item is the value that is stored and compared; loadAttributes
    // checks for "kPowerupGameplay".
    m_powerupType->addItem("None", "kPowerupNone");
    m_powerupType->addItem("Coin", "kPowerupCoin");
    m_powerupType->addItem("Kill All Enemies", "kPowerupKillAllEnemies");
    m_powerupType->addItem("Invincibility", "kPowerupInvincibility");
    m_powerupType->addItem("Powerup Magnet", "kPowerupMagnet");
    m_powerupType->addItem("Strike", "kPowerupStrike");
    m_powerupType->addItem("Set Checkpoint", "kPowerupCheckpoint");
    m_powerupType->addItem("Next Checkpoint", "kPowerupNextCheckpoint");
    m_powerupType->addItem("Restart Checkpoint", "kPowerupRestartCheckpoint");
    m_powerupType->addItem("Gameplay", "kPowerupGameplay");

    auto* animation = addAttributeOf<QZPAttributeGroup>("Animation", kQZPAttributeGroup);
    m_startAnimation = addAttributeOf<QZPAttributeAnimation>("Start Animation", kQZPAttributeAnimation, 0, animation);
    m_animationPlacement = addAttributeOf<QZPAttributeEnum>("Animation Placement", kQZPAttributeEnum, 0, animation);
    m_animationPlacement->addItem("Character", "kPowerupCharacterConstraint");
    m_animationPlacement->addItem("Powerup", "kPowerupFreeConstraint");
    m_animationPlacement->addItem("Full Screen", "kPowerupScreenConstraint");
    // Placement and behaviour are stored as their second strings, which animationPlacement() and
    // animationBehaviour() return.
    m_animationBehaviour = addAttributeOf<QZPAttributeEnum>("Animation Behaviour", kQZPAttributeEnum, 0, animation);
    m_animationBehaviour->addItem("Overlay", "kOverlayBehaviour");
    m_animationBehaviour->addItem("Replace", "kReplaceBehaviour");

    auto* sound = addAttributeOf<QZPAttributeGroup>("Sound", kQZPAttributeGroup);
    m_idleSound = addAttributeOf<QZPAttributeSound>("Idle Sound", kQZPAttributeSound, 0, sound);
    m_startSound = addAttributeOf<QZPAttributeSound>("Start Sound", kQZPAttributeSound, 0, sound);
    m_endSound = addAttributeOf<QZPAttributeSound>("End Sound", kQZPAttributeSound, 0, sound);

    auto* properties = addAttributeOf<QZPAttributeGroup>("Properties", kQZPAttributeGroup);
    m_rewardCoins = addAttributeOf<QZPAttributeFloat>("Reward Coins", kQZPAttributeFloat, 0, properties);
    m_showCoinReward = addAttributeOf<QZPAttributeBoolean>("Show coin reward", kQZPAttributeBoolean, 0, properties);
    // Both reward banners default to shown; setValueAndDefault makes the default true as well.
    m_showCoinReward->setValueAndDefault(true);
    m_rewardPoints = addAttributeOf<QZPAttributeFloat>("Reward Points", kQZPAttributeFloat, 0, properties);
    m_showPointsReward =
        addAttributeOf<QZPAttributeBoolean>("Show points reward", kQZPAttributeBoolean, 0, properties);
    m_showPointsReward->setValueAndDefault(true);
    m_duration = addAttributeOf<QZPAttributeFloat>("Duration", kQZPAttributeFloat, 0, properties);
    // Duration defaults to 1 and appearance chance to 100.
    m_duration->setValueAndDefault(1);
    m_appearanceChance = addAttributeOf<QZPAttributeFloat>(kAppearanceChanceKey, kQZPAttributeFloat, 0, properties);
    m_appearanceChance->setValueAndDefault(100);

    auto* effects = addAttributeOf<QZPAttributeGroup>("Activate Effects", kQZPAttributeGroup);
    m_cameraShake = addAttributeOf<QZPAttributeFloat>("Camera Shake", kQZPAttributeFloat, 0, effects);
    m_cameraFlash = addAttributeOf<QZPAttributeFloat>("Camera Flash", kQZPAttributeFloat, 0, effects);

    m_gameplay = addAttributeOf<QZPAttributeGroup>("Gameplay properties", kQZPAttributeGroup);
    // These helpers add each gameplay attribute under m_gameplay and make the given value both the
    // current value and the default; flags keep the attribute's own default.
    auto point = [this](const char* name, CCPoint value) {
        auto* a = addAttributeOf<QZPAttributePoint>(name, kQZPAttributePoint, 0, m_gameplay);
        a->setValueAndDefault(value);
        return a;
    };
    auto number = [this](const char* name, float value) {
        auto* a = addAttributeOf<QZPAttributeFloat>(name, kQZPAttributeFloat, 0, m_gameplay);
        a->setValueAndDefault(value);
        return a;
    };
    auto flag = [this](const char* name) {
        return addAttributeOf<QZPAttributeBoolean>(name, kQZPAttributeBoolean, 0, m_gameplay);
    };
    // Max Speed defaults to (81, 0), and gameplayOverrides divides it back to a move speed of (27,
    // 0).
    m_maxSpeed = point("Max Speed", CCPoint(27 * kSpeedFactor, 0));
    m_gravity = point("Gravity", CCPoint(0, 0));
    m_jumpForce = point("Jump Force", CCPoint(0, 0));
    m_jumpCounter = number("Jump Counter", 0);
    // Jump Timeout is passed through unscaled as the up-force duration.
    m_jumpTimeout = number("Jump Timeout", 0.25f);
    m_jumpFromGround = flag("Jump From Ground");
    m_rightLeanForce = number("Right Lean Force", 0);
    m_leftLeanForce = number("Left Lean Force", 0);
    m_gameSpeedMin = number("Game Speed Min", 0);
    m_gameSpeedMax = number("Game Speed Max", 0);
    m_speedIncrease = number("Speed Increase", 0);
    m_friction = number("Friction", 0);
    m_timeWarp = number("Time Warp", 0);
    m_velocityDrag = number("Velocity Drag", 0);
    m_rotationDrag = number("Rotation Drag", 0);
    // The default of (0, 100) in the editor converts back to a live bounce force of (0, 50).
    m_bounceForce = point("Bounce Force", CCPoint(0, 50 * kBounceFactor));
    m_bounce = number("Bounce", 0);
    m_scoreMultiplier = number("Score Multiplier", 0);
    m_airDrag = point("Air Drag", CCPoint(0, 0));
    m_platformFriction = number("Platform Friction", 0);
    m_gameDirection = number("Game Direction", 0);
    m_fixedRotation = flag("Fixed Rotation");
    // The group starts hidden, and loadAttributes shows it when the loaded type is Gameplay.
    m_gameplay->hide();
}

void QZModelAssetPowerup::loadAttributes(engine::PropertyListView dictionary)
{
    // Base loading runs first, so the older keys read below overwrite whatever the current keys
    // set.
    QZModelAsset::loadAttributes(dictionary);
    if (!dictionary) return;
    if (const engine::PropertyListView reward = dictionary.dictionaryForKey("Reward")) {
        const engine::PropertyListText value = reward.valueForKey("value");
        // An old "Reward" entry with a non-empty value becomes Reward Coins; an empty value leaves
        // the loaded value in place.
        if (value.length() > 0) m_rewardCoins->setValue(value.floatValue(), true);
    }
    if (const engine::PropertyListView show = dictionary.dictionaryForKey("Show reward")) {
        const engine::PropertyListText value = show.valueForKey("value");
        if (value.length() > 0) m_showCoinReward->setValue(value.boolValue(), true);
    }
    if (const engine::PropertyListView repeat = dictionary.dictionaryForKey("Animation Repeat")) {
        // If the start attribute has no animation, or its model is not an animation link, the old
        // repeat setting is dropped.
        auto* start = dynamic_cast<QZAnimationModelLink*>(m_startAnimation->animation());
        // Only this exact stored string turns looping off; any other value leaves the looped flag
        // as it was loaded.
        if (start && repeat.valueForKey("selectedStringValue").view() == "kSinglrPlayAnimation") {
            start->setLooped(false);
        }
    }
    // Visibility is set again on every load, so the group matches the loaded type whichever way it
    // was before.
    if (m_powerupType->valueRef() == "kPowerupGameplay") {
        m_gameplay->show();
    } else {
        m_gameplay->hide();
    }
}

QZModel* QZModelAssetPowerup::image() const { return m_idleAnimation->sprite(); }
std::string QZModelAssetPowerup::powerupType() const { return m_powerupType->value(); }
// Reward coins, reward points and appearance chance are read as ints through intValue; the other
// numbers stay floats.
int QZModelAssetPowerup::rewardCoins() const { return m_rewardCoins->intValue(); }
int QZModelAssetPowerup::rewardPoints() const { return m_rewardPoints->intValue(); }
bool QZModelAssetPowerup::showCoinReward() const { return m_showCoinReward->value(); }
bool QZModelAssetPowerup::showPointsReward() const { return m_showPointsReward->value(); }
float QZModelAssetPowerup::duration() const { return m_duration->value(); }
int QZModelAssetPowerup::appearanceChance() const { return m_appearanceChance->intValue(); }
float QZModelAssetPowerup::cameraShake() const { return m_cameraShake->value(); }
float QZModelAssetPowerup::cameraFlash() const { return m_cameraFlash->value(); }
QZModel* QZModelAssetPowerup::idleAnimation() const { return m_idleAnimation->animation(); }
QZModel* QZModelAssetPowerup::startAnimation() const { return m_startAnimation->animation(); }
std::string QZModelAssetPowerup::animationPlacement() const { return m_animationPlacement->value(); }
std::string QZModelAssetPowerup::animationBehaviour() const { return m_animationBehaviour->value(); }
QZModel* QZModelAssetPowerup::idleSound() const { return m_idleSound->sound(); }
QZModel* QZModelAssetPowerup::startSound() const { return m_startSound->sound(); }
QZModel* QZModelAssetPowerup::endSound() const { return m_endSound->sound(); }

// Each field is converted from editor units: Max Speed (81, 0) gives move speed (27, 0), Jump
// Force (0, 40) gives up force (0, 10), and a Time Warp of 25 gives a time scale of 0.5. Gravity,
// jump counter and timeout, velocity drag, score multiplier, game direction and both flags pass
// through unchanged.
QZGameplayOverrides QZModelAssetPowerup::gameplayOverrides() const
{
    QZGameplayOverrides o;
    const CCPoint maxSpeed = m_maxSpeed->value();
    o.moveSpeed = CCPoint(maxSpeed.x / kSpeedFactor, maxSpeed.y / kSpeedFactor);
    o.gravity = m_gravity->value();
    const CCPoint jump = m_jumpForce->value();
    o.upForce = CCPoint(jump.x / kJumpFactor, jump.y / kJumpFactor);
    o.upForceCounter = m_jumpCounter->value();
    o.upForceDuration = m_jumpTimeout->value();
    o.upForceFromGround = m_jumpFromGround->value();
    // Lean forces are percentages, so 30 becomes 0.3.
    o.rightLeanForce = m_rightLeanForce->value() / kPercent;
    o.leftLeanForce = m_leftLeanForce->value() / kPercent;
    o.gameSpeedMin = m_gameSpeedMin->value() / kGameSpeedFactor;
    o.gameSpeedMax = m_gameSpeedMax->value() / kGameSpeedFactor;
    o.gameSpeedIncrease = m_speedIncrease->value() / kGameSpeedFactor;
    o.friction = m_friction->value() / kPercent;
    o.simulationTimeScale = m_timeWarp->value() / kTimeFactor;
    // Velocity Drag is passed without conversion, while Rotation Drag is divided by 100.
    o.velocityScale = m_velocityDrag->value();
    o.rotationScale = m_rotationDrag->value() / kPercent;
    const CCPoint bounce = m_bounceForce->value();
    o.bounceForce = CCPoint(bounce.x / kBounceFactor, bounce.y / kBounceFactor);
    o.restitution = m_bounce->value() / kPercent;
    o.scoreMultiplier = m_scoreMultiplier->value();
    const CCPoint air = m_airDrag->value();
    // Air drag is inverted: 0 percent drag gives a friction of 1 on that axis, and 25 percent
    // gives 0.75.
    o.characterFriction = CCPoint(1 - air.x / kPercent, 1 - air.y / kPercent);
    // A Platform Friction of 20 becomes 0.5.
    o.platformFriction = m_platformFriction->value() / kPlatformFrictionFactor;
    o.gameplayAngleDirection = m_gameDirection->value();
    o.fixedRotation = m_fixedRotation->value();
    return o;
}

void QZModelAssetPowerup::saveGameplaySettings() const
{
    // The target is looked up at call time, so one installed later is used from then on; if none
    // is installed, the call does nothing.
    if (QZGameplaySettingsTarget* target = QZGameplaySettingsTarget::current()) target->save();
}

void QZModelAssetPowerup::applyGameplayProperties() const
{
    // The overrides are computed again from the current attribute values on each call.
    if (QZGameplaySettingsTarget* target = QZGameplaySettingsTarget::current()) target->apply(gameplayOverrides());
}

void QZModelAssetPowerup::restoreGameplaySettings() const
{
    // Pairs with saveGameplaySettings and, like the other two, does nothing when no target is
    // installed.
    if (QZGameplaySettingsTarget* target = QZGameplaySettingsTarget::current()) target->restore();
}

QZModel* QZModelAssetPowerup::duplicate()
{
    // Uses registeredCopy, so child components are not carried over as they are for characters.
    return QZStoreAccess::registeredCopy(new QZModelAssetPowerup(""), this);
}
