/*
 * Central input hub that turns on-screen buttons, gamepad events and keypad keys into action ids,
 * and passes each action to registered characters, revolute-joint motors, spawners and
 * subscribers. Move, jump, rotate, shoot and motor actions are held per source, so only the first
 * press and the last release of an action take effect. Key bindings live in function-local static
 * maps shared by every hub, with a record of the buttons a key's press held until its release.
 * `shared` and `purge` manage a current hub and a menu hub, and the menu hub stays the one keypad
 * delegate. Lists that callbacks may change are copied, or looked up again by serial, while they
 * are walked.
 */
#include "objects/gameplay/QZPInputController.h"

#include "engine/base/CCArray.h"
#include "engine/base/Log.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCNode.h"
#include "objects/gameplay/QZPCharacterHandle.h"
#include "objects/gameplay/QZPInputTargets.h"
#include "services/QZPProjectFacts.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZPAttributeFloat.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

using engine::CCObject;
using engine::CCPoint;
using engine::CCRect;

namespace {

// Character state values compared with characterState(): a dying character ignores moves and
// actions, and dying or removed ones are left out of the average position.
constexpr int kStateDying = 4;
constexpr int kStateRemoved = 5;
// boundingRect scales the physics AABB by this. For example, lower (1,2) and upper (3,5) become
// the rect (20,40) with size 40 by 60.
constexpr float kPixelsPerMetre = 20.0f;
// After dividing by 32768, stick values whose magnitude is below this become 0.
constexpr float kAxisDeadZone = 0.25f;

// The hub that shared() and sharedIfExists() return. The constructor sets it, and purge and the
// destructor clear it.
QZPInputController* gShared = nullptr;
// The hub that `shared` makes: the only one registered as a keypad delegate.
QZPInputController* gMenuHub = nullptr;
// Retained while the menu hub is registered with it. A plain pointer: nothing
// of this runs during static destruction.
engine::CCKeypadDispatcher* gKeypadDispatcher = nullptr;

// Undoes the registration and retain done in shared(). Once the dispatcher pointer is null, a
// second call does nothing.
void leaveKeypad(QZPInputController* hub)
{
    if (!gKeypadDispatcher) return;
    gKeypadDispatcher->removeDelegate(hub);
    gKeypadDispatcher->release();
    gKeypadDispatcher = nullptr;
}

// Keys mapped to the buttons bindKey gave them. The map is static, so it outlives purge and is
// shared by every hub, and only clearBoundButtons empties it. Binding a button twice lists it
// twice, and unbinding removes every copy.
std::map<int, std::vector<QZPBoundButton*>>& boundButtons()
{
    static std::map<int, std::vector<QZPBoundButton*>> buttons;
    return buttons;
}

// The buttons that a held key's press pressed, until its release. A button
// leaves with its bindings, so a dead one is never released.
std::map<int, std::vector<QZPBoundButton*>>& heldButtons()
{
    static std::map<int, std::vector<QZPBoundButton*>> buttons;
    return buttons;
}

// Removes the button from every key's held list but keeps emptied lists. A later release of such a
// key therefore still reports true without visiting anything.
void forgetHeld(const QZPBoundButton* button)
{
    for (auto& item : heldButtons())
        item.second.erase(std::remove(item.second.begin(), item.second.end(), button), item.second.end());
}

// Empty until setRunningScreenSource; runningScreen() returns null while it is empty.
QZPInputController::ScreenSource& screenSource()
{
    static QZPInputController::ScreenSource source;
    return source;
}

// The model id of a sender: its user object when that is a model.
bool senderModelId(CCObject* sender, unsigned int& id)
{
    // Returns false, leaving id untouched, when the sender is not a node or its user object is not
    // a model.
    const auto* node = dynamic_cast<engine::CCNode*>(sender);
    const auto* model = node ? dynamic_cast<const QZModel*>(node->getUserObject()) : nullptr;
    if (!model) return false;
    id = model->id();
    return true;
}

// Moves are ids 1 to 4 and motors are 9 and 10. Jump, rotate and shoot (5 to 8) are held too but
// are neither.
bool isMoveAction(int action) { return action >= kCharacterMoveUpButton && action <= kCharacterMoveLeftButton; }
bool isMotorAction(int action) { return action == kMotorSpinCWButton || action == kMotorSpinCCWButton; }
// The actions that a press holds until its release: the character's and the motors'.
bool isHeldAction(int action) { return action >= kCharacterMoveUpButton && action <= kMotorSpinCCWButton; }

// Checks the live list, since pressing one button may unbind itself or others during a walk.
bool isStillBound(int key, const QZPBoundButton* button)
{
    const auto found = boundButtons().find(key);
    return found != boundButtons().end() &&
           std::find(found->second.begin(), found->second.end(), button) != found->second.end();
}

// Calls `visit` on every button still bound to the key and owned by the screen.
template <class Visit> bool visitBoundButtons(int key, const QZPScreenHandle* screen, Visit visit)
{
    // A key with no bindings reports false, and callers treat that as nothing pressed.
    const auto found = boundButtons().find(key);
    if (found == boundButtons().end()) return false;
    // A copy, so the presses can change the bindings without breaking this loop.
    const std::vector<QZPBoundButton*> buttons = found->second;
    bool any = false;
    for (QZPBoundButton* button : buttons) {
        // Buttons of other screens are skipped. The result is true when any button of this screen
        // is bound, even if the visit itself skips it.
        if (!isStillBound(key, button) || button->owningScreen() != screen) continue;
        visit(button);
        any = true;
    }
    return any;
}

// Calls `visit` on each button that the key's press holds, then forgets them.
// The record stays while they are visited: a button that goes away meanwhile
// leaves it (and is not visited), and one made meanwhile is never in it.
template <class Visit> bool visitHeldButtons(int key, Visit visit)
{
    // False only when the key has no record. An existing but empty record still returns true.
    if (heldButtons().find(key) == heldButtons().end()) return false;
    // The record is looked up again on each pass, because a visit may change it through unbindKey
    // or forgetHeld. Taking the front keeps press order.
    for (auto held = heldButtons().find(key); held != heldButtons().end() && !held->second.empty();
         held = heldButtons().find(key)) {
        QZPBoundButton* button = held->second.front();
        held->second.erase(held->second.begin());
        visit(button);
    }
    // Erasing the record makes a second release or cancel of the key return false.
    heldButtons().erase(key);
    return true;
}

} // namespace

