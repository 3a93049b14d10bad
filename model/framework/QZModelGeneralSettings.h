#pragma once

#include "engine/base/CCGeometry.h"
#include "model/framework/QZModel.h"

#include <functional>
#include <string>

namespace engine {
class CCDictionary;
class CCString;
}

class QZPAttributeBoolean;
class QZPAttributeFloat;
class QZPAttributeKey;
class QZPAttributePoint;
class QZPAttributeSprite;

// The project's one model of global settings. The newest live instance is
// `instance()`; it is null before the first is built and never dangles.
class QZModelGeneralSettings : public QZModel {
public:
    explicit QZModelGeneralSettings(const std::string& name = std::string());
    ~QZModelGeneralSettings() override;

    // The current settings, or null (no settings loaded yet, or released).
    static QZModelGeneralSettings* instance();
    // Run after every load of the settings: the live gameplay settings drop
    // their cached copy through it (they live in a higher layer).
    static void setSettingsLoadedHook(std::function<void()> hook);
    static bool hasSettingsLoadedHook();
    static float soundFadeMargin() { return 300.0f; }

    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCDictionary* attributesDictionary() override;

    std::string resetText() const;
    // "Application Name": the game's own name.
    std::string applicationName() const;
    float gameSpeedMin() const;
    float gameSpeedMax() const;
    float gameSpeedIncrease() const;
    float gameSpeedCurrent() const;
    float gameAngleDirection() const;
    bool fixedPosition() const;
    bool fixedRotation() const;
    bool forcedMovement() const;
    engine::CCPoint moveSpeed() const;
    engine::CCPoint jump() const;
    float jumpTimeout() const;
    float jumpCounter() const;
    float jumpGroundThreshold() const;
    bool jumpFromGround() const;
    float leftLeanForce() const;
    float rightLeanForce() const;
    float simulationTimeScale() const;
    float friction() const;
    engine::CCPoint characterFriction() const;
    float velocityScale() const;
    float rotationScale() const;
    engine::CCPoint gravity() const;
    bool autoImageDirection() const;
    float restitution() const;
    float scoreMultiplier() const;
    float platformFriction() const;
    engine::CCPoint bounceForce() const;
    float backDeletionThreshold() const;
    float sidesDeletionThreshold() const;
    int moveUpKey() const;
    int moveDownKey() const;
    int moveLeftKey() const;
    int moveRightKey() const;
    int motorCWKey() const;
    int motorCCWKey() const;
    int rotateLeftKey() const;
    int rotateRightKey() const;
    int shootKey() const;
    int jumpKey() const;

    engine::CCSize designSize() const { return m_designSize; }
    int orientation() const { return m_orientation; }
    int screenAdjustment() const { return m_screenAdjustment; }
    // The project's version text ("_jwVersion"); never null.
    const engine::CCString* jwVersion() const;
    const std::string& scoreType() const { return m_scoreType; }
    const std::string& shareScreen() const { return m_shareScreen; }
    unsigned int lastIdNumber() const { return m_lastIdNumber; }
    engine::CCRect objectFrameRect() const { return m_objectFrameRect; }
    int objectFrameEdgeState(int edge) const;
    engine::CCDictionary* platformSpecificValues() const { return m_platformSpecificValues; }

private:
    float floatOf(int index) const;
    engine::CCPoint pointOf(int index) const;
    bool boolOf(int index) const;
    int keyOf(int index) const;
    void setOrientation(int orientation);

    QZPAttribute* m_attributeByRow[47] = {};
    std::string m_scoreType = "Distance";
    std::string m_shareScreen = "Game Field Screen";
    unsigned int m_lastIdNumber = 0;
    engine::CCString* m_jwVersion;
    int m_orientation = 1;
    int m_screenAdjustment = 0;
    engine::CCSize m_designSize{640, 1136};
    engine::CCRect m_objectFrameRect{0, 0, 1, 1};
    int m_objectFrameEdgeState[4] = {0, 0, 0, 0};
    engine::CCDictionary* m_platformSpecificValues;
};

// The longer of the selected character's "Game Over Delay" and "Camera
// Flash"; 1.0 when the index names no character asset.
float selectedCharacterGameOverDelay(int selectedCharacterIndex);
// The same with the index from the provider that the progress store installs
// (1.0 while none is installed).
float selectedCharacterGameOverDelay();
void setSelectedCharacterProvider(std::function<int()> provider);
bool hasSelectedCharacterProvider();
