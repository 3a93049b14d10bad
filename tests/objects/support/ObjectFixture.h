/*
 * Every runtime object test starts with the catalogue installed, an empty model store, fresh
 * gameplay settings and a physics world with gravity (0, -10), and ends by tearing these down
 * again. TestAssetObject opens protected setters of QZPObjectAsset and QZPObject through using
 * declarations, so tests can configure kinds, bodies and components directly, and lets a test
 * switch invulnerability. placedUnit builds an obstacle asset with a given collision outline and
 * wraps it in a placed unit, and box supplies a centred rectangular outline for it.
 */
#pragma once
// A model store with the catalogue, a real Box2D world and helpers that
// build placed obstacle models with a collision outline, for the runtime
// object tests.

#include "engine/base/CCPoolManager.h"
#include "engine/base/RefPtr.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelAssetObstacle.h"
#include "model/catalogue/QZModelObjectAssetUnit.h"
#include "model/catalogue/QZModelPolygon.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/physics/QZPPhysicsWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// An asset object whose kind fields a test sets directly.
class TestAssetObject : public QZPObjectAsset {
public:
    explicit TestAssetObject(QZModelObjectAsset* model) : QZPObjectAsset(model) {}
    // Returns an autoreleased object that lives until the pool drains unless something retains it;
    // createAs does the same for a test's own subclass whose constructor takes the model.
    static TestAssetObject* create(QZModelObjectAsset* model) { return createAs<TestAssetObject>(model); }
    // An autoreleased object of a test's own subclass.
    template <class Object>
    static Object* createAs(QZModelObjectAsset* model)
    {
        auto* object = new Object(model);
        object->autorelease();
        return object;
    }
    using QZPObjectAsset::createAssetBody;
    using QZPObjectAsset::setAsleep;
    using QZPObjectAsset::setCollidesWithCharacter;
    using QZPObjectAsset::setDestroyType;
    using QZPObjectAsset::setMovesLinearly;
    using QZPObjectAsset::setSleepType;
    using QZPObjectAsset::setVelocity;
    using QZPObject::adoptComponent;
    using QZPObject::destroyBody;
    using QZPObject::setAwake;
    // Overrides the base answer with the public flag, false by default.
    bool isInvulnerable() const override { return invulnerable; }
    bool invulnerable = false;
};

class ObjectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        store()->clean();
        QZPGameplaySettings::purge();
        world = std::make_unique<QZPPhysicsWorld>(b2Vec2(0, -10));
    }

    // The world is destroyed first, then input controllers and settings are purged, then the
    // autorelease pool is drained, and the model store is cleaned last, after every autoreleased
    // object has been released.
    void TearDown() override
    {
        world.reset();
        QZPInputController::purgeAll();
        QZPGameplaySettings::purge();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        store()->clean();
    }

    static QZModelController* store() { return QZModelController::sharedInstance(); }

    // Yields null when the created model is not a T, for example when the class name names another
    // kind.
    template <class T> T* create(const char* className) { return dynamic_cast<T*>(store()->createModel(className)); }

    // A placed unit whose obstacle asset has this outline (pixels).
    QZModelObjectAssetUnit* placedUnit(const std::vector<engine::CCPoint>& outline)
    {
        auto* obstacle = create<QZModelAssetObstacle>("QZModelAssetObstacle");
        // Points keep the given order, which becomes the outline's vertex sequence.
        for (const engine::CCPoint& p : outline) obstacle->collisionShape()->addPoint(p);
        auto* unit = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
        unit->setAsset(obstacle);
        return unit;
    }

    static std::vector<engine::CCPoint> box(float w, float h)
    {
        // Corners run counter-clockwise from bottom left around the origin: box(40, 20) gives
        // (-20, -10), (20, -10), (20, 10), (-20, 10).
        return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    }

    std::unique_ptr<QZPPhysicsWorld> world;
};