// --- instance lifetime

QZPInputController* QZPInputController::shared()
{
    // The current hub, whether it is the menu hub or a game field's hub, is returned as it is.
    if (gShared) return gShared;
    if (gMenuHub) {
        // Taken up again after a game field's hub: as new, but still the one
        // keypad delegate.
        gShared = gMenuHub;
        // A revived hub has its characters, holders, motors and spawners cleared. Its subscribers,
        // stick and key bindings stay.
        gMenuHub->reset();
        gMenuHub->clearMotors();
        gMenuHub->clearActionObjects();
        return gMenuHub;
    }
    // The first call makes the menu hub. Its constructor also makes it current, and the retained
    // dispatcher is released again only in leaveKeypad.
    auto* hub = new QZPInputController();
    gMenuHub = hub;
    gKeypadDispatcher = engine::CCDirector::sharedDirector()->getKeypadDispatcher();
    gKeypadDispatcher->retain();
    gKeypadDispatcher->addDelegate(hub);
    return hub;
}

QZPInputController* QZPInputController::sharedIfExists() { return gShared; }

// Drops the current hub. If that hub is the menu hub it also leaves the keypad. Otherwise the menu
// hub stays registered, and the next shared() takes it up again.
void QZPInputController::purge()
{
    QZPInputController* hub = gShared;
    gShared = nullptr;
    if (!hub) return;
    if (hub == gMenuHub) {
        gMenuHub = nullptr;
        leaveKeypad(hub);
    }
    hub->release();
}

// Afterwards both gShared and gMenuHub are null, and no hub is a keypad delegate.
void QZPInputController::purgeAll()
{
    purge();
    if (QZPInputController* hub = gMenuHub) {
        gMenuHub = nullptr;
        leaveKeypad(hub);
        hub->release();
    }
}

// Each new hub becomes current, so a game field's hub displaces the menu hub from gShared but not
// from the keypad.
QZPInputController::QZPInputController() { gShared = this; }

// Clears whichever global still points here, so neither global is left pointing at a freed hub.
QZPInputController::~QZPInputController()
{
    debugLog("QZPInputController - deallocated");
    if (gShared == this) gShared = nullptr;
    if (gMenuHub == this) gMenuHub = nullptr;
}

// --- characters

template <class Visit> void QZPInputController::forEachCharacter(Visit visit)
{
    // By index with the count read again: a call may add or remove characters.
    for (size_t i = 0; i < m_characters.size(); ++i) {
        // The entry's RefPtr keeps the character object alive even if the visit removes it from
        // the list.
        const CharacterEntry entry = m_characters[i]; // keeps the character alive through the call
        visit(*entry.handle);
    }
}

// A null character is ignored. Applying the held direction at once makes a character added while a
// move is held start moving that way.
void QZPInputController::addCharacter(QZPCharacterHandle* character)
{
    if (!character) return;
    // Duplicates are not checked, so adding the same handle twice visits it twice.
    m_characters.push_back({engine::RefPtr<CCObject>(character->characterObject()), character});
    m_noCharacterYet = false;
    applyHeldDirection();
}

