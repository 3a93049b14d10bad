/*
 * Runs the game field. Init builds the physics world, camera node, flash sprite, input hub and
 * background layers from the scene model, and each entry resets the level. Each unpaused frame
 * follows the characters with the camera and takes one fixed physics step. After that step, world
 * children are updated and pruned, speed ramps, forward travel is scored, sections are added by
 * distance and the magnet pulls; flash, shake, teleports and the creation queue follow, and death
 * logic runs once no character lives. Teardown releases holders of objects, then bodies, then the
 * hub, and last the physics world.
 */
#include "screens/field/QZPScreenScene.h"

#include "engine/base/Log.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "engine/scene/CCSprite.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelObjectBackground.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelScreenScene.h"
#include "model/catalogue/QZModelSound.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/catalogue/QZModelComponentHealth.h"
#include "objects/QZPFieldGeometry.h"
#include "objects/QZPGameFieldCamera.h"
#include "objects/QZPObjectBackgroundLayer.h"
#include "objects/QZPObject.h"
#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/physics/GLESDebugDraw.h"
#include "objects/physics/QZPPhysicsWorld.h"
#include "screens/NodeChildren.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/controls/QZPObjectAccelerometer.h"
#include "screens/field/DeletionEdges.h"
#include "screens/field/FieldKeypad.h"
#include "screens/field/FieldMath.h"
#include "screens/field/RetainedChildren.h"
#include "screens/ui/QZPScreenUi.h"
#include "services/QZPProgressTables.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

using engine::CCNode;
using engine::CCPoint;
using engine::RefPtr;

namespace {

// Fixed 60 Hz step; at 30 frames per second the field runs at half speed.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kVelocityIterations = 6;
constexpr int kPositionIterations = 6;
// Pixels to Box2D metres: a point at x 200 is 10 m.
constexpr float kMetresPerPixel = 0.05f;
// Keeps the HUD overlay above the world and the flash, which are added at z 0.
constexpr int kOverlayZOrder = 10000;
// The farthest a shake moves the field, in points.
constexpr float kShakeReach = 70;

// A function-local static, so one renderer is shared by every field and can be set before any
// field exists.
QZPScreenScene::MirrorRenderer& mirrorRenderer()
{
    static QZPScreenScene::MirrorRenderer renderer;
    return renderer;
}

} // namespace

void QZPScreenScene::setMirrorRenderer(MirrorRenderer renderer)
{
    mirrorRenderer() = std::move(renderer);
}

// The queue is a member, so its callbacks into this field never outlive it.
QZPScreenScene::QZPScreenScene()
    : m_creation([this](QZModelObject* model, const CCPoint& origin,
                        QZModelLevelSection* section) { return makeQueuedNode(model, origin, section); },
                 [this](QZModelLevelSection* section, const CreationQueue::NodeList& made) {
                     connectLinkers(section, made);
                 })
{
}

