#pragma once
// A game field on small fixtures: a scene model with level sections built in
// code, a stand-in character with a real dynamic Box2D body, a fake screen
// graph for the navigator, and the director stepped frame by frame.

#include "engine/base/CCDictionary.h"
#include "engine/base/CCPoolManager.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelAssetObstacle.h"
#include "model/catalogue/QZModelComponentHealth.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "model/catalogue/QZModelObjectAssetUnit.h"
#include "model/catalogue/QZModelPolygon.h"
#include "model/catalogue/QZModelScreenScene.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPCharacterHandle.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/physics/QZPPhysicsWorld.h"
#include "screens/NodeChildren.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/field/QZPScreenScene.h"
#include "screens/ui/QZPScreenUi.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "tests/screens/FakeScreenGraph.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// A character reduced to what the field needs: a dynamic body that falls,
// the input hub's handle, and a death when it falls below `fallLine`
// (state 4, then 5 on the next update, leaving the hub).
class StandInCharacter : public QZPObjectAsset, public QZPCharacterHandle {
public:
    static inline int alive = 0;
    // Compared with the node's y in points on every update.
    static inline float fallLine = -300;

    // The returned object is autoreleased, so a caller that keeps it past the pool's drain must
    // retain it.
    static StandInCharacter* create(QZModelObjectAsset* model, bool ownsModel)
    {
        auto* c = new StandInCharacter(model, ownsModel);
        c->autorelease();
        return c;
    }
    StandInCharacter(QZModelObjectAsset* model, bool ownsModel) : QZPObjectAsset(model, ownsModel)
    {
        setTypeFlags(kObjectTypeCharacter);
        ++alive;
    }
    ~StandInCharacter() override { --alive; }

    // A flying stand-in ignores gravity; a forced one runs along the game
    // direction at the game speed (as forced-movement characters do).
    static inline bool flying = false;
    static inline bool forced = false;

    void createBody(QZPPhysicsWorld& world, bool placed) override
    {
        b2Body* made = createAssetBody(world, placed, b2_dynamicBody);
        if (made && flying) made->SetGravityScale(0);
    }
    // The forced velocity replaces x and adds to the current y. With direction (1, 0) and speed 2:
    // v = (1, 0) * (2 * 60 * 0.05) = (6, 0), so x becomes 6. At the 0.05 scale used in
    // setBodyPosition, that is 120 points a second, or 2 points a frame at 60 frames a second.
    void update(float dt) override
    {
        if (forced && body() && state() < kObjectStateDying) {
            QZPGameplaySettings* settings = QZPGameplaySettings::instance();
            const engine::CCPoint v = settings->gameDirectionVector() * (settings->currentGameSpeed() * 60 * 0.05f);
            body()->SetLinearVelocity(b2Vec2(v.x, body()->GetLinearVelocity().y + v.y));
        }
        QZPObjectAsset::update(dt);
        if (state() == kObjectStateDying) {
            setState(kObjectStateRemoved);
        } else if (state() != kObjectStateRemoved && getPositionY() < fallLine) {
            setState(kObjectStateDying);
        }
    }
    void setState(int s) override
    {
        QZPObjectAsset::setState(s);
        if (s == kObjectStateRemoved) {
            if (QZPInputController* hub = QZPInputController::sharedIfExists()) hub->removeCharacter(this);
        }
    }

    engine::CCObject* characterObject() override { return this; }
    int characterState() const override { return state(); }
    void setCharacterState(int s) override { setState(s); }
    void setInvulnerable(bool) override {}
    // jump() only counts; tests read the count in `jumps`.
    void jump() override { ++jumps; }
    void releaseJump() override {}
    void pressRotateLeft() override {}
    void releaseRotateLeft() override {}
    void pressRotateRight() override {}
    void releaseRotateRight() override {}
    void setShooting(bool) override {}
    void setMovementDirection(const engine::CCPoint&) override {}
    void drive(float, float) override {}
    void setAnalogInputX(float) override {}
    void setAnalogInputY(float) override {}
    bool isFixedPosition() const override { return false; }
    engine::CCPoint anchorPosition() const override { return getPosition(); }
    void setAnchorPosition(const engine::CCPoint&) override {}
    engine::CCPoint nodePosition() const override { return getPosition(); }
    // Node and body move together; points are scaled to metres by 0.05 and the angle is kept. For
    // example, (200, 132) becomes (10, 6.6).
    void setBodyPosition(const engine::CCPoint& p) override
    {
        setPosition(p);
        if (body()) physicsWorld()->setTransform(body(), b2Vec2(p.x * 0.05f, p.y * 0.05f), body()->GetAngle());
    }
    void updateNow(float dt) override { update(dt); }
    int characterZOrder() const override { return getZOrder(); }
    // The box is read before the body check, but the out-parameters are written only when a body
    // exists. Origin plus size gives the upper corner.
    bool physicsAABB(engine::CCPoint& lower, engine::CCPoint& upper) const override
    {
        const engine::CCRect box = QZPObject::physicsAABB();
        if (!body()) return false;
        lower = box.origin;
        upper = box.origin + engine::CCPoint(box.size.width, box.size.height);
        return true;
    }
    QZModel* characterAssetModel() const override { return assetModel() ? assetModel()->asset() : nullptr; }

