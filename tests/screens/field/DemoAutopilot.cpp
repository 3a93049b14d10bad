#include "tests/screens/field/DemoAutopilot.h"

#include "objects/QZPObject.h"
#include "objects/QZPObjectAsset.h"
#include "objects/physics/QZPBodyUserData.h"
#include "objects/physics/QZPPhysicsWorld.h"
#include "screens/NodeChildren.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Metres and seconds.
constexpr float kStep = 0.4f;          // a rise the feet take without jumping
constexpr float kStandSlack = 0.25f;   // feet this close to a solid top stand on it
constexpr float kSampleStep = 0.25f;   // spacing of the points looked at for ground
constexpr float kGapLead = 0.06f;      // jump this long before the ground ends
constexpr float kObstacleLead = 0.28f; // jump this long before reaching a hazard or wall
constexpr float kLookTime = 0.6f;      // how far ahead to look, in time at the current speed
constexpr float kMinSpeed = 2.0f;
constexpr float kArcStep = 1.0f / 60; // time step of a predicted jump arc
constexpr float kNever = 1e9f;
constexpr float kMetresPerPixel = 0.05f; // the field's physics scale
constexpr float kFarSight = 60.0f;       // objects without a body are looked at this far ahead
constexpr int kSafetyFrames = 3;      // take off this many frames before the last safe one
constexpr int kStuckFrames = 3;
constexpr int kRewardWaitFrames = 12; // later take-offs compared with one now
constexpr float kLongestFlight = 3.0f;  // a flight not landed by then ends in a gap

} // namespace

struct DemoAutopilot::View {
    float left = 0, bottom = 0, right = 0, top = 0;
    float vx = 0, vy = 0;
    float gravity = 0; // downwards, m/s^2
    bool standing = false;
    std::vector<Box> boxes;
};

DemoAutopilot::DemoAutopilot(Send send, int jumpKey) : m_send(std::move(send)), m_key(jumpKey) {}

void DemoAutopilot::treatAs(Kind kind, Predicate which)
{
    m_rules.emplace_back(kind, std::move(which));
}

DemoAutopilot::Kind DemoAutopilot::kindOf(const QZPObject* object, bool sensor) const
{
    if (!object || object->state() >= kObjectStateDying) return Kind::Ignore;
    for (auto rule = m_rules.rbegin(); rule != m_rules.rend(); ++rule)
        if (rule->second(*object)) return rule->first;
    const int flags = object->typeFlags();
    if (flags & kObjectTypeCharacter) return Kind::Ignore;
    if (flags & kObjectTypePowerup) return Kind::Reward;
    if (const auto* asset = dynamic_cast<const QZPObjectAsset*>(object)) {
        const int destroy = asset->destroyType();
        if (!asset->isSpawner() && (destroy == kDestroyCollision || destroy == kDestroyAllCollision))
            return Kind::Hazard;
        if ((flags & kObjectTypeUnit) && asset->isSolid() && !sensor) return Kind::Solid;
    }
    return Kind::Ignore;
}

DemoAutopilot::View DemoAutopilot::look(const QZPObject& character) const
{
    View view;
    const b2Body* own = character.body();
    const float inf = std::numeric_limits<float>::max();
    view.left = view.bottom = inf;
    view.right = view.top = -inf;
    for (const b2Fixture* f = own->GetFixtureList(); f; f = f->GetNext())
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, own->GetTransform(), child);
            view.left = std::min(view.left, box.lowerBound.x);
            view.bottom = std::min(view.bottom, box.lowerBound.y);
            view.right = std::max(view.right, box.upperBound.x);
            view.top = std::max(view.top, box.upperBound.y);
        }
    view.vx = own->GetLinearVelocity().x;
    view.vy = own->GetLinearVelocity().y;

    const b2World& world = character.physicsWorld()->world();
    view.gravity = -world.GetGravity().y * own->GetGravityScale();
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (body == own) continue;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            const QZPObject* object = QZPBodyUserData::objectOf(f);
            if (!object) object = QZPBodyUserData::objectOf(body);
            const Kind kind = kindOf(object, f->IsSensor());
            if (kind == Kind::Ignore) continue;
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, body->GetTransform(), child);
                view.boxes.push_back({box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y,
                                      body->GetLinearVelocity().x, kind});
            }
        }
    }
    // Objects ahead without a body yet (bodies wake by distance) by their
    // rectangles, so goals and hazards are seen as soon as they are placed.
    if (const engine::CCNode* layer = character.getParent())
        for (engine::CCNode* node : NodeChildren::list(layer)) {
            const auto* object = dynamic_cast<const QZPObject*>(node);
            if (!object || object == &character || (object->body() && object->body()->IsEnabled())) continue;
            const Kind kind = kindOf(object, false);
            const engine::CCRect r = object->objectRect();
            if (kind == Kind::Ignore || r.size.width <= 0 || r.origin.x * kMetresPerPixel > view.right + kFarSight)
                continue;
            view.boxes.push_back({r.getMinX() * kMetresPerPixel, r.getMinY() * kMetresPerPixel,
                                  r.getMaxX() * kMetresPerPixel, r.getMaxY() * kMetresPerPixel, 0, kind});
        }
    view.standing = std::abs(view.vy) < 1.0f &&
                    std::any_of(view.boxes.begin(), view.boxes.end(), [&](const Box& b) {
                        return b.kind == Kind::Solid && b.left < view.right && b.right > view.left &&
                               std::abs(b.top - view.bottom) < kStandSlack;
                    });
    return view;
}