QZPScreenScene* QZPScreenScene::create()
{
    auto* field = new QZPScreenScene();
    // A failed init deletes the field outright, since it was never autoreleased.
    if (!field->init()) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

engine::CCScene* QZPScreenScene::scene()
{
    QZPScreenScene* field = create();
    if (!field) return nullptr;
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(field, 0, 0);
    return scene;
}

QZPScreenScene::~QZPScreenScene()
{
    debugLog("QZPScreenScene - deallocated");
    // Everything that holds runtime objects lets go first; then every object
    // of the world gives its body back while the world still exists.
    m_teleports.clear();
    m_teleportCopies.clear();
    m_creation.clear();
    m_mirrors.clear();
    m_backgrounds.clear();
    m_lives.clear();
    m_sections.clear();
    // Unregisters only while still current, so a newer field that is already registered is left
    // alone.
    if (QZPFieldServices::current() == this) QZPFieldServices::setCurrent(nullptr);
    if (m_hub) {
        // Hub motors and action objects are cleared before removeWorldObjects destroys the bodies.
        m_hub->reset();
        m_hub->clearMotors();
        m_hub->clearActionObjects();
    }
    removeWorldObjects();
    // The hub came from new with one reference. If it has become the shared hub, purge is used;
    // otherwise that reference is released here.
    if (QZPInputController* hub = m_hub) {
        m_hub = nullptr;
        if (QZPInputController::sharedIfExists() == hub) {
            QZPInputController::purge();
        } else {
            hub->release();
        }
    }
    if (QZModelScreenScene* scene = sceneModel()) {
        // Music is stopped only when the scene's music model is a QZModelSound.
        if (auto* music = dynamic_cast<QZModelSound*>(scene->music())) music->stop(-1);
    }
    // Last: an object that is still held elsewhere has its body taken off by the world.
    m_physics.reset();
}

void QZPScreenScene::removeWorldObjects()
{
    // Before init creates the camera node there is nothing to remove.
    if (!m_world) return;
    // Walks a retained copy, since removeChild changes the list; the copy keeps each node alive
    // while its bodies are freed.
    for (const RefPtr<CCNode>& node : retainedChildren(m_world)) {
        m_world->removeChild(node.get(), true);
        releaseBodies(node.get());
    }
}

void QZPScreenScene::releaseBodies(CCNode* node)
{
    if (!node) return;
    if (auto* object = dynamic_cast<QZPObject*>(node)) {
        // The body's motors go first. Then the world stops tracking the object and the object
        // forgets the body before it is destroyed, so neither keeps a pointer to it.
        if (b2Body* body = object->body()) {
            if (m_hub) m_hub->removeMotorsOfBody(body);
            // Without a physics world, the body is left on the object.
            if (m_physics) {
                m_physics->detach(object);
                object->forgetBody();
                m_physics->destroyBody(body);
            }
        }
    }
    // Recurses through every descendant, so bodies of nested objects are released too.
    for (const RefPtr<CCNode>& child : retainedChildren(node)) releaseBodies(child.get());
}

QZModelScreenScene* QZPScreenScene::sceneModel() const
{
    return dynamic_cast<QZModelScreenScene*>(model());
}

QZModel* QZPScreenScene::screenModelForKey(const std::string& key)
{
    return QZModelScreenScene::findOrCreate(key);
}

bool QZPScreenScene::init()
{
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    createObjectsFromModel(navigator->sceneKey());
    if (!QZPScreen::init()) return false;

    m_generalSettings = QZModelGeneralSettings::instance();
    m_settings = QZPGameplaySettings::instance();
    // The settings are shared and reloaded from this scene, so the gravity below comes from it.
    m_settings->loadFromScene(sceneModel());

    const CCPoint gravity = m_settings->gravity();
    m_physics = std::make_unique<QZPPhysicsWorld>(b2Vec2(gravity.x, gravity.y));
    auto debugDraw = std::make_unique<GLESDebugDraw>();
    debugDraw->SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit);
    m_physics->setDebugDraw(std::move(debugDraw));

    m_world = QZPGameFieldCamera::create();
    m_world->setSceneModel(sceneModel());
    addChild(m_world);

    // A 1×1 white sprite at zero opacity: update fades it and fitFlashToWindow stretches it.
    m_flashLayer = createSolidColorSprite(1, 1, 255, 255, 255, 255);
    m_flashLayer->setOpacity(0);
    fitFlashToWindow();
    addChild(m_flashLayer);

    // Play goes on with the lives left only when the field is entered from a
    // field whose game goes on; from a menu, at the first screen or after a
    // game that is over, a fresh game begins.
    const auto* from = dynamic_cast<const QZPGameField*>(runningScreen());
    m_lives.setFreshGame(!from || from->isGameOver());

    setKeypadEnabled(true);
    // Created with one reference, held through m_hub and given back in the destructor.
    m_hub = new QZPInputController(); // becomes the shared hub while the field plays
    QZPFieldServices::setCurrent(this);
    m_gameOverDelay = selectedCharacterGameOverDelay();
    scheduleUpdate();
    setTouchEnabled(true);
    setTouchMode(engine::kCCTouchesAllAtOnce);

    bindAction("kPauseButton", this, menu_selector(QZPScreenScene::pause));
    bindAction("kRestartButton", this, menu_selector(QZPScreenScene::restartAction));

    // Without a scene model, the section list stays empty.
    if (QZModelScreenScene* scene = sceneModel()) m_sections = QZModelLevelSection::sectionsOfScreen(static_cast<int>(scene->id()));
    createBackgroundLayers();

    const std::string uiKey = navigator->currentUiKey();
    // A UI key brings a HUD overlay above the field; with none, the accelerometer is given no
    // model.
    if (!uiKey.empty()) {
        if (QZPScreenUi* ui = QZPScreenUi::create()) {
            ui->setZOrder(kOverlayZOrder);
            addOverlay(ui);
            m_overlay.reset(ui);
            m_hudKeys.insert(uiKey);
        }
    } else {
        QZPObjectAccelerometer::shared()->setModel(nullptr);
    }
    return true;
}

