/*
 * Holds the project's general settings. The constructor builds a fixed set of editable attributes,
 * recorded by Row; plain fields hold the version text, orientation, object frame and platform
 * values. loadAttributes reads the attributes through the base class, then the plain fields, then
 * the top-level flat keys that override attributes, and finally runs the settings-loaded hook.
 * Typed getters read the attribute recorded for a row. Each settings model joins a live list while
 * it exists, and instance() is the newest. The selected-character delay functions look up
 * character models in the shared store.
 */
#include "model/framework/QZModelGeneralSettings.h"

#include "engine/base/Base.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeKey.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeSprite.h"
#include "model/framework/QZPAttributeString.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

// Live settings models, oldest first: the newest is the instance, and a
// released one leaves the list, so the instance never dangles.
std::vector<QZModelGeneralSettings*>& liveInstances()
{
    static std::vector<QZModelGeneralSettings*> list;
    return list;
}

std::function<void()>& loadedHook()
{
    // Set through setSettingsLoadedHook and run at the end of loadAttributes; while it is empty,
    // loading runs no hook.
    static std::function<void()> hook;
    return hook;
}

std::function<int()>& selectedCharacterProvider()
{
    // Supplies the selected character's index to the no-argument selectedCharacterGameOverDelay;
    // while it is empty, that function returns 1.
    static std::function<int()> provider;
    return provider;
}

// Rows start at 1, and each names the slot of m_attributeByRow that the constructor fills. The
// loaders reach rows as a first row plus an offset, so kVersionNumber through kResetText and
// kMoveUpKey through kJumpKey must stay consecutive and in this order.
enum Row {
    kVersionNumber = 1,
    kApplicationName,
    kComments,
    kResetText,
    kBuildDate,
    kGameSpeedMin,
    kGameSpeedMax,
    kGameSpeedIncrease,
    kGameSpeedCurrent,
    kIcon,
    kGameAngleDirection,
    kGamePreset,
    kFixedPosition,
    kFixedRotation,
    kForcedMovement,
    kMoveSpeed,
    kJump,
    kJumpTimeout,
    kJumpCounter,
    kJumpGroundThreshold,
    kJumpFromGround,
    kLeftLeanForce,
    kRightLeanForce,
    kSimulationTimeScale,
    kFriction,
    kCharacterFriction,
    kVelocityScale,
    kRotationScale,
    kGravity,
    kAutoImageDirection,
    kRestitution,
    kScoreMultiplier,
    kPlatformFriction,
    kBounceForce,
    kBackDeletionThreshold,
    kSidesDeletionThreshold,
    kMoveUpKey,
    kMoveDownKey,
    kMoveLeftKey,
    kMoveRightKey,
    kMotorCWKey,
    kMotorCCWKey,
    kRotateLeftKey,
    kRotateRightKey,
    kShootKey,
    kJumpKey,
};

// Ten flat key names, in the same order as rows kMoveUpKey through kJumpKey: entry i sets row
// kMoveUpKey + i, so the two lists must change together.
const char* const kLegacyKeyNames[] = {"moveUpKey",   "moveDownKey",   "moveLeftKey",    "moveRightKey", "motorCWKey",
                                       "motorCCWKey", "rotateLeftKey", "rotateRightKey", "shootKey",     "jumpKey"};

} // namespace

