/*
 * Round-trips a whole project through its files. buildProject creates one model of every catalogue
 * class and links them; writeProject writes an attributes file and a connections file per class
 * and records each model's dictionaries as key-sorted text by id; loadProject clears the store and
 * reads a folder back step by step. The test writes, loads and writes again, expecting the same
 * text per id, then repeats this once more. Finally it checks that the reloaded models still hold
 * the links made in buildProject. All helpers share the fixture's store, so they must run in the
 * order build, write, load, write.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/PropertyList.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelAssetObstacle.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelAtlas.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelLinker.h"
#include "model/catalogue/QZModelObjectAssetPath.h"
#include "model/catalogue/QZModelObjectAssetUnit.h"
#include "model/catalogue/QZModelObjectGroup.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/catalogue/QZModelObjectInstance.h"
#include "model/catalogue/QZModelPolygon.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/catalogue/QZModelScreenScene.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeParticlesEmitters.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeSound.h"
#include "model/framework/QZPAttributeSprite.h"
#include "tests/support/TempDir.h"

#include <map>
#include <string>
#include <vector>

using engine::CCArray;
using engine::CCDictionary;
using engine::CCPoint;

namespace {

// Every catalogue class, once at least.
const char* const kClasses[] = {
    "QZModelAnimation", "QZModelAtlas", "QZModelFont", "QZModelLevelSection", "QZModelLinker", "QZModelScreen",
    "QZModelScreenScene", "QZModelSound", "QZModelSprite", "QZModelSpriteContainer",
    "QZModelComponentCharacterGameplaySettings", "QZModelComponentCharacterIcon", "QZModelComponentDamage",
    "QZModelComponentHealth", "QZModelComponentIsoJump", "QZModelComponentMotor", "QZModelComponentMove",
    "QZModelComponentRotationMapper", "QZModelComponentSlide", "QZModelComponentSpawner", "QZModelComponentWakeup",
    "QZModelComponentForcedMovement", "QZModelComponentDeletionThreshold", "QZModelAssetCharacter",
    "QZModelAssetObstacle", "QZModelAssetPowerup", "QZModelObject", "QZModelObjectAccelerometer",
    "QZModelObjectAssetCharacter", "QZModelObjectAssetFlag", "QZModelObjectAssetGatekeeper",
    "QZModelObjectAssetLight", "QZModelObjectAssetLogic", "QZModelObjectAssetMirror", "QZModelObjectAssetParticles",
    "QZModelObjectAssetParticlesEmitter", "QZModelObjectAssetPath", "QZModelObjectAssetPowerup",
    "QZModelObjectAssetScreenJump", "QZModelObjectAssetTeleport", "QZModelObjectAssetTrail",
    "QZModelObjectAssetUnit", "QZModelObjectBackground", "QZModelObjectCharacterSelector",
    "QZModelObjectEventObserver", "QZModelObjectGroup", "QZModelObjectImage", "QZModelObjectInstance",
    "QZModelObjectLoadingBar", "QZModelObjectManipulator", "QZModelObjectSwipeControl", "QZModelObjectButton",
    "QZModelObjectButtonCharacterUnlock", "QZModelObjectButtonControl", "QZModelObjectButtonFacebook",
    "QZModelObjectButtonPowerup", "QZModelObjectButtonPurchase", "QZModelObjectButtonSoundControl",
    "QZModelObjectButtonSwitch", "QZModelObjectButtonUrl", "QZModelObjectLabel", "QZModelObjectLockButton",
    "QZModelObjectUnlocker"};

// What one model wrote: its class name and both dictionaries rendered by text(), so two
// generations compare as plain strings.
struct Written {
    std::string className;
    std::string attributes;
    std::string connections;
};

class RoundTripTest : public CatalogueTest {
protected:
    // Returns the store's first model of that class name cast to T, or null when there is none or
    // it is not a T.
    template <class T> T* first(const char* className)
    {
        return dynamic_cast<T*>(store()->firstModelOfClass(className));
    }

    // One model of every class, linked the way a project links them.
    void buildProject()
    {
        // Creating every class before any linking lets first<> below find each model.
        for (const char* className : kClasses) ASSERT_NE(store()->createModel(className), nullptr) << className;

        auto* sprite = first<QZModelSprite>("QZModelSprite");
        sprite->setSize(engine::CCSize(32, 16));
        // A second sprite beyond the one per class gives the container and the atlas two entries.
        // This is why more models are written than there are classes.
        auto* sprite2 = dynamic_cast<QZModelSprite*>(store()->createModel("QZModelSprite"));
        auto* container = first<QZModelSpriteContainer>("QZModelSpriteContainer");
        container->addSprite(sprite);
        container->addSprite(sprite2);
        container->setDuration(2.0f / 30.0f);
        first<QZModelAtlas>("QZModelAtlas")->addSprite(sprite);
        first<QZModelAtlas>("QZModelAtlas")->addSprite(sprite2);

        auto* image = first<QZModelObjectImage>("QZModelObjectImage");
        image->imageAttribute()->setContainer(container);
        auto* animation = first<QZModelAnimation>("QZModelAnimation");
        animation->addChild(image);

        auto* sound = store()->firstModelOfClass("QZModelSound");
        auto* obstacle = first<QZModelAssetObstacle>("QZModelAssetObstacle");
        obstacle->setIdleAnimation(animation);
        obstacle->attributeNamed<QZPAttributeSound>("Idle Sound")->setValue(sound);
        // A 40 by 20 box gives the obstacle a collision shape; the unit checked at the end gets
        // its shape through this obstacle.
        obstacle->collisionShape()->setBox(engine::CCSize(40, 20), CCPoint(0, 0));

        auto* character = first<QZModelAssetCharacter>("QZModelAssetCharacter");
        character->attributeNamed<QZPAttributeAnimation>("Default Animation")->setAnimation(animation);
        character->addChild(store()->firstModelOfClass("QZModelComponentHealth"));
        character->addChild(store()->firstModelOfClass("QZModelComponentCharacterGameplaySettings"));

        auto* unit = first<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
        // The unit is placed from the obstacle, which carries the idle sound and the box, while
        // the unit gets neither of its own.
        unit->setAsset(obstacle);
        unit->addChild(store()->firstModelOfClass("QZModelComponentSpawner"));
        unit->addChild(store()->firstModelOfClass("QZModelComponentWakeup"));
        unit->setPosition(CCPoint(120, -40));
        unit->addPositionKey(CCPoint(10, 5), 0.5f, 1);
        unit->setZDepth(-3);

        auto* placedCharacter = first<QZModelObjectAsset>("QZModelObjectAssetCharacter");
        placedCharacter->setAsset(character);
        first<QZModelObjectAsset>("QZModelObjectAssetPowerup")->setAsset(store()->firstModelOfClass("QZModelAssetPowerup"));

        auto* linker = first<QZModelLinker>("QZModelLinker");
        // The linker joins the unit and the placed character; hasUsableEnds checks these ends
        // after the reload.
        linker->setObjectA(unit);
        linker->setObjectB(placedCharacter);

        auto* group = first<QZModelObjectGroup>("QZModelObjectGroup");
        group->addObject(unit);
        group->addObject(placedCharacter);
        first<QZModelObjectInstance>("QZModelObjectInstance")->setReference(unit);

        auto* particles = store()->firstModelOfClass("QZModelObjectAssetParticles");
        particles->attributeNamed<QZPAttributeParticlesEmitters>("Emitters")
            ->addEmitter(store()->firstModelOfClass("QZModelObjectAssetParticlesEmitter"));
        auto* path = first<QZModelObjectAssetPath>("QZModelObjectAssetPath");
        path->addPoint(CCPoint(10, 20));
        path->addPoint(CCPoint(30, -5.5f));

        auto* scene = first<QZModelScreenScene>("QZModelScreenScene");
        scene->setKey("QZPScreenScene 1");
        auto* section = first<QZModelLevelSection>("QZModelLevelSection");
        // The section names the scene by id, so the link survives only if ids are kept on load.
        section->setParentScreenId(static_cast<int>(scene->id()));
        // Six placed objects go into the section; the test expects exactly this count back.
        for (const char* className : {"QZModelObjectAssetUnit", "QZModelObjectAssetCharacter", "QZModelObjectGroup",
                                      "QZModelObjectInstance", "QZModelObjectAssetParticles", "QZModelObjectAssetPath"}) {
            section->addChildObject(first<QZModelObject>(className));
        }
        section->addChildLinker(linker);
        auto* screen = first<QZModelScreen>("QZModelScreen");
        screen->setKey("QZPScreenMainMenu");
        screen->attributeNamed<QZPAttributeSound>("Music")->setValue(sound);
        for (const char* className :
             {"QZModelObjectImage", "QZModelObjectEventObserver", "QZModelObjectLoadingBar",
              "QZModelObjectCharacterSelector", "QZModelObjectBackground", "QZModelObjectButton",
              "QZModelObjectButtonPurchase", "QZModelObjectLabel", "QZModelObjectLockButton", "QZModelObjectUnlocker"}) {
            // Ten placed objects of different classes become children of the main menu screen.
            screen->addScreenChild(store()->firstModelOfClass(className));
        }
    }

    // Writes the project as its files and returns what was written, by id.
    std::map<unsigned int, Written> writeProject(const std::string& folder)
    {
        std::map<unsigned int, Written> written;
        for (const char* className : kClasses) {
            CCArray* attributes = CCArray::create();
            CCArray* connections = CCArray::create();
            // Models are collected per class name, so only classes listed in kClasses are written
            // or compared.
            for (QZModel* model : store()->modelsOfClass(className)) {
                CCDictionary* a = model->attributesDictionary();
                CCDictionary* c = model->connectionsDictionary();
                attributes->addObject(a);
                connections->addObject(c);
                // Results are keyed by id, because the same id after a reload must name the same
                // model.
                written[model->id()] = {model->className(), text(a), text(c)};
            }
            // A class with no models writes no files at all.
            if (attributes->empty()) continue;
            // For example, this writes folder/QZModelAtlas.0.attributes.xml, with the matching
            // connections file written next to it.
            writeRoot(attributes, folder + "/" + className + ".0.attributes.xml");
            writeRoot(connections, folder + "/" + className + ".0.connections.xml");
        }
        return written;
    }

    // The dictionary as text with its keys sorted: key order carries no meaning.
    static std::string text(const engine::CCObject* object)
    {
        // Strings are quoted, so a value 40 reads as "40" and cannot be confused with nesting.
        if (auto* string = dynamic_cast<const engine::CCString*>(object)) return "\"" + string->m_sString + "\"";
        if (auto* array = dynamic_cast<const CCArray*>(object)) {
            std::string out = "[";
            for (engine::CCObject* element : *array) out += text(element) + ",";
            return out + "]";
        }
        if (auto* dictionary = dynamic_cast<const CCDictionary*>(object)) {
            std::map<std::string, std::string> sorted;
            // Keys are re-sorted, so a dictionary that holds b before a still prints as
            // {a=...;b=...;}.
            for (const auto& [key, value] : *dictionary) sorted[key] = text(value);
            std::string out = "{";
            for (const auto& [key, value] : sorted) out += key + "=" + value + ";";
            return out + "}";
        }
        return "?";
    }

    static void writeRoot(CCArray* models, const std::string& path)
    {
        CCDictionary* root = CCDictionary::create();
        // Each file holds one dictionary whose ROOT key holds the array of per-model dictionaries.
        root->setObject(models, "ROOT");
        ASSERT_TRUE(engine::PropertyList::writeFile(root, path));
    }

    void loadProject(const std::string& folder)
    {
        // Clearing first means every model afterwards comes from the files, not from buildProject.
        store()->clean();
        // Auto-refresh is off while loading and is turned back on once every step is done.
        store()->setAutoRefresh(false, false);
        int steps = 0;
        while (!store()->loadStep(folder)) ASSERT_LT(++steps, 10000);
        store()->setAutoRefresh(true, true);
    }
};

TEST_F(RoundTripTest, EveryClassReadsBackTheSameDictionaries)
{
    buildProject();
    testing_support::TempDir dir;
    const std::string firstFolder = dir.path() + "/first";
    const std::string secondFolder = dir.path() + "/second";
    std::map<unsigned int, Written> before = writeProject(firstFolder);
    // The extra sprite makes this at least the class count, not equal to it.
    ASSERT_GE(before.size(), std::size(kClasses));

    loadProject(firstFolder);
    std::map<unsigned int, Written> after = writeProject(secondFolder);
    // The same number of models means none was lost or added on load.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [id, model] : before) {
        auto found = after.find(id);
        ASSERT_NE(found, after.end()) << model.className << " " << id;
        EXPECT_EQ(found->second.className, model.className) << id;
        EXPECT_EQ(found->second.attributes, model.attributes) << model.className << " " << id;
        EXPECT_EQ(found->second.connections, model.connections) << model.className << " " << id;
    }

    // A third generation changes nothing either.
    loadProject(secondFolder);
    // The third generation is written from the second folder's load.
    std::map<unsigned int, Written> third = writeProject(dir.path() + "/third");
    for (const auto& [id, model] : after) {
        // operator[] inserts an empty Written for an id that is missing, so a lost model shows up
        // as empty strings.
        EXPECT_EQ(third[id].attributes, model.attributes) << model.className << " " << id;
        EXPECT_EQ(third[id].connections, model.connections) << model.className << " " << id;
    }

    // The loaded models are linked as built.
    auto* unit = first<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
    ASSERT_NE(unit, nullptr);
    // The spawner and wakeup come back from the children added in buildProject.
    EXPECT_NE(unit->spawner(), nullptr);
    EXPECT_NE(unit->wakeup(), nullptr);
    EXPECT_EQ(unit->zDepth(), -3);
    // The unit was given no sound or shape of its own, only the obstacle as its asset, and the
    // obstacle has both.
    EXPECT_NE(unit->idleSound(), nullptr);
    EXPECT_TRUE(unit->hasValidShape());
    auto* section = first<QZModelLevelSection>("QZModelLevelSection");
    // Six children matches the six objects added to the section in buildProject.
    EXPECT_EQ(section->children().size(), 6u);
    ASSERT_EQ(section->childLinkers().size(), 1u);
    EXPECT_TRUE(section->childLinkers()[0]->hasUsableEnds());
}

} // namespace