bool DemoAutopilot::wantsJump(const View& v) const
{
    const float speed = std::max(v.vx, kMinSpeed);
    const float reach = v.right + speed * kLookTime;

    // Time until running on meets a box ahead at the height of the body.
    auto contactWith = [&](const Box& b) {
        if (b.right < v.left || b.left > reach) return kNever;
        if (b.bottom > v.top || b.top < v.bottom + (b.kind == Kind::Solid ? kStep : -kStep)) return kNever;
        return std::max(b.left - v.right, 0.0f) / std::max(speed - b.vx, kMinSpeed);
    };

    if (!v.standing) {
        // Falling: once more when the fall ends in a gap or on a hazard, and a
        // jump now would land well (else wait, it may later; when falling fast
        // there is no later).
        if (m_givingUp || v.vy >= 0 || v.gravity <= 0) return false;
        if (flight(v, 0, v.vy, 0).safe) return false;
        return m_jumpSpeed <= 0 || -v.vy > m_jumpSpeed || flight(v, 0, m_jumpSpeed, m_boostTime).safe;
    }
    for (const Box& b : v.boxes)
        if (b.kind == Kind::Avoid && contactWith(b) <= kObstacleLead) return true;
    if (m_givingUp) return false;
    // Held in place though running: caught on something unseen (a seam
    // between two ground tiles).
    if (m_stuckFrames >= kStuckFrames) return true;

    // Running into a hazard, a wall or the end of the ground.
    float contact = kNever;
    float lead = kObstacleLead;
    for (const Box& b : v.boxes)
        if (b.kind == Kind::Hazard || b.kind == Kind::Solid) contact = std::min(contact, contactWith(b));
    for (float x = v.right; x <= reach; x += kSampleStep)
        if (!groundAt(v, x)) {
            if ((x - v.right) / speed < contact) {
                contact = (x - v.right) / speed;
                lead = kGapLead + kSampleStep / speed;
            }
            break;
        }
    const bool planned = m_jumpSpeed > 0 && v.gravity > 0;
    // Nothing in the way and no jump seen yet: a hop to learn it.
    if (!planned && contact >= kNever && m_presses == 0) return true;
    if (contact < kNever) {
        if (!planned) return contact <= lead;
        // Take off at the last safe moment, a few frames early; with no safe
        // moment left, at the lead, counting on the jump in the air.
        const Arc now = flight(v, 0, m_jumpSpeed, m_boostTime);
        if (now.safe) {
            // The earliest safe take-off leaves the most ground before a goal.
            for (const Box& b : v.boxes)
                if (b.kind == Kind::Goal && b.left > v.right) return true;
            const float later = kSafetyFrames / 60.0f;
            return later >= contact || !flight(v, later, m_jumpSpeed, m_boostTime).safe;
        }
        for (float wait = 1 / 60.0f; wait < contact; wait += 1 / 60.0f)
            if (flight(v, wait, m_jumpSpeed, m_boostTime).safe) return false;
        return contact <= lead;
    }

    // Rewards: jump when a flight now takes more than running on and more
    // than one a little later.
    if (!planned) return false;
    const Arc now = flight(v, 0, m_jumpSpeed, m_boostTime);
    if (!now.safe || now.rewards == 0 || now.skipsGoal) return false;
    for (const Box& b : v.boxes)
        if (b.kind == Kind::Goal && b.left > v.right) return false;
    const float runReach = v.right + speed * (m_boostTime + 2 * m_jumpSpeed / v.gravity);
    const int onTheWay = static_cast<int>(std::count_if(v.boxes.begin(), v.boxes.end(), [&](const Box& b) {
        return b.kind == Kind::Reward && b.right > v.left && b.left < runReach && b.bottom < v.top && b.top > v.bottom;
    }));
    if (now.rewards <= onTheWay) return false;
    for (int wait = 1; wait <= kRewardWaitFrames; ++wait) {
        const Arc later = flight(v, wait / 60.0f, m_jumpSpeed, m_boostTime);
        if (later.safe && later.rewards > now.rewards) return false;
    }
    return true;
}
// Ground under a point: a solid top at or below the feet (plus a step).
bool DemoAutopilot::groundAt(const View& v, float x) const
{
    return std::any_of(v.boxes.begin(), v.boxes.end(), [&](const Box& b) {
        return b.kind == Kind::Solid && b.left <= x && x <= b.right && b.top <= v.bottom + kStep;
    });
}