// Only the first entry with this handle is removed.
void QZPInputController::removeCharacter(QZPCharacterHandle* character)
{
    const auto found = std::find_if(m_characters.begin(), m_characters.end(),
                                    [character](const CharacterEntry& e) { return e.handle == character; });
    if (found != m_characters.end()) m_characters.erase(found);
}

// Subscribers, motors, spawners and the stick value are left as they are.
void QZPInputController::reset()
{
    m_characters.clear();
    m_noCharacterYet = true;
    m_cachedAveragePosition = CCPoint(0, 0);
    m_heldActions.clear();
    m_holders.clear();
}

// A dying character does not count. With no entries, the result is m_noCharacterYet: true before
// the first addCharacter and after reset, false once characters were added and all removed.
bool QZPInputController::hasLiveCharacter() const
{
    for (const CharacterEntry& entry : m_characters)
        if (entry.handle->characterState() != kStateDying) return true;
    return m_noCharacterYet;
}

int QZPInputController::firstCharacterZOrder() const
{
    // 0 when there are no characters.
    return m_characters.empty() ? 0 : m_characters.front().handle->characterZOrder();
}

// Fixed-position characters count with their anchor, others with their node. For example, (0,0)
// and (10,4) average to (5,2). When none count, the last average is returned, which is zero after
// reset.
CCPoint QZPInputController::averagePosition()
{
    CCPoint sum(0, 0);
    int count = 0;
    for (const CharacterEntry& entry : m_characters) {
        const int state = entry.handle->characterState();
        if (state == kStateDying || state == kStateRemoved) continue;
        sum = sum + (entry.handle->isFixedPosition() ? entry.handle->anchorPosition() : entry.handle->nodePosition());
        ++count;
    }
    if (count > 0) m_cachedAveragePosition = sum / static_cast<float>(count);
    return m_cachedAveragePosition;
}

// Union of the characters' physics AABBs in metres, scaled to pixels. Characters without an AABB
// are skipped, and the result is a zero rect when none has one.
CCRect QZPInputController::boundingRect() const
{
    bool any = false;
    CCPoint lower, upper;
    for (const CharacterEntry& entry : m_characters) {
        CCPoint l, u;
        if (!entry.handle->physicsAABB(l, u)) continue;
        if (!any) {
            lower = l;
            upper = u;
            any = true;
        } else {
            lower = CCPoint(std::min(lower.x, l.x), std::min(lower.y, l.y));
            upper = CCPoint(std::max(upper.x, u.x), std::max(upper.y, u.y));
        }
    }
    if (!any) return CCRect(0, 0, 0, 0);
    lower = lower * kPixelsPerMetre;
    upper = upper * kPixelsPerMetre;
    return CCRect(lower.x, lower.y, upper.x - lower.x, upper.y - lower.y);
}

CCPoint QZPInputController::averageSpawnPosition()
{
    // The mean of the project's initial character positions, or (0,0) when there are none.
    const std::vector<CCPoint> positions = QZPProjectFacts::current().initialCharacterPositions();
    if (positions.empty()) return CCPoint(0, 0);
    CCPoint sum(0, 0);
    for (const CCPoint& p : positions) sum = sum + p;
    return sum / static_cast<float>(positions.size());
}

// Looks only at the first character's asset. The result is null when there are no characters or
// the asset is not a compound.
QZModel* QZPInputController::healthComponent() const
{
    if (m_characters.empty()) return nullptr;
    const auto* asset = dynamic_cast<const QZModelCompound*>(m_characters.front().handle->characterAssetModel());
    return asset ? asset->childByClass("QZModelComponentHealth") : nullptr;
}

void QZPInputController::applyDirection(const CCPoint& direction)
{
    forEachCharacter([&](QZPCharacterHandle& c) {
        if (c.characterState() != kStateDying) c.setMovementDirection(direction);
    });
}

void QZPInputController::visitCharacters(const std::function<void(QZPCharacterHandle&)>& visit)
{
    forEachCharacter(visit);
}

// Unlike the other movers, this reaches dying characters too.
void QZPInputController::driveCharacters(float x, float y)
{
    forEachCharacter([&](QZPCharacterHandle& c) { c.drive(x, y); });
}

// Each character loses invulnerability before it is set dying.
void QZPInputController::killCharacters()
{
    // A character without a death animation leaves the list at once (4, then
    // 5): walk a copy, or the one after it would be skipped.
    const std::vector<CharacterEntry> walk = m_characters;
    for (const CharacterEntry& entry : walk) {
        entry.handle->setInvulnerable(false);
        entry.handle->setCharacterState(kStateDying);
    }
}