void QZPScreenScene::createBackgroundLayers()
{
    m_backgrounds.clear();
    QZModelScreenScene* scene = sceneModel();
    if (!scene) return;
    for (QZModel* child : scene->childrenOfClass("QZModelObjectBackground")) {
        auto* model = dynamic_cast<QZModelObjectBackground*>(child);
        if (!model || model->isHidden()) continue;
        const CCPoint scale = model->scaleAt(0, 0);
        // A non-positive or NaN scale is forced to 0.1 per axis and written back to the model
        // before the layer is built; the y check rereads the corrected x.
        if (!(scale.x > 0)) model->setScale(CCPoint(0.1f, scale.y));
        if (!(model->scaleAt(0, 0).y > 0)) model->setScale(CCPoint(model->scaleAt(0, 0).x, 0.1f));
        QZPObjectBackgroundLayer* layer = QZPObjectBackgroundLayer::create(model);
        if (!layer) continue;
        m_backgrounds.emplace_back(layer);
        layer->release(); // create hands over one reference: the list's
        // Added under the camera node at the model's depth; afterPhysicsStep also shifts the
        // layers by each movement.
        m_world->addChild(layer, model->zDepth());
    }
}

void QZPScreenScene::onEnter()
{
    QZPScreen::onEnter();
    // Every entry, including a return to this scene, resets the level.
    resetLevel();
}

// Returns retained references, so callers can remove objects while walking the list.
std::vector<RefPtr<QZPObject>> QZPScreenScene::worldObjects() const
{
    std::vector<RefPtr<QZPObject>> objects;
    if (!m_world) return objects;
    for (const RefPtr<CCNode>& node : retainedChildren(m_world)) {
        if (auto* object = dynamic_cast<QZPObject*>(node.get())) objects.emplace_back(object);
    }
    return objects;
}

void QZPScreenScene::update(float dt)
{
    QZPScreen::update(dt);
    fitFlashToWindow(); // also while paused or over, when a flash may stand still

    // A requested restart runs at the start of the next update, which also clears game over and
    // brings the UI back.
    if (m_restartRequested) {
        m_restartRequested = false;
        m_gameOver = false;
        resetLevel();
        showAds();
        popUiAndResume();
        setContentVisible(true);
    }

    // While the game is over, units and powerups still update their idle sounds though nothing
    // else moves.
    if (m_gameOver) {
        for (const RefPtr<QZPObject>& object : worldObjects()) {
            const int type = object->typeFlags();
            if (type != kObjectTypeUnit && type != kObjectTypePowerup) continue;
            if (auto* asset = dynamic_cast<QZPObjectAsset*>(object.get())) asset->updateIdleSound(dt);
        }
    }
    if (m_paused || m_gameOver) return;

    // The camera aims at the characters' average position before the physics step.
    m_world->setTarget(m_hub->averagePosition());
    m_world->update(kStep);

    // One step per frame, whatever the frame time.
    m_physics->step(m_settings->simulationTimeScale() * kStep, kVelocityIterations, kPositionIterations);
    // Objects update by kStep, while the physics step above is scaled by simulationTimeScale.
    afterPhysicsStep(kStep);

    if (m_flashLeft > 0 && m_flashDuration > 0) {
        // Opacity falls linearly with the time left: 0.3 s left of 0.6 gives 127.
        const int opacity = static_cast<int>(m_flashLeft / m_flashDuration * 255) % 256;
        m_flashLayer->setOpacity(static_cast<unsigned char>(opacity));
        // The flash counts down by the real frame time, unlike the fixed physics step.
        m_flashLeft -= dt;
    } else {
        m_flashLayer->setOpacity(0);
    }

    if (m_shakeLeft > 0) {
        // The amplitude fades over the last second: 0.5 s left allows half of kShakeReach.
        const float a = engine::clampf(m_shakeLeft, 0, 1);
        // The field node itself moves, and different noise offsets give x and y separate samples.
        setPosition(CCPoint(noise1D((m_shakeLeft + 200) * 16) * kShakeReach * a,
                            noise1D((m_shakeLeft + 150) * 16) * kShakeReach * a));
        m_shakeLeft -= dt;
    }

    runTeleports();
    updateObjectCreationQueue();

    // Death logic runs every unpaused frame in which no character is alive.
    if (m_hub->hasLiveCharacter()) return;
    runDeathLogic(dt);
}

