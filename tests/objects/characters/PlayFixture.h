/*
 * Sets up a small test world for character, unit and power-up tests. SetUp resets the shared
 * catalogue, model store, gameplay settings and score records, builds a Box2D world with gravity
 * (0, -10), and makes a FakeField over that world the current field services. Builders create
 * models through the shared store, and each place() turns a model into an object through
 * placeObject, which adds it to the layer, gives it a body in the world and updates it once.
 * frame() steps the physics and then updates every child of the layer. TearDown takes things down
 * in a fixed order, with the objects and the field released before the world they use.
 */
#pragma once
// A small game field for character, unit and power-up tests: a real Box2D
// world, a layer node, a field stand-in that records what objects ask of it,
// and builders of placed character, unit and power-up models with a box
// outline and animations of a given length.

#include "engine/base/CCPoolManager.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCNode.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelAssetObstacle.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "model/catalogue/QZModelObjectAssetUnit.h"
#include "model/catalogue/QZModelPolygon.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPFieldServices.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "objects/QZPObjectAssetPowerup.h"
#include "objects/QZPObjectAssetUnit.h"
#include "objects/QZPObjectKinds.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/physics/QZPPhysicsWorld.h"
#include "services/QZPProgressTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace play_testing {

// The field stand-in: objects live in `layer`, bodies in `world`.
class FakeField : public QZPFieldServices {
public:
    // The layer is created once and held by a RefPtr for the whole life of the field.
    explicit FakeField(QZPPhysicsWorld& physics) : m_physics(physics), m_layer(engine::CCNode::create()) {}

    QZPPhysicsWorld* physicsWorld() override { return &m_physics; }
    engine::CCNode* worldNode() override { return m_layer.get(); }
    // No camera: any object that asks for one gets null.
    QZPGameFieldCamera* camera() override { return nullptr; }
    bool isPaused() const override { return paused; }
    // Places a spawned copy at the unit's world position. When the unit has a parent, its local
    // position is converted through that parent, so a spawner attached to a moving object spawns
    // where it is drawn. The copy is then recorded in `spawned`.
    void addObjectAtUnit(QZPObjectAsset* object, QZPObjectAsset* unit) override
    {
        object->setPosition(unit->getParent() ? unit->getParent()->convertToWorldSpace(unit->getPosition())
                                              : unit->getPosition());
        m_layer->addChild(object, object->getZOrder());
        object->setLayer(m_layer.get());
        object->createBody(m_physics, true);
        spawned.push_back(object);
    }
    // Each request is logged to `calls` as text; flash and shake cut their seconds to a whole
    // number, so flash(1.5f) logs "flash 1".
    void requestRestart() override { calls.push_back("requestRestart"); }
    void flash(float seconds) override { calls.push_back("flash " + std::to_string(static_cast<int>(seconds))); }
    void shake(float seconds) override { calls.push_back("shake " + std::to_string(static_cast<int>(seconds))); }
    void setMagnetActive(bool active) override { calls.push_back(active ? "magnet on" : "magnet off"); }
    void killAllEnemies() override { calls.push_back("killAllEnemies"); }
    void setCheckpoint(const engine::CCPoint&, int) override { calls.push_back("setCheckpoint"); }
    void activateCheckpoint() override { calls.push_back("activateCheckpoint"); }
    void goToEnd() override { calls.push_back("goToEnd"); }
    // Scans only the layer's direct children in order and returns the first active power-up of
    // that type that is not `except`; it returns null when none matches.
    QZPObject* findPowerup(const std::string& type, const QZPObject* except) override
    {
        for (engine::CCObject* element : *m_layer->getChildren()) {
            auto* powerup = dynamic_cast<QZPObjectAssetPowerup*>(element);
            if (powerup && powerup != except && powerup->state() == kObjectStateActive && powerup->powerupType() == type)
                return powerup;
        }
        return nullptr;
    }