// A fixed-position character moves its anchor even by a zero delta. Others set their body position
// only when the delta is nonzero. Dying characters stay where they are.
void QZPInputController::moveCharactersBy(float dx, float dy)
{
    const CCPoint delta(dx, dy);
    forEachCharacter([&](QZPCharacterHandle& c) {
        if (c.characterState() == kStateDying) return;
        if (c.isFixedPosition())
            c.setAnchorPosition(c.anchorPosition() + delta);
        else if (dx != 0 || dy != 0)
            c.setBodyPosition(c.nodePosition() + delta);
    });
}

// Sets both anchor and body, then updates at once with a zero step so the new position takes
// effect now. Dying characters are included.
void QZPInputController::setCharactersPosition(const CCPoint& point)
{
    forEachCharacter([&](QZPCharacterHandle& c) {
        c.setAnchorPosition(point);
        c.setBodyPosition(point);
        c.updateNow(0);
    });
}

// --- actions

void QZPInputController::actionBegin(int action, CCObject* sender, QZPInputSource source)
{
    // For a held action, only the first source to hold it begins it. A second source, or a repeat
    // from the same source, is ignored. For example, if the keypad and a gamepad button both hold
    // Up, only the first press begins it.
    if (isHeldAction(action) && !hold(action, source)) return;
    beginAction(action, sender);
}

void QZPInputController::actionEnd(int action, CCObject* sender, QZPInputSource source)
{
    // The action ends only when its last holder lets go. A release from a source that never held
    // it does nothing.
    if (isHeldAction(action) && !letGo(action, source)) return;
    endAction(action, sender);
}

// Ends the action regardless of its holders and drops all of them.
void QZPInputController::actionEnd(int action, CCObject* sender)
{
    if (isHeldAction(action)) dropHolders(action);
    endAction(action, sender);
}

void QZPInputController::beginAction(int action, CCObject* sender)
{
    // Keeps the hub alive while characters, subscribers and spawners run, even if one of them
    // purges it.
    const engine::RefPtr<CCObject> keepAlive(this);
    // A move recomputes the whole direction from held moves and the stick. A motor action
    // recomputes every motor's speed. Ids 5 to 8 reach each non-dying character. Other ids reach
    // only subscribers and spawners.
    if (isMoveAction(action)) {
        applyHeldDirection();
    } else if (isMotorAction(action)) {
        updateMotorSpeeds();
    } else if (action >= kCharacterJumpButton && action <= kCharacterShootButton) {
        forEachCharacter([action](QZPCharacterHandle& c) {
            if (c.characterState() == kStateDying) return;
            switch (action) {
            case kCharacterJumpButton: c.jump(); break;
            case kCharacterRotateLeftButton: c.pressRotateLeft(); break;
            case kCharacterRotateRightButton: c.pressRotateRight(); break;
            default: c.setShooting(true); break;
            }
        });
    }
    // Subscribers are filtered by the sender's model id, then the action's spawners start.
    callSubscribers(action, sender, 0, true);
    setSpawning(action, true);
}

void QZPInputController::endAction(int action, CCObject* sender)
{
    const engine::RefPtr<CCObject> keepAlive(this);
    // A move's end also refreshes motor speeds.
    if (isMoveAction(action)) {
        applyHeldDirection();
        updateMotorSpeeds();
    } else if (isMotorAction(action)) {
        updateMotorSpeeds();
    } else if (action >= kCharacterJumpButton && action <= kCharacterShootButton) {
        forEachCharacter([action](QZPCharacterHandle& c) {
            if (c.characterState() == kStateDying) return;
            switch (action) {
            case kCharacterJumpButton: c.releaseJump(); break;
            case kCharacterRotateLeftButton: c.releaseRotateLeft(); break;
            case kCharacterRotateRightButton: c.releaseRotateRight(); break;
            default: c.setShooting(false); break;
            }
        });
    }
    callSubscribers(action, sender, 0, true);
    setSpawning(action, false);
}

// Returns true only when this source becomes the first holder. Moves and motors then join
// m_heldActions once, in press order; ids 5 to 8 are tracked only in m_holders.
bool QZPInputController::hold(int action, QZPInputSource source)
{
    std::vector<QZPInputSource>& holders = m_holders[action];
    if (std::find(holders.begin(), holders.end(), source) != holders.end()) return false;
    holders.push_back(source);
    if (holders.size() > 1) return false;
    if (isMoveAction(action) || isMotorAction(action)) m_heldActions.push_back(action);
    return true;
}

// Returns true only when the last holder leaves. An unknown action or source returns false.
bool QZPInputController::letGo(int action, QZPInputSource source)
{
    const auto found = m_holders.find(action);
    if (found == m_holders.end()) return false;
    std::vector<QZPInputSource>& holders = found->second;
    const auto holder = std::find(holders.begin(), holders.end(), source);
    if (holder == holders.end()) return false;
    holders.erase(holder);
    if (!holders.empty()) return false;
    dropHolders(action);
    return true;
}

