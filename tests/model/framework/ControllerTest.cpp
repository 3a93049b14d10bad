/*
 * Exercises the shared model store returned by store(): its class registry and creators, how
 * models are indexed per class and by id, how refresh hooks depend on auto refresh, what clean()
 * resets, who owns a model the store refuses, how particles pull their emitters in, and how the
 * project version is read from the general settings. Every test starts and ends with an empty
 * store through the FrameworkTest reset, so one test's models, hooks or auto-refresh state never
 * leak into the next.
 */
#include "FrameworkTestSupport.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZNodeUI.h"
#include "model/framework/QZPAttributeParticlesEmitters.h"

#include <set>
#include <string>
#include <vector>

using namespace framework_test;

namespace {

class ControllerTest : public FrameworkTest {};

TEST_F(ControllerTest, RegistryHoldsAllProjectClassNames)
{
    // Sixty-eight names, and a set of them also has 68 entries, so no class name is registered
    // twice.
    const std::vector<std::string>& names = store()->registeredClassNames();
    EXPECT_EQ(names.size(), 68u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 68u);
    for (const std::string& name : names) {
        QZModel* model = store()->createModel(name);
        ASSERT_NE(model, nullptr) << name;
        // Only the alias QZModelObjectAsset builds a model of another class; every other name
        // builds a model reporting that same name.
        const std::string expected = name == "QZModelObjectAsset" ? "QZModelObject" : name;
        EXPECT_EQ(model->className(), expected);
        // createModel also registers the model, not just constructs it.
        EXPECT_TRUE(store()->isRegistered(model)) << name;
    }
    // An unknown class name gives null rather than a plain model.
    EXPECT_EQ(store()->createModel("QZModelNoSuchThing"), nullptr);
}

TEST_F(ControllerTest, AliasRegistersUnderTheObjectClass)
{
    QZModel* model = store()->createModel("QZModelObjectAsset");
    EXPECT_EQ(model->className(), "QZModelObject");
    // The alias model is indexed only under QZModelObject, so a lookup by the alias name finds
    // nothing.
    EXPECT_EQ(store()->modelsOfClass("QZModelObject"), (std::vector<QZModel*>{model}));
    EXPECT_TRUE(store()->modelsOfClass("QZModelObjectAsset").empty());
}

TEST_F(ControllerTest, RegisterClassReplacesTheCreator)
{
    // The original creator is put back at the end, so later tests in the process build real sound
    // models again.
    const QZModelCreator original = store()->creatorOf("QZModelSound");
    store()->registerClass("QZModelSound", [] { return new QZModel("QZModelSound", "replaced"); });
    EXPECT_EQ(store()->createModel("QZModelSound")->name(), "replaced");
    // Replacing a creator does not add a registry entry.
    EXPECT_EQ(store()->registeredClassCount(), 68u);
    store()->registerClass("QZModelSound", original);
}

TEST_F(ControllerTest, AddModelIndexesAndDuplicates)
{
    QZModel* a = registered(new QZModel("QZModelSound", "a"));
    QZModel* b = new QZModel("QZModelSound", "b");
    store()->addModel(b, 0);
    QZModel* c = new QZModel("QZModelSound", "c");
    store()->addModel(c, 7); // beyond the end: appended
    QZModel* d = new QZModel("QZModelSound", "d");
    store()->addModel(d, -3); // negative: appended
    // Trace: a gives [a]; b at 0 gives [b, a]; c at 7, past the size 2, gives [b, a, c]; d at -3
    // gives [b, a, c, d].
    EXPECT_EQ(store()->modelsOfClass("QZModelSound"), (std::vector<QZModel*>{b, a, c, d}));
    EXPECT_EQ(store()->indexInClass(c), 2);
    EXPECT_EQ(store()->firstModelOfClass("QZModelSound"), b);
    store()->addModel(a, -1); // registered again: nothing
    EXPECT_EQ(store()->modelsOfClass("QZModelSound").size(), 4u);
    // A null model must be ignored without a crash.
    store()->addModel(nullptr, -1);
}

TEST_F(ControllerTest, RemoveModelOfAnUnregisteredModelChangesNothing)
{
    int added = 0;
    QZModelRefreshHooks hooks;
    // The button-choices hook counts runs; auto refresh is on after the fixture reset, so
    // registering a lock button runs it once.
    hooks.unlockerRefreshAllButtonChoices = [&added] { ++added; };
    QZModelController::setRefreshHooks(hooks);
    QZModel* registeredButton = registered(new QZModelCompound("QZModelObjectLockButton", ""));
    EXPECT_EQ(added, 1);
    engine::RefPtr<QZModel> stray(new QZModelCompound("QZModelObjectLockButton", ""));
    // Only the RefPtr holds the stray model now, so it is freed when the test ends without the
    // store ever owning it.
    stray->release();
    store()->removeModel(stray.get());
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(store()->isRegistered(registeredButton));
    // Removing a registered lock button runs the hook again.
    store()->removeModel(registeredButton);
    EXPECT_EQ(added, 2);
    registeredButton->release();
}

TEST_F(ControllerTest, HooksRunOnlyWithAutoRefreshAndAllSevenRunInOrder)
{
    std::vector<std::string> calls;
    QZModelRefreshHooks hooks;
    // Each hook records its name, so both which hooks ran and their order can be compared.
    hooks.labelRefreshAll = [&] { calls.push_back("label"); };
    hooks.unlockerRefreshAllButtonChoices = [&] { calls.push_back("unlockerButtons"); };
    hooks.unlockerRefreshAllCharacterChoices = [&] { calls.push_back("unlockerCharacters"); };
    hooks.buttonPowerupRefreshAll = [&] { calls.push_back("powerup"); };
    hooks.buttonPurchaseRefreshAll = [&] { calls.push_back("purchase"); };
    hooks.buttonCharacterUnlockRefreshAll = [&] { calls.push_back("characterUnlock"); };
    QZModelController::setRefreshHooks(hooks);

    store()->createModel("QZModelAssetCharacter");
    // A character runs only the two character hooks, the unlocker one first.
    EXPECT_EQ(calls, (std::vector<std::string>{"unlockerCharacters", "characterUnlock"}));
    calls.clear();
    store()->createModel("QZModelAssetPowerup");
    store()->createModel("QZNodeScene");
    // A powerup runs the powerup then the purchase hook; a scene node runs only the label hook.
    EXPECT_EQ(calls, (std::vector<std::string>{"powerup", "purchase", "label"}));

    calls.clear();
    store()->setAutoRefresh(false, true);
    // The static query reports the same flag the store switched off.
    EXPECT_FALSE(QZModelController::isAutoRefreshOn());
    store()->createModel("QZModelAssetCharacter");
    EXPECT_TRUE(calls.empty());
    store()->setAutoRefresh(true, true);
    // Switching back on with true runs every hook that was set, in this fixed order, although only
    // a character was created while off.
    EXPECT_EQ(calls, (std::vector<std::string>{"label", "unlockerButtons", "unlockerCharacters", "powerup", "purchase",
                                               "characterUnlock"}));
    calls.clear();
    store()->setAutoRefresh(true, true); // no change: nothing runs
    EXPECT_TRUE(calls.empty());
}

TEST_F(ControllerTest, CleanEmptiesAndRestartsIds)
{
    // One model of every class is created, so clean() has something of each kind to drop, the
    // general settings included.
    for (const std::string& name : store()->registeredClassNames()) store()->createModel(name);
    store()->setAutoRefresh(false, false);
    store()->clean();
    for (const std::string& name : store()->registeredClassNames())
        EXPECT_TRUE(store()->modelsOfClass(name).empty()) << name;
    // clean() turns auto refresh back on even though it was switched off just before.
    EXPECT_TRUE(store()->autoRefresh());
    EXPECT_TRUE(store()->lastError().empty());
    EXPECT_EQ(QZModelGeneralSettings::instance(), nullptr); // released with the store's models
    QZModel* next = store()->createModel("QZModelSound");
    // Ids restart at 1 after clean().
    EXPECT_EQ(next->id(), 1u);
}

TEST_F(ControllerTest, NewModelsNeverTakeARegisteredId)
{
    // A model read from a file holds id 3; the counter is about to hand out 3.
    QZModel* fromFile = store()->constructModel("QZModelSound");
    // loadAttributes replaces the model's id with the one in the dictionary.
    fromFile->loadAttributes(dict({{"id", "3"}}));
    store()->addModel(fromFile, -1);
    store()->createModel("QZModelSound"); // takes 2
    QZModel* later = store()->createModel("QZModelSound");
    // The counter skips 3 because a registered model already holds it.
    EXPECT_NE(later->id(), 3u);
    EXPECT_TRUE(store()->isRegistered(later));
    // The model read from the file keeps id 3 in the id index.
    EXPECT_EQ(store()->modelById(3), fromFile);
    EXPECT_EQ(store()->modelsOfClass("QZModelSound").size(), 3u);
}

TEST_F(ControllerTest, AModelRefusedForItsIdIsReleasedWhenAdopted)
{
    // Read without an "id", both models hold 0: the store keeps the first
    // and refuses the second, which must not be left without an owner.
    engine::CCDictionary* withoutId = engine::CCDictionary::create();
    QZModel* first = new QZModel("QZModelSound", "first");
    first->loadAttributes(withoutId);
    // adoptModel takes over the creation reference of a model it keeps.
    EXPECT_EQ(store()->adoptModel(first), first);
    QZModel* created = new QZModel("QZModelSound", "second");
    engine::RefPtr<QZModel> second(created); // watches; adoptModel takes the creation reference
    second->loadAttributes(withoutId);
    // The refused model is still returned, so a caller cannot tell refusal from the return value
    // alone.
    EXPECT_EQ(store()->adoptModel(created), created);

    EXPECT_EQ(first->id(), 0u);
    EXPECT_EQ(second->id(), 0u);
    EXPECT_TRUE(store()->isRegistered(first));
    EXPECT_FALSE(store()->isRegistered(second.get()));
    EXPECT_EQ(store()->modelById(0), first);
    EXPECT_EQ(store()->modelsOfClass("QZModelSound"), (std::vector<QZModel*>{first}));
    // The refused model was autoreleased rather than released at once, so the pool still holds it.
    EXPECT_EQ(second->retainCount(), 2u); // the RefPtr and the pending autorelease
    // Draining the pool drops that pending reference.
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(second->retainCount(), 1u); // only the RefPtr: nothing else holds it
    // Adopting null gives null.
    EXPECT_EQ(store()->adoptModel(nullptr), nullptr);
}

TEST_F(ControllerTest, ParticlesBringTheirEmittersAlong)
{
    // The particles model registers its unregistered emitters and removes them again.
    engine::RefPtr<QZModel> emitter(new QZModelCompound("QZModelObjectAssetParticlesEmitter", ""));
    emitter->release(); // handed to the store below
    auto* particles = new QZModelCompound("QZModelObjectAssetParticles", "");
    // The emitter is only attached to the attribute here and is not yet in the store.
    particles->addAttributeOf<QZPAttributeParticlesEmitters>("Emitters", kQZPAttributeParticlesEmitters)
        ->addEmitter(emitter.get());
    // Adding the particles model registers its emitter as well.
    store()->addModel(particles, -1);
    EXPECT_TRUE(store()->isRegistered(emitter.get()));
    emitter->retain(); // keep the store's reference alive across removal
    store()->removeModel(particles);
    // Removing the particles model unregisters the emitter too.
    EXPECT_FALSE(store()->isRegistered(emitter.get()));
    emitter->release();
    particles->release();
}

// A text stored as _jwVersion and the three numbers projectVersion must give for it.
struct VersionCase {
    const char* text;
    int major, minor, patch;
};

class ProjectVersion : public FrameworkTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ProjectVersion, ReadsMajorMinorPatch)
{
    QZModel* settings = store()->createModel("QZModelGeneralSettings");
    // The model's own id is loaded back, so only the version text changes.
    settings->loadAttributes(dict({{"id", std::to_string(settings->id()).c_str()}, {"_jwVersion", GetParam().text}}));
    // Starting at -1 shows whether projectVersion wrote every output.
    int major = -1, minor = -1, patch = -1;
    store()->projectVersion(major, minor, patch);
    EXPECT_EQ(major, GetParam().major) << GetParam().text;
    EXPECT_EQ(minor, GetParam().minor) << GetParam().text;
    EXPECT_EQ(patch, GetParam().patch) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, ProjectVersion,
                         ::testing::Values(VersionCase{"1.4", 1, 4, 0}, VersionCase{"3.2.1", 3, 2, 1},
                                           VersionCase{"", 2, 0, 0}, VersionCase{"x.5", 2, 0, 0},
                                           VersionCase{"7", 7, 0, 0}, VersionCase{"1-9_8", 1, 9, 8},
                                           VersionCase{"99999999999.1", 2147483647, 1, 0}));

TEST_F(ControllerTest, ProjectVersionWithoutSettings)
{
    int major = -1, minor = -1, patch = -1;
    store()->projectVersion(major, minor, patch);
    // With no settings model the same 2.0.0 fallback applies.
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(patch, 0);
}

} // namespace
