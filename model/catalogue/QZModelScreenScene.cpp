/*
 * Implements the game-field scene on top of the screen model: it disables the inherited ad and
 * music attributes and adds a "World" group of physics and speed values. The speed and deletion
 * values also exist as scene attributes. After connections load, they are moved into
 * forced-movement and deletion-threshold child components when those are missing, and the getters
 * read the components first. The class caches those two components and keeps the cache current
 * through each add, insert and remove of a child. Duplicating a scene also duplicates its level
 * sections and gives the copy a new scene key.
 */
#include "model/catalogue/QZModelScreenScene.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "model/catalogue/QZModelComponentDeletionThreshold.h"
#include "model/catalogue/QZModelComponentForcedMovement.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeSound.h"

#include <set>

using engine::CCDictionary;
using engine::CCPoint;
using engine::CCString;

QZModelScreenScene::QZModelScreenScene(const std::string& name) : QZModelScreen("QZModelScreenScene", name)
{
    // Scenes do not use the screen's ad or music settings, so those attributes are kept but
    // disabled.
    for (QZPAttribute* unused : {static_cast<QZPAttribute*>(m_adBanner), static_cast<QZPAttribute*>(m_adInterstitial),
                                 static_cast<QZPAttribute*>(m_adInterstitialFrequency),
                                 static_cast<QZPAttribute*>(m_adBannerFrequency), static_cast<QZPAttribute*>(m_music),
                                 static_cast<QZPAttribute*>(m_loopMusic)}) {
        unused->setEnabled(false);
    }
    auto* world = addAttributeOf<QZPAttributeGroup>("World", kQZPAttributeGroup);
    // Each number becomes a float in the World group, with its value also set as its default. The
    // hidden ones only feed the move into components in loadConnections.
    auto number = [this, world](const char* name, float value, bool hidden = false) {
        auto* a = addAttributeOf<QZPAttributeFloat>(name, kQZPAttributeFloat, 0, world);
        a->setValueAndDefault(value);
        if (hidden) a->setVisible(false);
        return a;
    };
    m_gravity = addAttributeOf<QZPAttributePoint>("Gravity", kQZPAttributePoint, 0, world);
    // Gravity defaults to pointing straight down the y axis.
    m_gravity->setValueAndDefault(CCPoint(0, -50));
    m_timeWarp = number("Time Warp", 1);
    m_gameSpeedMin = number("Game Speed Min", 0, true);
    m_gameSpeedMax = number("Game Speed Max", 0, true);
    m_speedIncrease = number("Speed Increase", 0, true);
    m_friction = number("Friction", 0);
    m_velocityDrag = number("Velocity Drag", 1);
    m_bounce = number("Bounce", 0);
    m_scoreMultiplier = number("Score Multiplier", 1);
    m_gameDirection = number("Game Direction", 0);
    m_cameraSmooth = number("Camera Smooth", 0.2f);
    m_backDeletion = number("Back Deletion Threshold", 300, true);
    m_sidesDeletion = number("Sides Deletion Threshold", 550, true);
    applyLegacyDefaults();
}

void QZModelScreenScene::applyLegacyDefaults()
{
    // The version starts at 2.0.0, so if projectVersion leaves it untouched no legacy defaults
    // apply. Only projects with major version 1 get speed min 3, max 10 and increase 0.1.
    int major = 2, minor = 0, patch = 0;
    QZModelController::sharedInstance()->projectVersion(major, minor, patch);
    if (major != 1) return;
    m_gameSpeedMin->setValueAndDefault(3);
    m_gameSpeedMax->setValueAndDefault(10);
    m_speedIncrease->setValueAndDefault(0.1f);
}

void QZModelScreenScene::loadAttributes(engine::PropertyListView dictionary)
{
    QZModelScreen::loadAttributes(dictionary);
    if (!dictionary) return;
    // Edge states are read from objectFrameEdgeState_0 through objectFrameEdgeState_3. A missing
    // or empty key keeps the earlier value, which is 0 for a new scene.
    for (int i = 0; i < 4; ++i) {
        const engine::PropertyListText text = dictionary.valueForKey(engine::formatC("objectFrameEdgeState_%d", i));
        if (text.length() > 0) m_edgeStates[i] = text.intValue();
    }
    const engine::PropertyListText rect = dictionary.valueForKey("objectFrameRect");
    // The rect keeps its {0, 0, 1, 1} default unless the key is present.
    if (rect.length() > 0) m_objectFrameRect = rect.rectValue();
}