void QZPInputController::dropHolders(int action)
{
    m_holders.erase(action);
    m_heldActions.erase(std::remove(m_heldActions.begin(), m_heldActions.end(), action), m_heldActions.end());
}

// For example, Up and Right held with the stick at (0.5,0) give (1.5,1). The result is not
// normalised.
void QZPInputController::applyHeldDirection() { applyDirection(directionVector() + m_stick); }

// Filters by an explicit id rather than the sender. A zero id on either side matches every
// subscription.
void QZPInputController::fireSubscribers(CCObject* sender, int action, unsigned int filterModelId)
{
    const engine::RefPtr<CCObject> keepAlive(this);
    callSubscribers(action, sender, filterModelId, false);
}

void QZPInputController::callSubscribers(int action, CCObject* sender, unsigned int filterModelId,
                                         bool filterBySender)
{
    const auto list = m_subscribers.find(action);
    if (list == m_subscribers.end()) return;
    // The records of the start, in order; a record removed meanwhile (its
    // target unsubscribed, perhaps while being destroyed) is not called.
    std::vector<unsigned long long> serials;
    // Serials are unique across all subscriptions, so each one is found again in the live list
    // even after others were erased.
    for (const SubscriberEntry& entry : list->second) serials.push_back(entry.serial);
    for (unsigned long long serial : serials) {
        // The list is fetched again each pass, because a called target may unsubscribe and change
        // it.
        const std::vector<SubscriberEntry>& live = m_subscribers[action];
        const auto found = std::find_if(live.begin(), live.end(),
                                        [serial](const SubscriberEntry& e) { return e.serial == serial; });
        if (found == live.end()) continue;
        const QZPInputSubscription s = found->subscription;
        if (!s.target || !s.selector) continue;
        bool call = false;
        if (filterBySender) {
            unsigned int id = 0;
            // A subscription with id 0 or a null sender always matches. Otherwise the sender
            // node's model id must equal it. For example, filter 7 matches a sender whose model
            // has id 7, but not a sender without a model.
            call = s.filterModelId == 0 || !sender || (senderModelId(sender, id) && id == s.filterModelId);
        } else {
            call = s.filterModelId == 0 || filterModelId == 0 || s.filterModelId == filterModelId;
        }
        if (call) (s.target->*s.selector)(sender);
    }
}

void QZPInputController::subscribe(const QZPInputSubscription& subscription)
{
    // m_nextSerial is shared with spawner entries. Subscribing the same thing twice makes two
    // entries, and both are called.
    m_subscribers[subscription.action].push_back({subscription, ++m_nextSerial});
}

// Removes every subscription of the target, across all actions.
void QZPInputController::unsubscribeTarget(const CCObject* target)
{
    for (auto& item : m_subscribers) {
        std::vector<SubscriberEntry>& list = item.second;
        for (auto it = list.begin(); it != list.end();) {
            if (it->subscription.target == target) {
                it = list.erase(it);
                debugLog("action unsubscribed");
            } else {
                ++it;
            }
        }
    }
}

size_t QZPInputController::subscriptionCount(int action) const
{
    const auto found = m_subscribers.find(action);
    return found == m_subscribers.end() ? 0 : found->second.size();
}

// --- motors

void QZPInputController::addMotor(b2RevoluteJoint* joint, QZModel* linker) { m_motors.push_back({joint, linker}); }

// Joints are not changed here, so each keeps the motor speed it last got.
void QZPInputController::clearMotors() { m_motors.clear(); }

void QZPInputController::removeMotorsOfObjects(const engine::CCArray* objects)
{
    if (!objects) return;
    // Only objects that are body handles are looked at. Their physics body's joints are unbound.
    for (CCObject* object : *objects)
        if (const auto* owner = dynamic_cast<const QZPBodyHandle*>(object)) removeMotorsOfBody(owner->physicsBody());
}

void QZPInputController::removeMotorsOfBody(const b2Body* body)
{
    if (!body) return;
    // Walks every joint attached to the body, so a motor is unbound if either of its bodies is
    // given.
    for (const b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) removeMotorsOfJoint(edge->joint);
}

void QZPInputController::removeMotorsOfJoint(const b2Joint* joint)
{
    m_motors.erase(std::remove_if(m_motors.begin(), m_motors.end(),
                                  [joint](const QZPMotorBinding& b) {
                                      return static_cast<const b2Joint*>(b.joint) == joint;
                                  }),
                   m_motors.end());
}

void QZPInputController::stopMotorsOfBody(const b2Body* body)
{
    if (!body) return;
    for (const b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        // Speed is set to zero before unbinding, since an unbound joint is no longer updated and
        // would otherwise keep its last speed.
        for (const QZPMotorBinding& binding : m_motors) {
            if (binding.joint && static_cast<const b2Joint*>(binding.joint) == edge->joint)
                binding.joint->SetMotorSpeed(0);
        }
        removeMotorsOfJoint(edge->joint);
    }
}

