#pragma once
// What runtime objects ask of the game field they live in. The game-field
// scene implements it and installs itself while it is the current field;
// without one (menus, tests) `current()` is null and callers do nothing.
// Kinds of objects that need more of the field add their calls here.

#include "engine/base/CCGeometry.h"

#include <set>
#include <string>

namespace engine {
class CCNode;
}
class QZPGameFieldCamera;
class QZPObject;
class QZPObjectAsset;
class QZPPhysicsWorld;

class QZPFieldServices {
public:
    static QZPFieldServices* current();
    // The field installs itself; it clears the pointer (null) when it goes.
    static void setCurrent(QZPFieldServices* field);

    virtual ~QZPFieldServices() = default;

    virtual QZPPhysicsWorld* physicsWorld() = 0;
    // The layer node the field adds its objects to.
    virtual engine::CCNode* worldNode() = 0;
    virtual QZPGameFieldCamera* camera() = 0;
    virtual bool isPaused() const = 0;
    // Adds a copy a unit spawned at the unit's world transform and makes its body.
    virtual void addObjectAtUnit(QZPObjectAsset* object, QZPObjectAsset* unit) = 0;
    virtual void requestRestart() = 0;
    virtual void flash(float seconds) = 0;
    virtual void shake(float seconds) = 0;

    // What collected power-ups ask; a field that offers none of it ignores them.
    virtual void setMagnetActive(bool active) { (void)active; }
    virtual void killAllEnemies() {}
    virtual void setCheckpoint(const engine::CCPoint& position, int sectionId)
    {
        (void)position;
        (void)sectionId;
    }
    virtual void activateCheckpoint() {}
    // To the end screen.
    virtual void goToEnd() {}
    // A running (state 1) power-up of that type other than `except`, or null.
    virtual QZPObject* findPowerup(const std::string& powerupType, const QZPObject* except)
    {
        (void)powerupType;
        (void)except;
        return nullptr;
    }

    // Calls of the effect and trigger objects; a field that has none of
    // them keeps the defaults, which do nothing.
    // Makes a fresh copy of the object at the teleport after the physics step;
    // false when the copy is refused (no body to copy, or the group is full).
    virtual bool queueTeleport(QZPObjectAsset* /*object*/, engine::CCNode* /*teleport*/) { return false; }
    // Shows the screen reached by the scene's output of that name.
    virtual void showScreen(const std::string& /*name*/, bool /*paused*/, bool /*restart*/, bool /*keepScores*/) {}
    // A mirror going away: the field stops drawing into it.
    virtual void removeMirror(QZPObject* /*mirror*/) {}

    // True the first time this field hears of an object of that asset being
    // refused: spawners and streaming ask for such objects again and again,
    // and the factory's log line says it once per asset and field.
    bool firstRefusalOfAsset(unsigned assetId) { return m_refusedAssets.insert(assetId).second; }

private:
    std::set<unsigned> m_refusedAssets;
};