DemoAutopilot::Arc DemoAutopilot::flight(const View& v, float delay, float upSpeed, float boostTime) const
{
    Arc arc;
    const float speed = std::max(v.vx, kMinSpeed);
    const float height = v.top - v.bottom;
    // Runs on along the ground until the take-off.
    const float start = speed * delay;
    for (float x = v.right; delay > 0 && x <= v.right + start; x += kSampleStep)
        if (!groundAt(v, x)) return arc;
    std::vector<bool> taken(v.boxes.size(), false);
    float before = v.bottom;
    float vy = upSpeed;
    for (float t = kArcStep; t <= kLongestFlight; t += kArcStep) {
        const float dx = start + speed * t;
        // The jump key holds the take-off speed for the boost time, then the
        // body flies free; the camera holds it under the ceiling.
        if (t > boostTime) vy -= v.gravity * kArcStep;
        const float feet = std::min(before + vy * kArcStep, m_ceiling - height);
        const bool falling = vy < 0;
        for (size_t i = 0; i < v.boxes.size(); ++i) {
            const Box& b = v.boxes[i];
            const float shift = b.vx * (delay + t);
            if (b.left + shift > v.right + dx || b.right + shift < v.left + dx) continue;
            if (b.kind == Kind::Solid) {
                // Landing: the feet cross the top while falling.
                if (falling && b.top <= before + kStandSlack && b.top >= feet) {
                    // Too close before a hazard there is no time for the next jump.
                    const float front = v.right + dx;
                    arc.safe = std::none_of(v.boxes.begin(), v.boxes.end(), [&](const Box& h) {
                        return h.kind == Kind::Hazard && h.right > front - kStandSlack &&
                               h.left < front + speed * kObstacleLead * 1.5f && h.top > b.top &&
                               h.bottom < b.top + height;
                    });
                    arc.rewards = static_cast<int>(std::count(taken.begin(), taken.end(), true));
                    arc.landing = front;
                    for (size_t g = 0; g < v.boxes.size(); ++g)
                        if (v.boxes[g].kind == Kind::Goal && !taken[g] && v.boxes[g].right > v.right &&
                            v.boxes[g].left < front)
                            arc.skipsGoal = true;
                    return arc;
                }
                continue;
            }
            if (b.bottom > feet + height || b.top < feet) continue;
            if (b.kind == Kind::Hazard) return arc;
            if (b.kind == Kind::Reward || b.kind == Kind::Goal) taken[i] = true;
        }
        before = feet;
    }
    return arc; // still falling: a gap
}

// The take-off speed is the highest upward speed just after the press; the
// boost lasts while the body keeps it.
void DemoAutopilot::learn(const View& v)
{
    if (m_sinceTakeOff < 0) return;
    ++m_sinceTakeOff;
    if (m_sinceTakeOff <= 3 && v.vy > m_jumpSpeed) m_jumpSpeed = v.vy;
    if (m_jumpSpeed > 0 && v.vy >= m_jumpSpeed - 0.5f) {
        m_boostTime = std::max(m_boostTime, (m_sinceTakeOff - 1) / 60.0f);
    } else if (m_sinceTakeOff > 3) {
        m_sinceTakeOff = -1;
    }
}

// Rising without moving up: the camera's ceiling. Running without moving
// forward: stuck.
void DemoAutopilot::learnFromMotion(const View& v)
{
    m_stuckFrames = v.standing && v.vx > kMinSpeed && std::abs(v.left - m_lastLeft) < 0.005f ? m_stuckFrames + 1 : 0;
    m_lastLeft = v.left;
    if (v.vy > 1 && m_lastTop >= 0 && v.top - m_lastTop < 0.01f) m_ceiling = std::min(m_ceiling, v.top);
    m_lastTop = v.top;
}

void DemoAutopilot::update(const QZPObject* character)
{
    const bool seeing = character && character->body() && character->physicsWorld();
    if (m_down) {
        if (seeing) {
            const View v = look(*character);
            learn(v);
            learnFromMotion(v);
        }
        if (++m_heldFrames >= kHoldFrames || !seeing) release();
        return;
    }
    if (!seeing) return;
    const View v = look(*character);
    learnFromMotion(v);
    if (wantsJump(v)) {
        if (v.standing) m_sinceTakeOff = 0;
        press();
    }
}

void DemoAutopilot::press()
{
    m_send(m_key, true);
    m_down = true;
    m_heldFrames = 0;
    ++m_presses;
}

void DemoAutopilot::release()
{
    m_send(m_key, false);
    m_down = false;
}