// The linker's float attribute "Speed" gives the magnitude. Clockwise subtracts it and
// counter-clockwise adds it, so with speed 3, CW alone gives -3 and both together give 0. With no
// linker or attribute the speed is 0.
float QZPInputController::motorSpeed(const QZPMotorBinding& binding) const
{
    const QZPAttributeFloat* speedAttribute =
        binding.linker ? binding.linker->attributeNamed<QZPAttributeFloat>("Speed") : nullptr;
    const float speed = speedAttribute ? speedAttribute->value() : 0.0f;
    float sum = 0;
    for (int action : m_heldActions) {
        if (action == kMotorSpinCWButton) sum -= speed;
        if (action == kMotorSpinCCWButton) sum += speed;
    }
    return sum;
}

// Opposite moves cancel, and Up with Right gives (1,1). Each held action appears once, since only
// its first holder adds it.
CCPoint QZPInputController::directionVector() const
{
    CCPoint sum(0, 0);
    for (int action : m_heldActions) {
        switch (action) {
        case kCharacterMoveUpButton: sum.y += 1; break;
        case kCharacterMoveDownButton: sum.y -= 1; break;
        case kCharacterMoveRightButton: sum.x += 1; break;
        case kCharacterMoveLeftButton: sum.x -= 1; break;
        default: break;
        }
    }
    return sum;
}

// Every bound joint gets the same sum, scaled only by its own linker's speed.
void QZPInputController::updateMotorSpeeds()
{
    for (const QZPMotorBinding& binding : m_motors)
        if (binding.joint) binding.joint->SetMotorSpeed(motorSpeed(binding));
}

// --- spawners

void QZPInputController::registerObjectForAction(QZPSpawnerHandle* object, int action)
{
    // Registering an object twice makes two entries, and setSpawning reaches it twice.
    m_actionObjects[action].push_back({object, ++m_nextSerial});
}

// Removes the object from every action's list, but keeps the emptied lists.
void QZPInputController::unregisterObject(const QZPSpawnerHandle* object)
{
    for (auto& item : m_actionObjects) {
        std::vector<SpawnerEntry>& list = item.second;
        list.erase(std::remove_if(list.begin(), list.end(), [object](const SpawnerEntry& e) { return e.object == object; }),
                   list.end());
    }
}

// Objects registered for no action are left untouched. Others are unregistered everywhere and then
// stopped once.
void QZPInputController::stopSpawner(QZPSpawnerHandle* object)
{
    if (!object) return;
    bool driven = false;
    for (const auto& item : m_actionObjects)
        for (const SpawnerEntry& entry : item.second) driven = driven || entry.object == object;
    if (!driven) return;
    unregisterObject(object);
    object->setSpawning(false);
}

void QZPInputController::clearActionObjects() { m_actionObjects.clear(); }

void QZPInputController::setSpawning(int action, bool spawning)
{
    const auto list = m_actionObjects.find(action);
    if (list == m_actionObjects.end()) return;
    // Same serial snapshot as callSubscribers, so a spawner that unregisters objects while
    // starting or stopping does not break the walk.
    std::vector<unsigned long long> serials;
    for (const SpawnerEntry& entry : list->second) serials.push_back(entry.serial);
    for (unsigned long long serial : serials) {
        const std::vector<SpawnerEntry>& live = m_actionObjects[action];
        const auto found =
            std::find_if(live.begin(), live.end(), [serial](const SpawnerEntry& e) { return e.serial == serial; });
        if (found != live.end() && found->object) found->object->setSpawning(spawning);
    }
}

// --- key bindings

void QZPInputController::bindKey(int key, QZPBoundButton* button) { boundButtons()[key].push_back(button); }

// Also removes the button from the key's held record, so a later release of the key does not call
// it.
void QZPInputController::unbindKey(int key, QZPBoundButton* button)
{
    for (auto* map : {&boundButtons(), &heldButtons()}) {
        const auto found = map->find(key);
        if (found == map->end()) continue;
        std::vector<QZPBoundButton*>& list = found->second;
        list.erase(std::remove(list.begin(), list.end(), button), list.end());
    }
}

void QZPInputController::unbindButton(QZPBoundButton* button)
{
    for (auto& item : boundButtons())
        item.second.erase(std::remove(item.second.begin(), item.second.end(), button), item.second.end());
    forgetHeld(button);
}

bool QZPInputController::pressBoundButtons(int key, const QZPScreenHandle* screen)
{
    // A second press before a release replaces the record, and the buttons of the earlier press
    // are then never released through it.
    heldButtons().erase(key);
    // Held before it is pressed: a button that its own press removes leaves the record.
    return visitBoundButtons(key, screen, [key](QZPBoundButton* b) {
        if (b->isOff()) return;
        heldButtons()[key].push_back(b);
        b->press();
    });
}

