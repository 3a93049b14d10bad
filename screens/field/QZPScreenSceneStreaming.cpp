// Level streaming and object creation of the game field: sections added as
// the camera travels, the creation queue that builds them at most 20 models a
// frame, the linkers that join a finished section, the placement of objects
// (from sections, teleports, units and power-up buttons) and the teleports.
#include "screens/field/QZPScreenScene.h"

#include "engine/base/CCArray.h"
#include "engine/base/Log.h"
#include "engine/scene/CCMenu.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelLinker.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObjectGroup.h"
#include "model/catalogue/QZModelObjectLabel.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPObject.h"
#include "objects/QZPObjectAsset.h"
#include "objects/QZPObjectAssetPowerup.h"
#include "objects/QZPObjectAssetTeleport.h"
#include "objects/QZPObjectGroup.h"
#include "objects/QZPObjectText.h"
#include "objects/gameplay/QZPCharacterHandle.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/physics/QZPPhysicsWorld.h"
#include "screens/QZPObjectButton.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/field/FieldMath.h"
#include "screens/field/SectionPicker.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

using engine::CCNode;
using engine::CCPoint;
using engine::RefPtr;

namespace {

constexpr float kMetresPerPixel = 0.05f;
constexpr int kUnitSpawnZOrder = 1000;

// The node of `made` whose tag is the model's id; the last match wins.
CCNode* madeFor(const CreationQueue::NodeList& made, const QZModel* model)
{
    if (!model) return nullptr;
    CCNode* found = nullptr;
    for (const RefPtr<CCNode>& node : made) {
        if (node && node->getTag() == static_cast<int>(model->id())) found = node.get();
    }
    return found;
}

bool isAncestorOf(const CCNode* ancestor, const CCNode* node)
{
    for (const CCNode* n = node; n; n = n->getParent()) {
        if (n == ancestor) return true;
    }
    return false;
}

void applyTransform(CCNode* node, const engine::CCAffineTransform& t)
{
    const FieldMath::TransformParts parts = FieldMath::decompose(t.a, t.b, t.c, t.d, t.tx, t.ty);
    node->setPosition(parts.position);
    node->setRotation(parts.rotation);
    node->setScaleX(parts.scaleX);
    node->setScaleY(parts.scaleY);
}

} // namespace

float QZPScreenScene::addLevelSection(QZModelLevelSection* section, float distance)
{
    // Returns the width the section takes up so the caller can advance its next distance by it.
    // Returns 0 for a null or refused section, so a caller adding the result does not move on.
    if (!section) return 0;
    // A section without width would be added again at every step; the
    // streaming trigger meets it again at every step, so it is told once.
    if (!(section->width() > 0)) {
        // insert().second is true only the first time an id is refused, so each zero-width section
        // is logged once however often it comes back.
        if (m_refusedSections.insert(section->id()).second)
            debugLog("add level section: %u refused: its width %f is not above 0", section->id(), section->width());
        return 0;
    }
    debugLog("add level section: %u", section->id());
    // The section model records where it was placed before its objects are queued.
    section->setPlacedDistance(distance);
    // The section's origin is the game direction scaled by the distance. With a direction of (1,
    // 0) and a distance of 960, the origin is (960, 0).
    m_creation.add(section, m_settings->gameDirectionVector() * distance);
    return section->width();
}

QZModelLevelSection* QZPScreenScene::pickLevelSection(float distance)
{
    return SectionPicker::pick(m_sections, distance);
}

void QZPScreenScene::tickSectionCooldowns()
{
    SectionPicker::tickCooldowns(m_sections);
}

void QZPScreenScene::startFromFirstSection()
{
    // Does nothing with no sections; the next distance stays where it was.
    if (m_sections.empty()) return;
    QZModelLevelSection* first = m_sections.front();
    // Set before the section is added and drained, so the destination check in createObject
    // already sees this section's id.
    QZPScreenNavigator::shared()->setDestinationSectionId(static_cast<int>(first->id()));
    // The next distance grows by the first section's width. A start at 0 with a width of 480
    // leaves the next section at 480.
    m_nextSectionDistance += addLevelSection(first, m_nextSectionDistance);
    drainCreationQueue("[start] updaing object creation queue");
}

void QZPScreenScene::drainCreationQueue(const char* logLine)
{
    // A do-while always steps at least once, even on an empty queue. It repeats until
    // updateObjectCreationQueue reports true, so everything queued is built within this call
    // instead of being spread over frames. The log line is written once per step.
    do {
        debugLog("%s", logLine);
    } while (!updateObjectCreationQueue());
}