QZModelGeneralSettings::QZModelGeneralSettings(const std::string& name)
    : QZModel("QZModelGeneralSettings", name), m_jwVersion(new CCString()), m_platformSpecificValues(new CCDictionary())
{
    // Each helper adds a typed attribute under its display name, sets both its value and its
    // default to the given value, and records it under the row for the getters and loaders.
    auto addString = [this](Row row, const char* attributeName, const char* value) {
        auto* attribute = addAttributeOf<QZPAttributeString>(attributeName, kQZPAttributeString);
        attribute->setValueAndDefault(value);
        m_attributeByRow[row] = attribute;
    };
    auto addFloat = [this](Row row, const char* attributeName, float value) {
        auto* attribute = addAttributeOf<QZPAttributeFloat>(attributeName, kQZPAttributeFloat);
        attribute->setValueAndDefault(value);
        m_attributeByRow[row] = attribute;
    };
    auto addBool = [this](Row row, const char* attributeName, bool value) {
        auto* attribute = addAttributeOf<QZPAttributeBoolean>(attributeName, kQZPAttributeBoolean);
        attribute->setValueAndDefault(value);
        m_attributeByRow[row] = attribute;
    };
    auto addPoint = [this](Row row, const char* attributeName, float x, float y) {
        auto* attribute = addAttributeOf<QZPAttributePoint>(attributeName, kQZPAttributePoint);
        attribute->setValueAndDefault(CCPoint(x, y));
        m_attributeByRow[row] = attribute;
    };
    auto addKey = [this](Row row, const char* attributeName, int value) {
        auto* attribute = addAttributeOf<QZPAttributeKey>(attributeName, kQZPAttributeKey);
        attribute->setValueAndDefault(value);
        m_attributeByRow[row] = attribute;
    };

    addString(kVersionNumber, "Version Number", "1.0");
    addString(kApplicationName, "Application Name", "Untitled");
    addString(kComments, "Comments", "add comments here");
    addString(kResetText, "Reset text",
              "PLEASE NOTE:  You are about to reset all your game progress and start completely over.  Are you "
              "sure you want to do that?");
    addString(kBuildDate, "Build Date", "");
    // The build date is added like the other strings but hidden.
    m_attributeByRow[kBuildDate]->setVisible(false);
    addFloat(kGameSpeedMin, "Game Speed Min", 3);
    addFloat(kGameSpeedMax, "Game Speed Max", 10);
    addFloat(kGameSpeedIncrease, "Game Speed Increase", 0.1f);
    addFloat(kGameSpeedCurrent, "Game Speed Current", 3);
    // The icon gets no value or default, only effects turned on, and is recorded under kIcon by
    // hand.
    auto* icon = addAttributeOf<QZPAttributeSprite>("Icon", kQZPAttributeSprite);
    icon->setUseEffects(true);
    m_attributeByRow[kIcon] = icon;
    addFloat(kGameAngleDirection, "Game Angle Direction", 0);
    addString(kGamePreset, "Game Preset", "Default");
    addBool(kFixedPosition, "Fixed Position", false);
    addBool(kFixedRotation, "Fixed Rotation", false);
    addBool(kForcedMovement, "Forced Movement", true);
    addPoint(kMoveSpeed, "Move Speed", 0, 0);
    addPoint(kJump, "Jump", 0, 5);
    addFloat(kJumpTimeout, "Jump Timeout", 0.25f);
    addFloat(kJumpCounter, "Jump Counter", 0);
    addFloat(kJumpGroundThreshold, "Jump Ground Threshold", 0.01f);
    addBool(kJumpFromGround, "Jump From Ground", false);
    addFloat(kLeftLeanForce, "Left Lean Force", 0);
    addFloat(kRightLeanForce, "Right Lean Force", 0);
    addFloat(kSimulationTimeScale, "Simulation Time Scale", 1);
    addFloat(kFriction, "Friction", 0);
    addPoint(kCharacterFriction, "Character Friction", 0.8f, 1);
    addFloat(kVelocityScale, "Velocity Scale", 1);
    addFloat(kRotationScale, "Rotation Scale", 1);
    addPoint(kGravity, "Gravity", 0, -50);
    addBool(kAutoImageDirection, "Auto Image Direction", false);
    addFloat(kRestitution, "Restitution", 0);
    addFloat(kScoreMultiplier, "Score Multiplier", 1);
    addFloat(kPlatformFriction, "Platform Friction", 0);
    addPoint(kBounceForce, "Bounce Force", 0, 0);
    addFloat(kBackDeletionThreshold, "Back Deletion Threshold", 300);
    addFloat(kSidesDeletionThreshold, "Sides Deletion Threshold", 550);
    addKey(kMoveUpKey, "Move Up Key", 0x01000013);
    addKey(kMoveDownKey, "Move Down Key", 0x01000015);
    addKey(kMoveLeftKey, "Move Left Key", 0x01000012);
    addKey(kMoveRightKey, "Move Right Key", 0x01000014);
    addKey(kMotorCWKey, "Motor CW Key", 88);
    addKey(kMotorCCWKey, "Motor CCW Key", 90);
    addKey(kRotateLeftKey, "Rotate Left Key", 44);
    addKey(kRotateRightKey, "Rotate Right Key", 46);
    addKey(kShootKey, "Shoot Key", 32);
    addKey(kJumpKey, "Jump Key", 74);

    // The model enters the live list last, so it becomes instance() only once all its attributes
    // exist.
    liveInstances().push_back(this);
}

QZModelGeneralSettings::~QZModelGeneralSettings()
{
    auto& live = liveInstances();
    // Removing just this entry lets instance() fall back to the previous live settings model, or
    // to null when none is left.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Both fields are never null: the constructor creates them, and loadAttributes only ever
    // assigns a created string or dictionary.
    m_jwVersion->release();
    m_platformSpecificValues->release();
}