bool QZPInputController::releaseBoundButtons(int key)
{
    // Both release and cancel return false when the key has no record, for example after a release
    // already ran.
    return visitHeldButtons(key, [](QZPBoundButton* b) { b->releaseAndActivate(); });
}

bool QZPInputController::cancelBoundButtons(int key)
{
    return visitHeldButtons(key, [](QZPBoundButton* b) { b->releaseWithoutActivating(); });
}

void QZPInputController::forgetHeldButton(const QZPBoundButton* button) { forgetHeld(button); }

void QZPInputController::clearBoundButtons()
{
    boundButtons().clear();
    heldButtons().clear();
}

// --- gamepad

namespace {

// Buttons not listed give 0, and the callers then ignore them.
int gamepadAction(int button)
{
    switch (button) {
    case 0: return kCharacterJumpButton;
    case 1: return kCharacterShootButton;
    case 12: return kCharacterMoveUpButton;
    case 13: return kCharacterMoveRightButton;
    case 14: return kCharacterMoveDownButton;
    case 15: return kCharacterMoveLeftButton;
    default: return 0;
    }
}

} // namespace

void QZPInputController::gamepadButtonPressed(int button)
{
    debugLog("Gamepad press button: %i", button);
    // Each gamepad button is its own source, so two buttons on the same action are separate
    // holders.
    if (const int action = gamepadAction(button)) actionBegin(action, nullptr, QZPInputSource::gamepadButton(button));
}

void QZPInputController::gamepadButtonReleased(int button)
{
    debugLog("Gamepad release button: %i", button);
    if (const int action = gamepadAction(button)) actionEnd(action, nullptr, QZPInputSource::gamepadButton(button));
}

void QZPInputController::gamepadAxisMoved(int value, int axis)
{
    // For example, 16384 gives 0.5 and is kept, while 4096 gives 0.125 and becomes 0.
    float x = static_cast<float>(value) / 32768.0f;
    if (std::fabs(x) < kAxisDeadZone) x = 0;
    debugLog("Gamepad axis: %i   value: %i   valueF: %f", axis, value, static_cast<double>(x));
    // Axes other than 0 and 1 are logged and ignored. Axis 1 sets the stick's x, and axis 0 sets
    // its y with the sign flipped.
    if (axis != 0 && axis != 1) return;
    if (axis == 1) m_stick.x = x;
    else m_stick.y = -x;
    // The stick adds to the held moves rather than replacing them. A dying
    // character has let go of the held moves (its death stopped them), so it
    // gets the stick alone.
    const CCPoint held = directionVector();
    // Only the moved axis is sent to each character. The stored stick also feeds later calls to
    // applyHeldDirection.
    forEachCharacter([&](QZPCharacterHandle& c) {
        const CCPoint base = c.characterState() == kStateDying ? CCPoint(0, 0) : held;
        if (axis == 1) c.setAnalogInputX(base.x + m_stick.x);
        else c.setAnalogInputY(base.y + m_stick.y);
    });
}

// --- keypad

void QZPInputController::setRunningScreenSource(ScreenSource source) { screenSource() = std::move(source); }

bool QZPInputController::hasRunningScreenSource() { return static_cast<bool>(screenSource()); }

QZPScreenHandle* QZPInputController::runningScreen()
{
    const ScreenSource& source = screenSource();
    return source ? source() : nullptr;
}

namespace {

// The running screen, unless it hears the keypad itself.
QZPScreenHandle* keypadForwardTarget()
{
    // Returns null when there is no screen source, no running screen, or the screen hears the
    // keypad itself.
    QZPScreenHandle* screen = QZPInputController::runningScreen();
    return screen && !screen->hearsKeypadDirectly() ? screen : nullptr;
}

} // namespace

void QZPInputController::keyBackClicked()
{
    debugLog("key Back CLCIKED");
    // Keeps the hub alive while the screen runs, even if the screen purges it.
    const engine::RefPtr<CCObject> keepAlive(this);
    if (QZPScreenHandle* screen = keypadForwardTarget()) screen->keyBackClicked();
}

void QZPInputController::onKeyDown(int code)
{
    debugLog("[QZPInputController] key Down clicked");
    const engine::RefPtr<CCObject> keepAlive(this);
    if (QZPScreenHandle* screen = keypadForwardTarget()) screen->onKeyDown(code);
}