void QZPScreenScene::fitFlashToWindow()
{
    if (!m_flashWindow.take()) return;
    // The whole window, whatever its shape, with a margin on every side for
    // the farthest a shake moves the field that holds the flash.
    const engine::CCRect& window = m_flashWindow.shown();
    // A 480-wide window gives max(48, 70) = 70 on each side, so the sprite is 620 wide.
    const float marginX = std::max(window.size.width * 0.1f, kShakeReach);
    const float marginY = std::max(window.size.height * 0.1f, kShakeReach);
    m_flashLayer->setTextureRect(engine::CCRect(0, 0, window.size.width + 2 * marginX, window.size.height + 2 * marginY));
    // Centred on the shown rectangle, not on the design area.
    m_flashLayer->setPosition(CCPoint(window.getMidX(), window.getMidY()));
}

void QZPScreenScene::afterPhysicsStep(float dt)
{
    // The walk goes over retained copies: updates add and remove children
    // (spawns, checkpoints, death animations, killing all enemies).
    std::vector<RefPtr<QZPObject>> removed;
    for (const RefPtr<CCNode>& child : retainedChildren(m_world)) {
        CCNode* node = child.get();
        if (node->getParent() != m_world) continue; // taken out by an earlier update
        node->update(dt);
        auto* object = dynamic_cast<QZPObject*>(node);
        // An object that its own update took out is not tested for deletion.
        if (!object || object->getParent() != m_world) continue;
        checkDeletion(object);
        // Removed objects are collected and taken out only after the walk.
        if (object->state() == kObjectStateRemoved) removed.emplace_back(object);
    }
    if (!removed.empty()) {
        // Motors go while their bodies still exist.
        engine::CCArray* gone = engine::CCArray::create();
        for (const RefPtr<QZPObject>& object : removed) gone->addObject(object.get());
        m_hub->removeMotorsOfObjects(gone);
        for (const RefPtr<QZPObject>& object : removed) {
            // The parent is checked again before removal.
            if (object->getParent() == m_world) m_world->removeChild(object.get(), true);
            releaseBodies(object.get());
            removeMirror(object.get());
        }
    }

    // With m_speedDecay at 0 or below, the speed rises by the increase within the settings'
    // bounds.
    m_settings->setCurrentGameSpeed(FieldMath::nextGameSpeed(m_settings->currentGameSpeed(), m_speedDecay,
                                                             m_settings->gameSpeedIncrease(), m_settings->gameSpeedMin(),
                                                             m_settings->gameSpeedMax()));

    const CCPoint movement = m_world->lastMovement();
    if (m_hub->hasLiveCharacter()) {
        // Bringing the characters into a placed frame is not travel.
        const float d = FieldMath::forwardDistance(m_settings->gameDirectionVector(), m_world->lastTravel());
        if (d > 0) {
            const float v = d * m_settings->scoreMultiplier();
            scoreRecordFor("").distance.add(v);
            currentScoreRecord().distance.add(v);
        }
    }

    // m_travelled adds the length of every movement, backward too, unlike the score.
    m_travelled += engine::ccpLength(movement);
    // At most one section is added per frame, and the next threshold advances by what
    // addLevelSection returns.
    if (m_nextSectionDistance < m_travelled) {
        QZModelLevelSection* section = pickLevelSection(m_nextSectionDistance);
        m_nextSectionDistance += addLevelSection(section, m_nextSectionDistance);
    }

    for (const RefPtr<QZPObject>& layer : m_backgrounds) {
        // Scroll takes x plus y of the movement; every layer, background or not, is also shifted
        // by it.
        if (auto* background = dynamic_cast<QZPObjectBackgroundLayer*>(layer.get()))
            background->scrollBy(movement.x + movement.y, dt);
        layer->setPosition(layer->getPosition() + movement);
    }

    if (m_magnet) {
        const CCPoint centre = m_hub->averagePosition();
        for (const RefPtr<QZPObject>& object : worldObjects()) {
            if (object->typeFlags() != kObjectTypePowerup) continue;
            bool pulled = false;
            const CCPoint p = FieldMath::magnetPull(object->getPosition(), centre, &pulled);
            // Only powerups within reach that have a body are moved, and a non-finite pull is
            // skipped.
            if (!pulled || !object->body()) continue;
            if (!FieldMath::isFinite(p)) continue;
            // Pixels become metres (200 px is 10 m), and the body keeps its angle.
            m_physics->setTransform(object->body(), b2Vec2(p.x * kMetresPerPixel, p.y * kMetresPerPixel),
                                    object->body()->GetAngle());
        }
    }
}