CCDictionary* QZModelScreenScene::attributesDictionary()
{
    CCDictionary* dictionary = QZModelScreen::attributesDictionary();
    for (int i = 0; i < 4; ++i) {
        // All four edge states are always written, zeros included, so loading sets each index
        // explicitly.
        dictionary->setObject(CCString::create(engine::formatC("%d", m_edgeStates[i])),
                              engine::formatC("objectFrameEdgeState_%d", i));
    }
    const engine::CCRect& r = m_objectFrameRect;
    // The rect is written with four decimals in nested-brace form, for example the default rect
    // becomes "{{0.0000,0.0000},{1.0000,1.0000}}".
    dictionary->setObject(CCString::create(engine::formatC("{{%.4f,%.4f},{%.4f,%.4f}}", r.origin.x, r.origin.y,
                                                           r.size.width, r.size.height)),
                          "objectFrameRect");
    return dictionary;
}

void QZModelScreenScene::noteChild(QZModel* child)
{
    // Caches only children the base list holds after the add, so a child the base did not take
    // never becomes a cached component. A later component of the same class replaces the earlier
    // cached one.
    if (!child || !hasChild(child)) return;
    if (child->isClass("QZModelComponentDeletionThreshold")) {
        m_deletionThreshold = dynamic_cast<QZModelComponentDeletionThreshold*>(child);
    }
    if (child->isClass("QZModelComponentForcedMovement")) {
        m_forcedMovement = dynamic_cast<QZModelComponentForcedMovement*>(child);
    }
}

void QZModelScreenScene::addChild(QZModel* child)
{
    QZModelScreen::addChild(child);
    noteChild(child);
}

void QZModelScreenScene::insertChild(QZModel* child, int position)
{
    QZModelScreen::insertChild(child, position);
    noteChild(child);
}

void QZModelScreenScene::removeChild(QZModel* child)
{
    QZModelScreen::removeChild(child);
    // A cache is cleared only when the removed child is the cached one, so removing another
    // component of the same class keeps the current cache.
    if (child && child == m_deletionThreshold) m_deletionThreshold = nullptr;
    if (child && child == m_forcedMovement) m_forcedMovement = nullptr;
}

void QZModelScreenScene::loadConnections(engine::PropertyListView dictionary)
{
    QZModelScreen::loadConnections(dictionary);
    // The loaded connections decide the child list, so both caches are rebuilt from it here.
    m_deletionThreshold =
        dynamic_cast<QZModelComponentDeletionThreshold*>(childByClass("QZModelComponentDeletionThreshold"));
    m_forcedMovement = dynamic_cast<QZModelComponentForcedMovement*>(childByClass("QZModelComponentForcedMovement"));
    QZModelController* store = QZModelController::sharedInstance();
    // Scene-level thresholds that differ from the 300 and 550 defaults are moved into a new
    // component. It goes in through addChild, which also caches it.
    if (!m_deletionThreshold && (m_backDeletion->value() != 300 || m_sidesDeletion->value() != 550)) {
        auto* threshold =
            dynamic_cast<QZModelComponentDeletionThreshold*>(store->createModel("QZModelComponentDeletionThreshold"));
        if (threshold) {
            threshold->setBackDeletionThreshold(m_backDeletion->value());
            threshold->setSidesDeletionThreshold(m_sidesDeletion->value());
            addChild(threshold);
        }
    }
    // Example: a version 1 project without a forced-movement child has min 3, max 10 and increase
    // 0.1 from applyLegacyDefaults, so a component with those values is created. A project with
    // all three at 0 gets none.
    if (!m_forcedMovement &&
        (m_gameSpeedMin->value() != 0 || m_gameSpeedMax->value() != 0 || m_speedIncrease->value() != 0)) {
        auto* forced =
            dynamic_cast<QZModelComponentForcedMovement*>(store->createModel("QZModelComponentForcedMovement"));
        if (forced) {
            forced->setForceMin(m_gameSpeedMin->value());
            forced->setForceMax(m_gameSpeedMax->value());
            forced->setForceIncrease(m_speedIncrease->value());
            addChild(forced);
        }
    }
    // The five moved attributes are hidden whether or not a component was created.
    for (QZPAttribute* moved : {static_cast<QZPAttribute*>(m_backDeletion), static_cast<QZPAttribute*>(m_sidesDeletion),
                                static_cast<QZPAttribute*>(m_gameSpeedMin), static_cast<QZPAttribute*>(m_gameSpeedMax),
                                static_cast<QZPAttribute*>(m_speedIncrease)}) {
        moved->hide();
    }
}

QZModel* QZModelScreenScene::duplicate()
{
    return QZStoreAccess::registeredCopyWithChildren(new QZModelScreenScene("Untitled"), this);
}