void QZPInputController::onKeyUp(int code)
{
    debugLog("[QZPInputController] key UP clicked");
    const engine::RefPtr<CCObject> keepAlive(this);
    // The screen gets the key first. The keys below then act through this hub, and back keys reach
    // the screen again through keyBackClicked.
    if (QZPScreenHandle* screen = keypadForwardTarget()) screen->onKeyUp(code);
    switch (code) {
    case 4:
    case 97: keyBackClicked(); break;
    // Goes through shared() rather than this, so while a game field's hub is current that hub
    // handles the key. With no current hub, shared() takes up the menu hub again and resets it.
    case 19: shared()->keyPressed(12); break;
    case 20: shared()->keyPressed(13); break;
    case 21: shared()->keyPressed(14); break;
    case 22: shared()->keyPressed(15); break;
    case 23:
    case 96:
    case 99:
    case 100: shared()->keyPressed(11); break;
    default: break;
    }
}

void QZPInputController::keyPressed(int code)
{
    debugLog("[QZPInputController] - keyPressed: %d", code);
    // Maps codes 1 to 10 to actions, with entry 0 unused because codes start at 1. For example,
    // code 1 begins a left move and code 3 an up move.
    static const int kActions[] = {0,
                                   kCharacterMoveLeftButton,
                                   kCharacterMoveRightButton,
                                   kCharacterMoveUpButton,
                                   kCharacterMoveDownButton,
                                   kCharacterShootButton,
                                   kCharacterJumpButton,
                                   kMotorSpinCWButton,
                                   kMotorSpinCCWButton,
                                   kCharacterRotateLeftButton,
                                   kCharacterRotateRightButton};
    if (code >= 1 && code <= 10) {
        // Begins the action, and nothing here ever ends it.
        actionBegin(kActions[code], nullptr);
    } else if (code == 11) {
        if (QZPScreenHandle* screen = runningScreen()) screen->pressHighlightedButton();
    } else if (code >= 12 && code <= 15) {
        // Codes 12 to 15 are passed through as they are to the screen's highlighting.
        if (QZPScreenHandle* screen = runningScreen()) screen->highlightButton(code);
    }
}

// --- on-screen character buttons

namespace {

// Each on-screen control object is its own source.
QZPInputSource control(const CCObject* button) { return QZPInputSource::control(button); }

} // namespace

// Each button holds its action from its press to its release.
void QZPInputController::jumpPressed(CCObject* b) { actionBegin(kCharacterJumpButton, nullptr, control(b)); }
// Two buttons for the same action are separate holders, so the action ends only when both are
// released.
void QZPInputController::jumpReleased(CCObject* b) { actionEnd(kCharacterJumpButton, nullptr, control(b)); }
void QZPInputController::shootPressed(CCObject* b) { actionBegin(kCharacterShootButton, nullptr, control(b)); }
void QZPInputController::shootReleased(CCObject* b) { actionEnd(kCharacterShootButton, nullptr, control(b)); }
void QZPInputController::rotateLeftPressed(CCObject* b) { actionBegin(kCharacterRotateLeftButton, nullptr, control(b)); }
void QZPInputController::rotateLeftReleased(CCObject* b) { actionEnd(kCharacterRotateLeftButton, nullptr, control(b)); }
void QZPInputController::rotateRightPressed(CCObject* b) { actionBegin(kCharacterRotateRightButton, nullptr, control(b)); }
void QZPInputController::rotateRightReleased(CCObject* b) { actionEnd(kCharacterRotateRightButton, nullptr, control(b)); }
void QZPInputController::moveRightPressed(CCObject* b) { actionBegin(kCharacterMoveRightButton, nullptr, control(b)); }
void QZPInputController::moveRightReleased(CCObject* b) { actionEnd(kCharacterMoveRightButton, nullptr, control(b)); }
void QZPInputController::moveLeftPressed(CCObject* b) { actionBegin(kCharacterMoveLeftButton, nullptr, control(b)); }
void QZPInputController::moveLeftReleased(CCObject* b) { actionEnd(kCharacterMoveLeftButton, nullptr, control(b)); }
void QZPInputController::moveUpPressed(CCObject* b) { actionBegin(kCharacterMoveUpButton, nullptr, control(b)); }
void QZPInputController::moveUpReleased(CCObject* b) { actionEnd(kCharacterMoveUpButton, nullptr, control(b)); }
void QZPInputController::moveDownPressed(CCObject* b) { actionBegin(kCharacterMoveDownButton, nullptr, control(b)); }
void QZPInputController::moveDownReleased(CCObject* b) { actionEnd(kCharacterMoveDownButton, nullptr, control(b)); }
void QZPInputController::motorCWPressed(CCObject* b) { actionBegin(kMotorSpinCWButton, nullptr, control(b)); }
void QZPInputController::motorCWReleased(CCObject* b) { actionEnd(kMotorSpinCWButton, nullptr, control(b)); }
void QZPInputController::motorCCWPressed(CCObject* b) { actionBegin(kMotorSpinCCWButton, nullptr, control(b)); }
void QZPInputController::motorCCWReleased(CCObject* b) { actionEnd(kMotorSpinCCWButton, nullptr, control(b)); }