    engine::CCNode* layer() const { return m_layer.get(); }

    // Whatever a test sets here is what isPaused reports.
    bool paused = false;
    std::vector<std::string> calls;
    // Raw pointers in the order the copies were made; a test that counts new entries after a frame
    // sees exactly that frame's spawns.
    std::vector<QZPObjectAsset*> spawned;

private:
    // A reference into the fixture's world, so the field must go before the world does; TearDown
    // resets it first.
    QZPPhysicsWorld& m_physics;
    engine::RefPtr<engine::CCNode> m_layer;
};

class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shared state is reset before the world is built so that nothing from an earlier test
        // carries over.
        QZCatalogue::install();
        QZPObjectKinds::install();
        store()->clean();
        QZPGameplaySettings::purge();
        QZPObjectAssetPowerup::resetSharedRect();
        gScoreRecords.clear();
        world = std::make_unique<QZPPhysicsWorld>(b2Vec2(0, -10));
        field = std::make_unique<FakeField>(*world);
        // Made current only after the field exists; TearDown clears it again before the field is
        // destroyed.
        QZPFieldServices::setCurrent(field.get());
        hub = QZPInputController::shared();
    }

    void TearDown() override
    {
        // Cleared first, so that objects being released cannot reach a field that is about to be
        // destroyed.
        QZPFieldServices::setCurrent(nullptr);
        // The objects let go of their references before the field and the world go, since their
        // bodies live in `world`.
        objects.clear();
        field.reset();
        // The pool is drained once before the world is reset, and again after the input controller
        // and settings are purged.
        engine::CCPoolManager::sharedPoolManager()->finalize();
        world.reset();
        QZPInputController::purgeAll();
        QZPGameplaySettings::purge();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        gScoreRecords.clear();
        store()->clean();
        engine::CCDirector::purgeDirector();
    }

    static QZModelController* store() { return QZModelController::sharedInstance(); }
    static QZPGameplaySettings* settings() { return QZPGameplaySettings::instance(); }
    template <class T> static T* create(const char* className)
    {
        // Yields null if the name makes a model of a different type.
        return dynamic_cast<T*>(store()->createModel(className));
    }
    static std::vector<engine::CCPoint> box(float w, float h)
    {
        // Corners counter-clockwise around the origin: box(40, 40) gives (-20, -20), (20, -20),
        // (20, 20), (-20, 20).
        return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    }
    // An animation without parts, `seconds` long (30 frames a second).
    static QZModelAnimation* animation(float seconds, bool looped = true)
    {
        auto* model = create<QZModelAnimation>("QZModelAnimation");
        model->setDuration(seconds);
        // Looped by default; a one-shot animation such as a defeat one passes false.
        model->setLooped(looped);
        return model;
    }
    static void setAnimation(QZModel* model, const char* name, QZModel* animation)
    {
        model->attributeNamed<QZPAttributeAnimation>(name)->setAnimation(animation);
    }
    static void setKey(QZModel* model, const char* name, const std::string& key)
    {
        model->attributeNamed<QZPAttributeEnum>(name)->setValue(key);
    }
    static void setFloat(QZModel* model, const char* name, float value)
    {
        model->attributeNamed<QZPAttributeFloat>(name)->setValue(value);
    }

    // A placed character with a w x h box at `at`.
    QZModelObjectAssetCharacter* characterModel(const engine::CCPoint& at, float w = 40, float h = 40)
    {
        // The character asset gets the box as its collision outline and a one-second default
        // animation, and a placed model wraps it at `at`.
        auto* asset = create<QZModelAssetCharacter>("QZModelAssetCharacter");
        for (const engine::CCPoint& p : box(w, h)) asset->collisionShape()->addPoint(p);
        setAnimation(asset, "Default Animation", animation(1));
        auto* placed = create<QZModelObjectAssetCharacter>("QZModelObjectAssetCharacter");
        placed->setAsset(asset);
        placed->setPosition(at);
        return placed;
    }

    // The character made, placed in the layer with its body, and known to the hub.
    QZPObjectAssetCharacter* place(QZModelObjectAssetCharacter* model)
    {
        auto* character = static_cast<QZPObjectAssetCharacter*>(QZPObjectAssetCharacter::make(model, false));
        placeObject(character);
        // Registering with the hub is what lets input actions reach this character.
        hub->addCharacter(character);
        return character;
    }

    // A placed unit with a w x h box (an idle animation, so it has a body).
    QZModelObjectAssetUnit* unitModel(const engine::CCPoint& at, float w, float h)
    {
        auto* obstacle = create<QZModelAssetObstacle>("QZModelAssetObstacle");
        // The w x h box becomes the obstacle's collision outline, centred on `at`.
        for (const engine::CCPoint& p : box(w, h)) obstacle->collisionShape()->addPoint(p);
        obstacle->setIdleAnimation(animation(1));
        auto* placed = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
        placed->setAsset(obstacle);
        placed->setPosition(at);
        return placed;
    }

    QZPObjectAssetUnit* place(QZModelObjectAssetUnit* model)
    {
        auto* unit = static_cast<QZPObjectAssetUnit*>(QZPObjectAssetUnit::make(model, false));
        placeObject(unit);
        return unit;
    }

    // A placed power-up of that type with a 20 x 20 box and an idle animation.
    QZModelObjectAssetPowerup* powerupModel(const std::string& type, float duration, const engine::CCPoint& at = {},
                                            bool withIdleAnimation = true)
    {
        auto* asset = create<QZModelAssetPowerup>("QZModelAssetPowerup");
        for (const engine::CCPoint& p : box(20, 20)) asset->collisionShape()->addPoint(p);
        // With the flag off, the power-up is built with no idle animation at all.
        if (withIdleAnimation) setAnimation(asset, "Idle Animation", animation(1));
        setKey(asset, "Powerup Type", type);
        setFloat(asset, "Duration", duration);
        auto* placed = create<QZModelObjectAssetPowerup>("QZModelObjectAssetPowerup");
        placed->setAsset(asset);
        placed->setPosition(at);
        return placed;
    }

    QZPObjectAssetPowerup* place(QZModelObjectAssetPowerup* model)
    {
        auto* powerup = static_cast<QZPObjectAssetPowerup*>(QZPObjectAssetPowerup::make(model, false));
        placeObject(powerup);
        return powerup;
    }

    // As the game field places objects: layer, body, one update.
    void placeObject(QZPObjectAsset* object)
    {
        // Kept in `objects` first, so the object stays referenced until TearDown whatever the
        // layer does with it.
        objects.emplace_back(object);
        field->layer()->addChild(object);
        object->setLayer(field->layer());
        object->createBody(*world, true);
        // An update of zero time, so the object's first state is set before any physics step.
        object->update(0);
    }

    // One frame: the physics step, then every object's update.
    void frame(float dt = 1.0f / 60)
    {
        // A step with 6 velocity and 6 position iterations; at the default dt, 30 frames are half
        // a second.
        world->step(dt, 6, 6);
        // The children are copied and held by RefPtr first, so an update that removes a node or
        // adds a spawned one cannot disturb this walk. A removed node lives until the frame ends,
        // and a node added during the frame gets its first update in the next one.
        std::vector<engine::RefPtr<engine::CCNode>> walk;
        for (engine::CCObject* element : *field->layer()->getChildren())
            walk.emplace_back(static_cast<engine::CCNode*>(element));
        for (const auto& node : walk) node->update(dt);
    }

    std::unique_ptr<QZPPhysicsWorld> world;
    std::unique_ptr<FakeField> field;
    QZPInputController* hub = nullptr;
    // Holds every placed object until TearDown clears the list.
    std::vector<engine::RefPtr<QZPObjectAsset>> objects;
};

} // namespace play_testing