bool QZPScreenScene::updateObjectCreationQueue()
{
    // The queue's step result is what ends drainCreationQueue's loop: false means keep stepping.
    return m_creation.step();
}

engine::CCNode* QZPScreenScene::makeQueuedNode(QZModelObject* model, const CCPoint& origin,
                                               QZModelLevelSection* section)
{
    // The class name picks the branch, and the dynamic_cast in each branch guards against a model
    // whose class name does not match its type: a failed cast yields null.
    const std::string& cls = model->classNameRef();
    if (cls == "QZModelObjectButton") {
        auto* buttonModel = dynamic_cast<QZModelObjectButton*>(model);
        QZPObjectButton* item = buttonModel ? createButtonForModel(buttonModel, this) : nullptr;
        if (!item) return nullptr;
        // The button sits in a menu of its own, with touch blocking taken from the model. The menu
        // is at (0, 0) and tagged kMenuTag rather than the model id, and `origin` is not applied
        // to buttons here.
        engine::CCMenu* menu = engine::CCMenu::createWithBlockTouch(buttonModel->blockTouch());
        menu->setAnchorPoint(CCPoint(0, 0));
        menu->setPosition(CCPoint(0, 0));
        menu->setTag(kMenuTag);
        menu->addChild(item);
        item->setTarget(this, menu_selector(QZPScreen::buttonPressed));
        item->update(0);
        m_world->addChild(menu, model->zDepth());
        return menu;
    }
    if (cls == "QZModelObjectLabel") {
        auto* label = dynamic_cast<QZModelObjectLabel*>(model);
        QZPObjectText* text = label ? QZPObjectText::create(label) : nullptr;
        if (!text) return nullptr;
        // The label keeps its model position, shifted by the section origin.
        text->setPosition(text->getPosition() + origin);
        // Tagged with the model id so madeFor can find the label when the section's linkers are
        // joined.
        text->setTag(static_cast<int>(model->id()));
        m_world->addChild(text, model->zDepth());
        text->setLayer(m_world);
        text->update(0);
        return text;
    }
    if (cls == "QZModelObjectGroup") {
        // Groups are neither shifted by the origin nor tagged here.
        auto* groupModel = dynamic_cast<QZModelObjectGroup*>(model);
        QZPObjectGroup* group = groupModel ? QZPObjectGroup::create(groupModel) : nullptr;
        if (!group) return nullptr;
        m_world->addChild(group, model->zDepth());
        group->setLayer(m_world);
        return group;
    }
    Placement placement;
    placement.model = model;
    placement.sectionId = section->id();
    placement.x = origin.x;
    placement.y = origin.y;
    // With destinationOnly set, createObject skips characters of sections other than the
    // navigator's destination.
    placement.destinationOnly = true;
    return createObject(placement);
}