void QZModelScreenScene::copyAttributes(QZModel* source)
{
    QZModelScreen::copyAttributes(source);
    auto* scene = dynamic_cast<QZModelScreenScene*>(source);
    if (scene) {
        m_objectFrameRect = scene->m_objectFrameRect;
        for (int i = 0; i < 4; ++i) m_edgeStates[i] = scene->m_edgeStates[i];
    }
    // The scene key replaces the UI key that the screen copy assigned, even when the source is not
    // a scene; section copies only follow for a scene source.
    setKey(nextFreeSceneKey());
    if (!scene) return;
    // Each level section of the source is duplicated and repointed at this scene's id, so the copy
    // has its own sections instead of sharing them.
    for (QZModelLevelSection* section : QZModelLevelSection::sectionsOfScreen(static_cast<int>(scene->id()))) {
        if (auto* sectionCopy = dynamic_cast<QZModelLevelSection*>(section->duplicate())) {
            sectionCopy->setParentScreenId(static_cast<int>(id()));
        }
    }
}

std::vector<QZModel*> QZModelScreenScene::childrenOfClasses(std::initializer_list<std::string_view> classNames) const
{
    std::vector<QZModel*> result;
    // Objects inside this scene's level sections come first, section by section, followed by the
    // scene's direct children.
    for (QZModelLevelSection* section : QZModelLevelSection::sectionsOfScreen(static_cast<int>(id()))) {
        for (QZModelObject* child : section->children()) {
            if (child->isAnyClass(classNames)) result.push_back(child);
        }
    }
    for (QZModel* child : QZModelScreen::childrenOfClasses(classNames)) result.push_back(child);
    return result;
}

CCPoint QZModelScreenScene::gravity() const { return m_gravity->value(); }
float QZModelScreenScene::timeWarp() const { return m_timeWarp->value(); }
float QZModelScreenScene::friction() const { return m_friction->value(); }
float QZModelScreenScene::velocityDrag() const { return m_velocityDrag->value(); }
float QZModelScreenScene::bounce() const { return m_bounce->value(); }
float QZModelScreenScene::scoreMultiplier() const { return m_scoreMultiplier->value(); }
float QZModelScreenScene::gameDirection() const { return m_gameDirection->value(); }
float QZModelScreenScene::cameraSmooth() const { return m_cameraSmooth->value(); }

float QZModelScreenScene::gameSpeedMin() const
{
    // A forced-movement component, when present, wins over the scene attribute. For example, a
    // component min of 5 with an attribute of 3 returns 5.
    return m_forcedMovement ? m_forcedMovement->forceMin() : m_gameSpeedMin->value();
}

float QZModelScreenScene::gameSpeedMax() const
{
    return m_forcedMovement ? m_forcedMovement->forceMax() : m_gameSpeedMax->value();
}

float QZModelScreenScene::speedIncrease() const
{
    return m_forcedMovement ? m_forcedMovement->forceIncrease() : m_speedIncrease->value();
}

float QZModelScreenScene::backDeletionThreshold() const
{
    // A deletion-threshold component wins over the scene attribute the same way; without one, the
    // attribute's value is used (300 by default).
    return m_deletionThreshold ? m_deletionThreshold->backDeletionThreshold() : m_backDeletion->value();
}

float QZModelScreenScene::sidesDeletionThreshold() const
{
    return m_deletionThreshold ? m_deletionThreshold->sidesDeletionThreshold() : m_sidesDeletion->value();
}

int QZModelScreenScene::objectFrameEdgeState(int index) const
{
    return index >= 0 && index < 4 ? m_edgeStates[index] : 0;
}

QZModelScreenScene* QZModelScreenScene::findOrCreate(const std::string& key)
{
    // Only scene models are searched, so a plain screen with the same key is never returned.
    for (QZModel* candidate : QZModelController::sharedInstance()->modelsOfClass("QZModelScreenScene")) {
        auto* scene = dynamic_cast<QZModelScreenScene*>(candidate);
        if (scene && scene->key() == key) return scene;
    }
    auto* scene = QZStoreAccess::registerNew(new QZModelScreenScene("Untitled"));
    // An empty key gets the first free scene key rather than staying empty.
    scene->setKey(key.empty() ? nextFreeSceneKey() : key);
    return scene;
}

std::string QZModelScreenScene::nextFreeSceneKey()
{
    std::set<std::string> used;
    for (QZModel* candidate : QZModelController::sharedInstance()->modelsOfClass("QZModelScreenScene")) {
        if (auto* scene = dynamic_cast<QZModelScreenScene*>(candidate)) used.insert(scene->key());
    }
    // Uses the same first-free numbering as the screen UI keys, with the "QZPScreenScene" prefix.
    // With "QZPScreenScene 1" taken, the next key is "QZPScreenScene 2".
    for (int n = 1;; ++n) {
        std::string key = engine::formatC("QZPScreenScene %d", n);
        if (!used.count(key)) return key;
    }
}