QZModelGeneralSettings* QZModelGeneralSettings::instance()
{
    const auto& live = liveInstances();
    return live.empty() ? nullptr : live.back();
}

void QZModelGeneralSettings::setSettingsLoadedHook(std::function<void()> hook) { loadedHook() = std::move(hook); }

bool QZModelGeneralSettings::hasSettingsLoadedHook() { return static_cast<bool>(loadedHook()); }

void QZModelGeneralSettings::loadAttributes(engine::PropertyListView dictionary)
{
    // The base class reads the attributes first, so the flat keys below override what the
    // attribute entries gave. A null dictionary stops after that and leaves every plain field as
    // it was.
    QZModel::loadAttributes(dictionary);
    if (!dictionary) return;

    m_lastIdNumber = dictionary.valueForKey("lastIdNumber").uintValue();
    assignRetained(m_jwVersion, CCString::create(dictionary.valueForKey("_jwVersion").string()));
    m_scoreType = dictionary.valueForKey("scoreType").string();
    m_shareScreen = dictionary.valueForKey("shareScreen").string();
    const engine::PropertyListView platformValues = dictionary.dictionaryForKey("platformSpecificValues");
    // Only a present entry of the wrong type is logged; an absent one is silent. Either way
    // platformValues is empty, and the field becomes a new empty dictionary below, so values from
    // an earlier load never survive.
    if (!platformValues && dictionary.objectForKey("platformSpecificValues"))
        debugLog("[QZModelGeneralSettings] skipped platformSpecificValues: not a dictionary");
    // A copy: the file's values go when its reading ends.
    const RefPtr<CCObject> copied = platformValues.toObject();
    assignRetained(m_platformSpecificValues, copied ? static_cast<CCDictionary*>(copied.get()) : CCDictionary::create());

    auto legacyFloat = [&](const char* key, Row row) {
        const engine::PropertyListText text = dictionary.valueForKey(key);
        // A flat float key counts only when its text is non-empty; otherwise the attribute keeps
        // the value it already had.
        if (text.length()) static_cast<QZPAttributeFloat*>(m_attributeByRow[row])->setValue(text.floatValue());
    };
    legacyFloat("gameSpeedMin", kGameSpeedMin);
    legacyFloat("gameSpeedMax", kGameSpeedMax);
    legacyFloat("gameSpeedIncrease", kGameSpeedIncrease);

    const char* const legacyStrings[] = {"versionNumber", "applicationName", "comments", "resetText"};
    // Entry i sets row kVersionNumber + i, so the four names map to version number, application
    // name, comments and reset text in turn.
    for (int i = 0; i < 4; ++i) {
        const engine::PropertyListText text = dictionary.valueForKey(legacyStrings[i]);
        if (text.length()) static_cast<QZPAttributeString*>(m_attributeByRow[kVersionNumber + i])->setValue(text.string());
    }

    // The four edge states use the names objectFrameEdgeState_0 through objectFrameEdgeState_3,
    // the same names attributesDictionary writes.
    for (int edge = 0; edge < 4; ++edge)
        m_objectFrameEdgeState[edge] =
            dictionary.valueForKey(formatC("objectFrameEdgeState_%d", edge)).intValue();
    m_objectFrameRect = dictionary.valueForKey("objectFrameRect").rectValue();

    // Only the exact text "QZPScreenOrientationLandscape" gives orientation 0 (landscape); any
    // other text gives 1 (portrait).
    setOrientation(dictionary.valueForKey("orientation").string() == "QZPScreenOrientationLandscape" ? 0 : 1);
    m_screenAdjustment = dictionary.valueForKey("screenAdjustment").intValue();

    legacyFloat("gameplayAngleDirection", kGameAngleDirection);
    // The same rule as the float keys: only non-empty text replaces a key attribute's value, read
    // as an int.
    for (int i = 0; i < 10; ++i) {
        const engine::PropertyListText text = dictionary.valueForKey(kLegacyKeyNames[i]);
        if (text.length()) static_cast<QZPAttributeKey*>(m_attributeByRow[kMoveUpKey + i])->setValue(text.intValue());
    }

    // The hook runs last, after every field and override is in place, and only when a non-null
    // dictionary was read.
    if (loadedHook()) loadedHook()();
}