void QZPScreenScene::connectLinkers(QZModelLevelSection* section, const CreationQueue::NodeList& made)
{
    // Each linker is handled in one of three ways. If end A was not made, a power-up's dependants
    // are removed. If B is text, a linear mover or a spawner, it is reparented under A. Otherwise
    // the two bodies are joined by a revolute joint.
    for (QZModelLinker* linker : section->childLinkers()) {
        if (!linker || !linker->objectA() || !linker->objectB()) continue;
        CCNode* a = madeFor(made, linker->objectA());
        CCNode* b = madeFor(made, linker->objectB());
        if (!a) {
            // A power-up that did not appear takes what hangs on it along.
            if (b && linker->objectA()->classNameRef() == "QZModelObjectAssetPowerup") {
                if (auto* object = dynamic_cast<QZPObject*>(b)) {
                    object->setState(kObjectStateRemoved);
                } else if (b->getParent()) {
                    b->removeFromParentAndCleanup(true);
                }
            }
            continue;
        }
        // Nothing is linked when B is missing or both ends resolve to the same node.
        if (!b || a == b) continue;

        auto* objectB = dynamic_cast<QZPObject*>(b);
        auto* assetB = dynamic_cast<QZPObjectAsset*>(b);
        const bool isText = objectB && objectB->typeFlags() == kObjectTypeText;
        if (isText || (assetB && assetB->movesLinearly()) || (objectB && objectB->isSpawner())) {
            // An attachment that would put A under its own descendant is a loop.
            if (isAncestorOf(b, a)) {
                debugLog("linker %u: %d already holds %d, not attached", linker->id(), b->getTag(), a->getTag());
                continue;
            }
            // B's world transform composed with A's world-to-node transform gives B's transform in
            // A's space. Applied after reparenting, it keeps B where it was on screen.
            const engine::CCAffineTransform relative =
                engine::CCAffineTransformConcat(b->nodeToWorldTransform(), a->worldToNodeTransform());
            // Retains B so removing it from its old parent, without cleanup, cannot free it before
            // addChild.
            RefPtr<CCNode> keep(b);
            if (b->getParent()) b->removeFromParentAndCleanup(false);
            a->addChild(b);
            applyTransform(b, relative);
            if (assetB && !isText) assetB->setDrivenByParent(true);
            continue;
        }

        auto* assetA = dynamic_cast<QZPObjectAsset*>(a);
        // Bodies missing at either end are made here so both ends can be jointed.
        if (assetA && !assetA->body()) assetA->createBody(*m_physics, false);
        if (assetB && !assetB->body()) assetB->createBody(*m_physics, false);
        auto* objectA = dynamic_cast<QZPObject*>(a);
        if (!objectA || !objectB || !objectA->body() || !objectB->body()) continue;
        // Box2D does not allow joints to be created while the world is locked during a step; the
        // linker is then skipped, not retried.
        if (m_physics->isLocked()) continue;
        b2RevoluteJointDef def;
        // The anchor is B's position in pixels turned into physics units. (200, 100) becomes (10,
        // 5).
        const CCPoint anchor = b->getPosition() * kMetresPerPixel;
        def.Initialize(objectA->body(), objectB->body(), b2Vec2(anchor.x, anchor.y));
        auto* joint = static_cast<b2RevoluteJoint*>(m_physics->world().CreateJoint(&def));
        joint->SetMaxMotorTorque(linker->torque());
        // A button-activated motor is enabled and handed to the hub with its linker; its speed is
        // not set here.
        if (linker->buttonActivated()) {
            joint->EnableMotor(true);
            m_hub->addMotor(joint, linker);
        } else {
            // Otherwise the motor runs only for a nonzero speed, which is negated: a linker speed
            // of 2 gives a motor speed of -2.
            joint->EnableMotor(linker->speed() != 0);
            joint->SetMotorSpeed(-linker->speed());
        }
        debugLog("Created motor at: %f %f", b->getPositionX(), b->getPositionY());
    }
}

QZPObject* QZPScreenScene::createObject(const Placement& placement)
{
    QZModelObject* model = placement.model;
    if (!model) return nullptr;
    // A character from a section other than the destination is not made at
    // all: made, it would already have joined the input hub.
    if (placement.destinationOnly && model->classNameRef() == "QZModelObjectAssetCharacter" &&
        static_cast<int>(placement.sectionId) != QZPScreenNavigator::shared()->destinationSectionId()) {
        return nullptr;
    }
    QZPObjectAsset* object = QZPObjectAsset::createObjectForModel(model);
    if (!object) return nullptr;
    if (placement.destinationOnly && object->typeFlags() == kObjectTypeCharacter &&
        static_cast<int>(placement.sectionId) != QZPScreenNavigator::shared()->destinationSectionId()) {
        object->setState(kObjectStateRemoved);
        return nullptr;
    }
    object->setSpawner(model->isSpawner());
    object->setSectionId(static_cast<int>(placement.sectionId));
    // The placement offset is added to the position the object took from its model.
    object->setPosition(object->getPosition() + CCPoint(placement.x, placement.y));
    // The tag is the model id, which madeFor matches when linkers are joined.
    object->setTag(static_cast<int>(model->id()));
    placeObject(object, model->zDepth());
    // Mirrors are tracked in m_mirrors until removeMirror drops them.
    if (object->typeFlags() == kObjectTypeMirror) m_mirrors.emplace_back(object);
    return object;
}

void QZPScreenScene::placeObject(QZPObject* object, int zOrder)
{
    // The body is made only after the object is in the world and has its layer; update(0) runs
    // last.
    m_world->addChild(object, zOrder);
    object->setLayer(m_world);
    if (auto* asset = dynamic_cast<QZPObjectAsset*>(object)) asset->createBody(*m_physics, true);
    object->update(0);
}