    int jumps = 0;
};

class FieldFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        QZCatalogue::install();
        store()->clean();
        QZPGameplaySettings::purge();
        gScoreRecords.clear();
        gCheckpoints.clear();
        StandInCharacter::alive = 0;
        StandInCharacter::fallLine = -300;
        StandInCharacter::flying = false;
        StandInCharacter::forced = false;
        // Every placed character kind becomes a StandInCharacter until a test registers another
        // maker.
        QZPObjectAsset::registerKind("QZModelObjectAssetCharacter", [](QZModelObjectAsset* model, bool owns) {
            return static_cast<QZPObjectAsset*>(StandInCharacter::create(model, owns));
        });
        setSelectedCharacterProvider([] { return 0; });

        // Three UI screens are linked for the navigator: "Level" to "Hud" under "UI", and "Hud" to
        // "Pause" and "Over". m_graph keeps a raw pointer taken before the graph is moved into the
        // navigator.
        auto graph = std::make_unique<FakeScreenGraph>();
        graph->addScene("Level");
        graph->addUi("Hud");
        graph->addUi("Pause");
        graph->addUi("Over");
        graph->link("Level", "UI", "Hud");
        graph->link("Hud", "Pause", "Pause");
        graph->link("Hud", "Over", "Over");
        m_graph = graph.get();
        QZPScreenNavigator::installShared(
            std::make_unique<QZPScreenNavigator>(std::move(graph), std::make_unique<FakeScores>()));
        QZPScreenNavigator::SceneHooks hooks;
        // The navigator builds its game field and UI scenes through these hooks.
        hooks.gameFieldScene = [] { return QZPScreenScene::scene(); };
        hooks.uiScene = [](bool splash) { return QZPScreenUi::scene(splash); };
        QZPScreenNavigator::setSceneHooks(hooks);
        setSceneKeySource([] { return QZPScreenNavigator::shared()->sceneKey(); });

        // The scene model is named as the graph's scene, which start() asks the navigator to show.
        scene = QZModelScreenScene::findOrCreate("Level");
        setGravity(0); // characters stay where they are put unless a test lets them fall
        // The character's collision shape is a 40 by 40 box centred on its position.
        characterAsset = create<QZModelAssetCharacter>("QZModelAssetCharacter");
        for (const engine::CCPoint& p : box(40, 40)) characterAsset->collisionShape()->addPoint(p);
        characterAsset->attributeNamed<QZPAttributeFloat>("Game Over Delay")->setValue(0.5f);
        characterAsset->attributeNamed<QZPAttributeFloat>("Camera Flash")->setValue(0);
    }

    void TearDown() override
    {
        // Shared state is torn down in turn: the director, the navigator and its hooks, the key
        // and character providers, the registered maker, and the input hubs. Then autoreleased
        // objects are drained, settings purged and the store and tables cleared.
        engine::CCDirector::purgeDirector();
        QZPScreenNavigator::setSceneHooks({});
        QZPScreenNavigator::purgeShared();
        setSceneKeySource(nullptr);
        setSelectedCharacterProvider(nullptr);
        QZPObjectAsset::unregisterKind("QZModelObjectAssetCharacter");
        QZPInputController::purgeAll();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        QZPGameplaySettings::purge();
        store()->clean();
        gScoreRecords.clear();
        gCheckpoints.clear();
    }

    static QZModelController* store() { return QZModelController::sharedInstance(); }
    // Null when the created model is not a T.
    template <class T> T* create(const char* className) { return dynamic_cast<T*>(store()->createModel(className)); }

    static std::vector<engine::CCPoint> box(float w, float h)
    {
        // Corners are listed counter-clockwise from bottom-left around the origin. box(40, 40)
        // gives (-20, -20), (20, -20), (20, 20), (-20, 20).
        return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    }

    void setGravity(float y) { scene->attributeNamed<QZPAttributePoint>("Gravity")->setValue(engine::CCPoint(0, y)); }

    // The scene's object frame (shares of the window: x, y, width, height)
    // and its edge states (top, right, bottom, left). A window shape a test
    // shows goes with the director at its end.
    void setObjectFrame(const char* frame, std::array<int, 4> edges)
    {
        // Edge i is written as a string under "objectFrameEdgeState_" followed by i. The scene
        // then reloads the whole dictionary. In "{{0.2,0.05},{0.3,0.87}}", the frame starts at 20%
        // of the width and is 30% wide.
        engine::CCDictionary* attributes = scene->attributesDictionary();
        attributes->setObject(engine::CCString::create(frame), "objectFrameRect");
        for (int i = 0; i < 4; ++i)
            attributes->setObject(engine::CCString::create(std::to_string(edges[static_cast<size_t>(i)])),
                                  "objectFrameEdgeState_" + std::to_string(i));
        scene->loadAttributes(attributes);
    }

    // A section of `world` (the fixture's scene by default) placed only at the
    // start (distance 0), unless `end` opens it up. Every section keeps its own
    // id, as sections read from a game do.
    QZModelLevelSection* section(float width, bool init = false, float end = 1, QZModelScreenScene* world = nullptr)
    {
        if (!world) world = scene;
        auto* s = create<QZModelLevelSection>("QZModelLevelSection");
        // Only an init section gets the flags, its own id written back as "id", and "initSection"
        // set to "1".
        if (init) {
            engine::CCDictionary* flags = engine::CCDictionary::create();
            flags->setObject(engine::CCString::create(std::to_string(s->id())), "id");
            flags->setObject(engine::CCString::create("1"), "initSection");
            s->loadAttributes(flags);
        }
        // The model id is narrowed to int for the parent id.
        s->setParentScreenId(static_cast<int>(world->id()));
        s->attributeNamed<QZPAttributeFloat>("Width")->setValue(width);
        s->attributeNamed<QZPAttributeFloat>("End Distance")->setValue(end);
        return s;
    }

    QZModelObjectAssetCharacter* placeCharacter(QZModelLevelSection* s, const engine::CCPoint& at)
    {
        // Every placed character shares the one characterAsset, so components added to it apply to
        // all of them.
        auto* placed = create<QZModelObjectAssetCharacter>("QZModelObjectAssetCharacter");
        placed->setAsset(characterAsset);
        placed->setPosition(at);
        s->addChildObject(placed);
        return placed;
    }

    QZModelComponentHealth* giveLives(int lives)
    {
        auto* health = create<QZModelComponentHealth>("QZModelComponentHealth");
        // The Lives attribute and the lives left are set to the same count.
        health->attributeNamed<QZPAttributeFloat>("Lives")->setValue(static_cast<float>(lives));
        health->setLivesLeft(lives);
        characterAsset->addChild(health);
        return health;
    }

    // A static obstacle as a placed unit of the section.
    QZModelObjectAssetUnit* placeObstacle(QZModelLevelSection* s, const engine::CCPoint& at)
    {
        // A 50 by 50 box, placed through a unit that refers to the obstacle asset.
        auto* obstacle = create<QZModelAssetObstacle>("QZModelAssetObstacle");
        for (const engine::CCPoint& p : box(50, 50)) obstacle->collisionShape()->addPoint(p);
        auto* unit = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
        unit->setAsset(obstacle);
        unit->setPosition(at);
        s->addChildObject(unit);
        return unit;
    }

    // Shows the field as the navigator builds it and runs its first frame.
    QZPScreenScene* start()
    {
        // Returns null if the navigator builds no scene, and null from the cast if tag 0 is not a
        // QZPScreenScene. One step runs the field's first frame before any check.
        QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
        navigator->setScene("Level");
        engine::CCScene* built = navigator->currentScene();
        if (!built) return nullptr;
        engine::CCDirector::sharedDirector()->runWithScene(built);
        step(1);
        return dynamic_cast<QZPScreenScene*>(built->getChildByTag(0));
    }

public:
    static void step(int frames, float dt = kFrame)
    {
        // Each frame steps the shared director by dt; the default is one sixtieth of a second.
        for (int i = 0; i < frames; ++i) engine::CCDirector::sharedDirector()->stepFrame(dt);
    }

protected:
    StandInCharacter* character(QZPScreenScene* field) const
    {
        for (engine::CCNode* node : NodeChildren::list(field->worldNode())) {
            auto* c = dynamic_cast<StandInCharacter*>(node);
            if (c && c->state() < kObjectStateDying) return c;
        }
        return nullptr;
    }

    FakeScreenGraph* m_graph = nullptr;
    QZModelScreenScene* scene = nullptr;
    QZModelAssetCharacter* characterAsset = nullptr;
};