CCDictionary* QZModelGeneralSettings::attributesDictionary()
{
    CCDictionary* result = QZModel::attributesDictionary();
    result->setObject(CCString::createWithFormat("%u", m_lastIdNumber), "lastIdNumber");
    result->setObject(m_platformSpecificValues, "platformSpecificValues");
    result->setObject(CCString::create(m_scoreType), "scoreType");
    result->setObject(CCString::create(m_shareScreen), "shareScreen");
    for (int edge = 0; edge < 4; ++edge)
        result->setObject(CCString::createWithFormat("%d", m_objectFrameEdgeState[edge]),
                          formatC("objectFrameEdgeState_%d", edge));
    // Written as "{{x,y},{w,h}}" with four decimals; for example, origin (10, 20) and size 300 by
    // 200 give "{{10.0000,20.0000},{300.0000,200.0000}}".
    result->setObject(CCString::createWithFormat("{{%.4f,%.4f},{%.4f,%.4f}}", m_objectFrameRect.origin.x,
                                                 m_objectFrameRect.origin.y, m_objectFrameRect.size.width,
                                                 m_objectFrameRect.size.height),
                      "objectFrameRect");
    result->setObject(CCString::create(m_jwVersion->string()), "_jwVersion");
    // Orientation 1 is written as portrait and any other value as landscape, while loading turns
    // only the landscape text into 0.
    result->setObject(
        CCString::create(m_orientation == 1 ? "QZPScreenOrientationPortrait" : "QZPScreenOrientationLandscape"),
        "orientation");
    result->setObject(CCString::createWithFormat("%d", m_screenAdjustment), "screenAdjustment");
    return result;
}

void QZModelGeneralSettings::setOrientation(int orientation)
{
    m_orientation = orientation;
    // Orientation 0 gets a landscape design size of 1136 by 640; any other value gets 640 by 1136.
    m_designSize = orientation == 0 ? CCSize(1136, 640) : CCSize(640, 1136);
}

const CCString* QZModelGeneralSettings::jwVersion() const { return m_jwVersion; }

int QZModelGeneralSettings::objectFrameEdgeState(int edge) const
{
    // Edges outside 0 to 3 read as 0 instead of indexing past the four stored states.
    return edge >= 0 && edge < 4 ? m_objectFrameEdgeState[edge] : 0;
}

// Precondition for floatOf, pointOf, boolOf and keyOf: the row must hold an attribute of the
// matching type, because the static_cast does not check it. Each getter below passes a row that
// the constructor filled with that type.
float QZModelGeneralSettings::floatOf(int index) const
{
    return static_cast<QZPAttributeFloat*>(m_attributeByRow[index])->value();
}

CCPoint QZModelGeneralSettings::pointOf(int index) const
{
    return static_cast<QZPAttributePoint*>(m_attributeByRow[index])->value();
}

bool QZModelGeneralSettings::boolOf(int index) const
{
    return static_cast<QZPAttributeBoolean*>(m_attributeByRow[index])->value();
}

int QZModelGeneralSettings::keyOf(int index) const
{
    return static_cast<QZPAttributeKey*>(m_attributeByRow[index])->value();
}

std::string QZModelGeneralSettings::resetText() const
{
    return static_cast<QZPAttributeString*>(m_attributeByRow[kResetText])->value();
}

std::string QZModelGeneralSettings::applicationName() const
{
    return static_cast<QZPAttributeString*>(m_attributeByRow[kApplicationName])->value();
}

