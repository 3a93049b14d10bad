// One frame of the game field on the demo's busiest level section, against
// its floor: one bare Box2D step of a world holding the same bodies, built
// directly. The field's frame adds the camera, the updates of the real
// objects (the running character, units, power-ups) with their body sync,
// the removal test, streaming and the queues around that step. The frames
// measured are the runner's first 45 in that section, before its first
// spikes (a death and restart would be measured with them otherwise).
#include "engine/base/CCPoolManager.h"
#include "engine/base/Random.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPObjectKinds.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/physics/QZPPhysicsWorld.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScreenModelAccess.h"
#include "screens/field/QZPScreenScene.h"
#include "screens/ui/QZPScreenUi.h"
#include "services/QZPProgressTables.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The bundled demo: the first "demo" folder with its data found from the
// working directory upwards (the benchmarks run inside the build tree).
std::string demoFolder()
{
    std::error_code ignored;
    for (std::filesystem::path at = std::filesystem::current_path(ignored); !at.empty(); at = at.parent_path()) {
        if (std::filesystem::exists(at / "demo" / "data" / "QZModelGeneralSettings.0.attributes.xml", ignored))
            return (at / "demo").string();
        if (at == at.parent_path()) break;
    }
    return {};
}

bool loadDemo()
{
    const std::string demo = demoFolder();
    if (demo.empty()) return false;
    engine::CCFileUtils::sharedFileUtils()->setResourceRoot(demo);
    QZCatalogue::install();
    QZModelController* store = QZModelController::sharedInstance();
    store->clean();
    for (int step = 0; step < 100000; ++step) {
        store->setAutoRefresh(false, true);
        if (store->loadStep("data")) {
            store->setAutoRefresh(true, true);
            return true;
        }
    }
    return false;
}

// The section of the demo's first scene with the most placed objects.
QZModelLevelSection* busiestSection()
{
    QZModelLevelSection* busiest = nullptr;
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelLevelSection")) {
        auto* section = dynamic_cast<QZModelLevelSection*>(model);
        if (section && (!busiest || section->children().size() > busiest->children().size())) busiest = section;
    }
    return busiest;
}

// A world with the same bodies and fixtures as `from`, built directly.
std::unique_ptr<b2World> copyWorld(const b2World& from)
{
    auto world = std::make_unique<b2World>(from.GetGravity());
    for (const b2Body* body = from.GetBodyList(); body; body = body->GetNext()) {
        b2BodyDef def;
        def.type = body->GetType();
        def.position = body->GetPosition();
        def.angle = body->GetAngle();
        def.linearVelocity = body->GetLinearVelocity();
        def.allowSleep = body->IsSleepingAllowed();
        b2Body* copy = world->CreateBody(&def);
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2FixtureDef fixtureDef;
            fixtureDef.shape = fixture->GetShape();
            fixtureDef.density = fixture->GetDensity();
            fixtureDef.friction = fixture->GetFriction();
            fixtureDef.restitution = fixture->GetRestitution();
            fixtureDef.isSensor = fixture->IsSensor();
            fixtureDef.filter = fixture->GetFilterData();
            copy->CreateFixture(&fixtureDef);
        }
    }
    return world;
}

void BM_FieldFrame(benchmark::State& state)
{
    engine::Random::seed(1);
    if (!loadDemo() || QZModelController::sharedInstance()->modelsOfClass("QZModelScreenScene").empty()) {
        state.SkipWithError("the demo did not load (run inside the source tree)");
        return;
    }
    QZPObjectKinds::install();
    QZModelLevelSection* section = busiestSection();
    QZPScreenNavigator::SceneHooks hooks;
    hooks.gameFieldScene = [] { return QZPScreenScene::scene(); };
    hooks.uiScene = [](bool splash) { return QZPScreenUi::scene(splash); };
    QZPScreenNavigator::setSceneHooks(hooks);
    setSceneKeySource([] { return QZPScreenNavigator::shared()->sceneKey(); });
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    if (section) navigator->setDestinationSectionId(static_cast<int>(section->id()));
    const std::vector<QZModel*> scenes = QZModelController::sharedInstance()->modelsOfClass("QZModelScreenScene");
    engine::CCScene* scene = nullptr;
    if (!scenes.empty() && navigator->setScene(ScreenModelAccess::keyOf(scenes.front())))
        scene = navigator->currentScene();
    auto* field = scene ? dynamic_cast<QZPScreenScene*>(scene->getChildByTag(0)) : nullptr;
    if (!field) {
        state.SkipWithError("the demo's field was not built");
        return;
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->runWithScene(scene);
    director->stepFrame(1.0f / 60);

    const b2World& world = field->physicsWorld()->world();
    std::unique_ptr<b2World> floor = copyWorld(world);
    const float step = QZPGameplaySettings::instance()->simulationTimeScale() / 60.0f;
    double fieldSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        director->stepFrame(1.0f / 60);
        const auto b = std::chrono::steady_clock::now();
        floor->Step(step, 6, 6);
        const auto c = std::chrono::steady_clock::now();
        fieldSeconds += std::chrono::duration<double>(b - a).count();
        floorSeconds += std::chrono::duration<double>(c - b).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bodies"] = world.GetBodyCount();
    state.counters["field_us"] = fieldSeconds / n * 1e6;
    state.counters["floor_us"] = floorSeconds / n * 1e6;
    state.counters["ratio"] = floorSeconds > 0 ? fieldSeconds / floorSeconds : 0;

    engine::CCDirector::purgeDirector();
    QZPScreenNavigator::setSceneHooks({});
    QZPScreenNavigator::purgeShared();
    setSceneKeySource(nullptr);
    QZPInputController::purgeAll();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    QZModelController::sharedInstance()->clean();
}

} // namespace

BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond)->Iterations(45)->Repetitions(9)->ReportAggregatesOnly(true);