void QZPScreenScene::checkDeletion(QZPObject* object)
{
    if (!object) return;
    const int type = object->typeFlags();
    // Backgrounds, texts and groups are never removed by this test.
    if (type == kObjectTypeBackground || type == kObjectTypeText || type == kObjectTypeGroup) return;
    // Characters are tested only while dying, and active powerups are kept.
    if (type == kObjectTypeCharacter && object->state() != kObjectStateDying) return;
    if (type == kObjectTypePowerup && object->state() == kObjectStateActive) return;
    // An object carrying an active powerup child is kept, so the powerup is not removed with it.
    for (const RefPtr<CCNode>& child : retainedChildren(object)) {
        auto* held = dynamic_cast<QZPObject*>(child.get());
        if (held && held->typeFlags() == kObjectTypePowerup && held->state() == kObjectStateActive) return;
    }

    DeletionArea area;
    area.window = engine::CCDirector::sharedDirector()->getWinSize();
    area.shown = visibleWindowRect();
    area.worldPosition = m_world->getPosition();
    area.gameDirectionDegrees = m_settings->gameplayAngleDirection();
    area.sidesMargin = m_settings->sidesDeletionThreshold();
    area.backMargin = m_settings->backDeletionThreshold();
    // Only the state changes here; afterPhysicsStep takes the object out after its walk.
    if (area.isBeyond(object->objectRect())) object->setState(kObjectStateRemoved);
}

// --- keypad

void QZPScreenScene::onKeyDown(int code)
{
    // The overlay sees each key first, and the hub still receives the mapped action.
    if (m_overlay) m_overlay->onKeyDown(code);
    if (const int action = FieldKeypad::actionForKeyDown(code)) m_hub->actionBegin(action);
}

void QZPScreenScene::onKeyUp(int code)
{
    if (m_overlay) m_overlay->onKeyUp(code);
    if (const int action = FieldKeypad::actionForKeyUp(code)) m_hub->actionEnd(action);
}

void QZPScreenScene::pressHighlightedButton()
{
    if (m_overlay) m_overlay->pressHighlightedButton();
}

void QZPScreenScene::highlightButton(int direction)
{
    if (m_overlay) m_overlay->highlightButton(direction);
}

bool QZPScreenScene::wantsBanner() const
{
    if (m_overlay) return m_overlay->wantsBanner();
    return QZPScreen::wantsBanner();
}

void QZPScreenScene::goToButtonTarget(QZModelObjectButton* button)
{
    if (!button) return;
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    // The running scene is replaced only when the navigator accepts the scene change.
    if (navigator->changeScene(button->name(), false, false)) replaceScene(navigator->currentScene());
}

// --- drawing

void QZPScreenScene::visit()
{
    CCNode::visit();
    // Without mirrors, this is a plain visit.
    if (m_mirrors.empty()) return;
    // Each mirror draws the field again through the plain node visit (this
    // visit would start the mirror pass over inside itself).
    const MirrorRenderer& renderer = mirrorRenderer();
    // Both hooks must be set, or no mirror pass is drawn.
    if (!renderer.begin || !renderer.end) return;
    // The list is copied, so changes to m_mirrors during drawing do not alter the walk.
    const std::vector<RefPtr<QZPObject>> mirrors = m_mirrors;
    for (const RefPtr<QZPObject>& mirror : mirrors) {
        const bool overlayVisible = m_overlay && m_overlay->isVisible();
        // The overlay is hidden for each mirror pass and restored afterwards, so the HUD is drawn
        // only in the main pass.
        if (m_overlay) m_overlay->setVisible(false);
        renderer.begin(mirror.get());
        CCNode::visit();
        renderer.end(mirror.get());
        if (m_overlay) m_overlay->setVisible(overlayVisible);
    }
}

engine::CCNode* QZPScreenScene::overlay() const
{
    return m_overlay.get();
}