void QZPScreenScene::createCharacters(int sectionId)
{
    // Characters are made only while the hub holds none, so repeated calls do not duplicate them.
    if (m_hub->characterCount() > 0) return;
    QZModelLevelSection* destination = nullptr;
    const std::vector<QZModel*> all = QZModelController::sharedInstance()->modelsOfClass("QZModelLevelSection");
    for (QZModel* model : all) {
        // The loop stops at the first section whose id matches and whose cast succeeds.
        if (static_cast<int>(model->id()) == sectionId) destination = dynamic_cast<QZModelLevelSection*>(model);
        if (destination) break;
    }
    // An unknown section id makes no characters.
    if (!destination) return;
    const int screenId = destination->parentScreenId();
    // Every visible character child of every init section that shares the destination's parent
    // screen is made, without any destination-only check.
    for (QZModel* model : all) {
        auto* section = dynamic_cast<QZModelLevelSection*>(model);
        if (!section || !section->isInitSection() || section->parentScreenId() != screenId) continue;
        for (QZModelObject* child : section->children()) {
            if (!child || child->isHidden() || child->classNameRef() != "QZModelObjectAssetCharacter") continue;
            Placement placement;
            placement.model = child;
            placement.sectionId = section->id();
            createObject(placement);
        }
    }
}

QZPObject* QZPScreenScene::createObjectAt(QZModel* model, CCNode* reference)
{
    QZPObjectAsset* object = QZPObjectAsset::createObjectForModel(model);
    if (!object) return nullptr;
    auto* placed = dynamic_cast<QZModelObject*>(model);
    const int zOrder = placed ? placed->zDepth() : 0;
    // Zeroing the position first leaves only the object's own rotation, scale and anchor. Composed
    // with the reference's node-to-parent transform, the object takes the reference's place. A
    // reference at (300, 50) puts the object at (300, 50).
    object->setPosition(CCPoint(0, 0));
    if (reference) {
        const engine::CCAffineTransform t =
            engine::CCAffineTransformConcat(object->nodeToParentTransform(), reference->nodeToParentTransform());
        applyTransform(object, t);
    }
    // A non-finite position leaves the object unplaced and returns null; nothing is added to the
    // world.
    if (!FieldMath::isFinite(object->getPosition())) {
        debugLog("[QZPScreenScene] - object %u not placed: its position is not a number", model->id());
        return nullptr;
    }
    placeObject(object, zOrder);
    return object;
}

void QZPScreenScene::addObjectAtUnit(QZPObjectAsset* object, QZPObjectAsset* unit)
{
    if (!object || !m_world) return;
    int zOrder = kUnitSpawnZOrder;
    // Without a unit, the object keeps its position and goes in at z order 1000.
    if (unit) {
        const engine::CCAffineTransform t =
            engine::CCAffineTransformConcat(unit->nodeToWorldTransform(), m_world->worldToNodeTransform());
        const FieldMath::TransformParts parts = FieldMath::decompose(t.a, t.b, t.c, t.d, t.tx, t.ty);
        if (!FieldMath::isFinite(parts.position)) return;
        object->setPosition(parts.position);
        object->setRotation(parts.rotation);
        object->setScaleX(parts.scaleX);
        object->setScaleY(parts.scaleY);
        // The object's own z order is raised by the unit's parent's when that parent is not the
        // world. For example, 2 plus a group's 5 gives 7.
        zOrder = object->getZOrder();
        if (unit->getParent() && unit->getParent() != m_world) zOrder += unit->getParent()->getZOrder();
    }
    m_world->addChild(object, zOrder);
    object->setLayer(m_world);
    object->createBody(*m_physics, true);
}

void QZPScreenScene::givePowerup(QZModel* powerup, bool aboveCharacters)
{
    if (!powerup) return;
    // A placed model of its own, made here and owned by the power-up.
    auto* placed = new QZModelObjectAssetPowerup();
    placed->setAsset(powerup);
    // The RefPtr keeps the power-up alive through this function.
    RefPtr<QZPObjectAsset> object(QZPObjectAssetPowerup::make(placed, true));
    placed->release();
    if (!object) return;
    // Placed at the hub's average position, one z step above or below the first character.
    object->setPosition(m_hub->averagePosition());
    m_world->addChild(object.get(), m_hub->firstCharacterZOrder() + (aboveCharacters ? 1 : -1));
    object->setLayer(m_world);
    // The first character collects it at once.
    if (QZPObjectAsset* character = firstHubCharacter()) object->beginContact(character, nullptr, true);
    object->setState(kObjectStateActive);
    object->createBody(*m_physics, true);
    object->update(0);
}