float QZModelGeneralSettings::gameSpeedMin() const { return floatOf(kGameSpeedMin); }
float QZModelGeneralSettings::gameSpeedMax() const { return floatOf(kGameSpeedMax); }
float QZModelGeneralSettings::gameSpeedIncrease() const { return floatOf(kGameSpeedIncrease); }
float QZModelGeneralSettings::gameSpeedCurrent() const { return floatOf(kGameSpeedCurrent); }
float QZModelGeneralSettings::gameAngleDirection() const { return floatOf(kGameAngleDirection); }
bool QZModelGeneralSettings::fixedPosition() const { return boolOf(kFixedPosition); }
bool QZModelGeneralSettings::fixedRotation() const { return boolOf(kFixedRotation); }
bool QZModelGeneralSettings::forcedMovement() const { return boolOf(kForcedMovement); }
CCPoint QZModelGeneralSettings::moveSpeed() const { return pointOf(kMoveSpeed); }
CCPoint QZModelGeneralSettings::jump() const { return pointOf(kJump); }
float QZModelGeneralSettings::jumpTimeout() const { return floatOf(kJumpTimeout); }
float QZModelGeneralSettings::jumpCounter() const { return floatOf(kJumpCounter); }
float QZModelGeneralSettings::jumpGroundThreshold() const { return floatOf(kJumpGroundThreshold); }
bool QZModelGeneralSettings::jumpFromGround() const { return boolOf(kJumpFromGround); }
float QZModelGeneralSettings::leftLeanForce() const { return floatOf(kLeftLeanForce); }
float QZModelGeneralSettings::rightLeanForce() const { return floatOf(kRightLeanForce); }
float QZModelGeneralSettings::simulationTimeScale() const { return floatOf(kSimulationTimeScale); }
float QZModelGeneralSettings::friction() const { return floatOf(kFriction); }
CCPoint QZModelGeneralSettings::characterFriction() const { return pointOf(kCharacterFriction); }
float QZModelGeneralSettings::velocityScale() const { return floatOf(kVelocityScale); }
float QZModelGeneralSettings::rotationScale() const { return floatOf(kRotationScale); }
CCPoint QZModelGeneralSettings::gravity() const { return pointOf(kGravity); }
bool QZModelGeneralSettings::autoImageDirection() const { return boolOf(kAutoImageDirection); }
float QZModelGeneralSettings::restitution() const { return floatOf(kRestitution); }
float QZModelGeneralSettings::scoreMultiplier() const { return floatOf(kScoreMultiplier); }
float QZModelGeneralSettings::platformFriction() const { return floatOf(kPlatformFriction); }
CCPoint QZModelGeneralSettings::bounceForce() const { return pointOf(kBounceForce); }
float QZModelGeneralSettings::backDeletionThreshold() const { return floatOf(kBackDeletionThreshold); }
float QZModelGeneralSettings::sidesDeletionThreshold() const { return floatOf(kSidesDeletionThreshold); }
int QZModelGeneralSettings::moveUpKey() const { return keyOf(kMoveUpKey); }
int QZModelGeneralSettings::moveDownKey() const { return keyOf(kMoveDownKey); }
int QZModelGeneralSettings::moveLeftKey() const { return keyOf(kMoveLeftKey); }
int QZModelGeneralSettings::moveRightKey() const { return keyOf(kMoveRightKey); }
int QZModelGeneralSettings::motorCWKey() const { return keyOf(kMotorCWKey); }
int QZModelGeneralSettings::motorCCWKey() const { return keyOf(kMotorCCWKey); }
int QZModelGeneralSettings::rotateLeftKey() const { return keyOf(kRotateLeftKey); }
int QZModelGeneralSettings::rotateRightKey() const { return keyOf(kRotateRightKey); }
int QZModelGeneralSettings::shootKey() const { return keyOf(kShootKey); }
int QZModelGeneralSettings::jumpKey() const { return keyOf(kJumpKey); }

// Picks the character by its position in the shared store's QZModelAssetCharacter list; an index
// outside the list, or a null entry, gives 1. Otherwise the result is the larger of the "Game Over
// Delay" and "Camera Flash" float attributes, a missing one counting as 0. Delay 0.5 with flash
// 1.2 gives 1.2, and a character with neither gives 0.
float selectedCharacterGameOverDelay(int selectedCharacterIndex)
{
    const std::vector<QZModel*> characters =
        QZModelController::sharedInstance()->modelsOfClass("QZModelAssetCharacter");
    if (selectedCharacterIndex < 0 || static_cast<size_t>(selectedCharacterIndex) >= characters.size()) return 1.0f;
    QZModel* character = characters[static_cast<size_t>(selectedCharacterIndex)];
    if (!character) return 1.0f;
    auto* delay = character->attributeNamed<QZPAttributeFloat>("Game Over Delay");
    auto* flash = character->attributeNamed<QZPAttributeFloat>("Camera Flash");
    const float delayValue = delay ? delay->value() : 0.0f;
    const float flashValue = flash ? flash->value() : 0.0f;
    return std::max(delayValue, flashValue);
}

float selectedCharacterGameOverDelay()
{
    if (!selectedCharacterProvider()) return 1.0f;
    // With a provider set, its index goes through the overload above, so a provider returning -1
    // or an index past the list also gives 1.
    return selectedCharacterGameOverDelay(selectedCharacterProvider()());
}

void setSelectedCharacterProvider(std::function<int()> provider) { selectedCharacterProvider() = std::move(provider); }

bool hasSelectedCharacterProvider() { return static_cast<bool>(selectedCharacterProvider()); }