QZPObject* QZPScreenScene::findPowerup(const std::string& powerupType, const QZPObject* except)
{
    for (const RefPtr<QZPObject>& object : worldObjects()) {
        // Returns the first active power-up of the type in world order, passing over `except`.
        if (object.get() == except || object->typeFlags() != kObjectTypePowerup) continue;
        if (object->state() != kObjectStateActive) continue;
        auto* powerup = dynamic_cast<QZPObjectAssetPowerup*>(object.get());
        if (powerup && powerup->powerupType() == powerupType) return object.get();
    }
    return nullptr;
}

bool QZPScreenScene::queueTeleport(QZPObjectAsset* object, CCNode* teleport)
{
    // Objects without a body cannot be queued, since their velocity and damping are read below.
    if (!object || !object->body()) return false;
    auto* portal = dynamic_cast<QZPObjectAssetTeleport*>(teleport);
    // A node that is not a teleport counts as group 0. Groups are compared with float ==.
    const float group = portal ? portal->group() : 0;
    const int queued = static_cast<int>(std::count_if(m_teleports.begin(), m_teleports.end(),
                                                      [group](const TeleportRequest& r) { return r.group == group; }));
    const int live = m_teleportCopies.liveCount(group);
    // Live copies and requests already queued both count toward the limit. For example, 30 live
    // plus 2 queued is 32, so the request is refused.
    if (live + queued >= TeleportCopies::kLimit) {
        if (m_teleportCopies.firstRefusal(group))
            debugLog("[QZPScreenScene] - teleport group %g: copy of object %u refused, %d copies live or queued",
                     static_cast<double>(group), object->model() ? object->model()->id() : 0u, live + queued);
        return false;
    }
    TeleportRequest request;
    request.group = group;
    request.object.reset(object);
    // Damping and velocity are captured now, so the copy made in runTeleports moves on as the
    // object did at capture.
    request.linearDamping = object->body()->GetLinearDamping();
    const b2Vec2 v = object->body()->GetLinearVelocity();
    request.velocity = CCPoint(v.x, v.y);
    // Both the object and the teleport are retained until the request runs.
    request.teleport.reset(teleport);
    m_teleports.push_back(std::move(request));
    return true;
}

void QZPScreenScene::runTeleports()
{
    // Taken out first: a teleported object may queue again.
    std::vector<TeleportRequest> requests;
    requests.swap(m_teleports);
    for (TeleportRequest& request : requests) {
        // One that went down since it was queued lies where it was hit: no
        // copy of it plays on.
        if (request.object->state() == kObjectStateDying) continue;
        // The copy is a new object made from the same model, placed at the teleport's transform.
        QZPObject* made = createObjectAt(request.object->model(), request.teleport.get());
        if (!made) continue;
        if (b2Body* body = made->body()) {
            body->SetLinearDamping(request.linearDamping);
            // Static bodies get no velocity. A sleeping body is woken only when the stored
            // velocity is nonzero.
            if (body->GetType() != b2_staticBody) {
                if (engine::ccpLength(request.velocity) > 0 && !body->IsAwake()) body->SetAwake(true);
                body->SetLinearVelocity(b2Vec2(request.velocity.x, request.velocity.y));
            }
        }
        // The copy takes the original's component states.
        made->copyComponentStates(*request.object);
        // Registered so it counts toward the group's limit in later queueTeleport calls.
        m_teleportCopies.add(request.group, made);
        if (auto* portal = dynamic_cast<QZPObjectAssetTeleport*>(request.teleport.get())) portal->addArrival(made);
    }
}

QZPObjectAsset* QZPScreenScene::firstHubCharacter() const
{
    QZPObjectAsset* first = nullptr;
    // Every character is visited, but only the first that is a QZPObjectAsset is kept; null when
    // there is none.
    m_hub->visitCharacters([&first](QZPCharacterHandle& character) {
        if (!first) first = dynamic_cast<QZPObjectAsset*>(character.characterObject());
    });
    return first;
}

std::vector<QZPObject*> QZPScreenScene::teleportsInGroup(float group) const
{
    return QZPObjectAssetTeleport::teleportsInGroup(m_world, group);
}

void QZPScreenScene::removeMirror(QZPObject* object)
{
    // Non-mirrors are ignored.
    if (!object || object->typeFlags() != kObjectTypeMirror) return;
    for (auto it = m_mirrors.begin(); it != m_mirrors.end();) {
        // Every entry pointing at the object is erased, duplicates included; erase returns the
        // next iterator, so the loop does not skip entries.
        it = it->get() == object ? m_mirrors.erase(it) : it + 1;
    }
}
