#pragma once
// A deterministic player for the demo's play-through test: once a frame it
// looks at the live field's Box2D world around the character and decides
// whether the jump key goes down or up, so the test keeps playing while the
// level, its sections or the random numbers change.
//
// Everything is measured in metres on the bodies' fixtures, and on the
// rectangles of objects whose bodies have not woken yet. Each fixture's
// object is sorted into a kind: `Hazard` (kills on contact: a unit that
// destroys on collision, an enemy, a cannon ball), `Solid` (a unit's fixture
// that is not a sensor: ground, ledges, crates, planks), `Reward` (power-ups:
// coins, magnets, stars, flags), `Goal` (a reward that must not be jumped
// over, e.g. a flag the test needs taken), `Avoid` (harmless, but to be
// jumped over, e.g. a flag the test must not take yet) or `Ignore`
// (decorations, the character, bodies without an object). Only rules give
// `Goal` and `Avoid`.
// Looking ahead of the character's front, over a distance that grows with
// its speed, it jumps when on the ground and
//   - the ground ends: some point ahead has no solid top at or below the feet
//     (a drop onto lower ground is not a gap), jumping at the edge;
//   - a hazard closes in at the height of the body (its own speed counts);
//   - a wall stands ahead: a solid rising above the feet by more than a step;
//   - an `Avoid` object is ahead;
//   - it stands still though running (caught on a seam between tiles);
//   - a jump now would pass through more rewards than one a few frames later
//     (and lands on ground, away from hazards, not beyond a goal).
// Arcs are predicted from the world's gravity, the take-off speed and boost
// seen on the first jump (a hop on open ground when nothing called for one
// earlier) and the ceiling the camera holds the body under, learnt the first
// time the body rises without moving. With a goal ahead it takes off at the
// earliest safe moment and takes no reward jumps.
// In the air it jumps once more while falling with nothing solid under it or
// with a hazard under it. A press holds the key for the full jump.
// When giving up it jumps only over `Avoid` objects, so the character runs
// into the next gap, hazard or wall: a deliberate death.
//
// Extending: `treatAs(kind, predicate)` sorts more objects (later rules win
// over earlier ones and over the built-in sorting), e.g. a new killing kind
// as `Hazard` or a teleport the runner should take as `Ignore`.

#include <functional>
#include <vector>

class QZPObject;

class DemoAutopilot {
public:
    enum class Kind { Ignore, Solid, Hazard, Reward, Goal, Avoid };
    using Predicate = std::function<bool(const QZPObject&)>;
    using Send = std::function<void(int key, bool down)>;

    static constexpr int kSpace = 32;
    // Frames the key stays down for the full jump.
    static constexpr int kHoldFrames = 14;

    explicit DemoAutopilot(Send send, int jumpKey = kSpace);

    void treatAs(Kind kind, Predicate which);
    void setGivingUp(bool givingUp) { m_givingUp = givingUp; }
    bool isGivingUp() const { return m_givingUp; }

    // One look and decision; call once a frame. A null character (dead,
    // between lives, no field) lets the key go.
    void update(const QZPObject* character);
    int presses() const { return m_presses; }

    // The kind of an object (seen through a fixture, maybe a sensor) by the
    // rules, then the built-in sorting.
    Kind kindOf(const QZPObject* object, bool sensor) const;

private:
    struct Box {
        float left, bottom, right, top;
        float vx;
        Kind kind;
    };
    struct View;

    View look(const QZPObject& character) const;
    bool wantsJump(const View& view) const;
    // A flight starting `delay` seconds from now (running on until then) at
    // `upSpeed`, kept for `boostTime`: whether it lands on a solid top without touching a hazard,
    // and how many rewards it passes through.
    struct Arc {
        bool safe = false;
        int rewards = 0;
        float landing = 0;      // the front's x on landing
        bool skipsGoal = false; // flies over a goal without touching it
    };
    Arc flight(const View& view, float delay, float upSpeed, float boostTime) const;
    bool groundAt(const View& view, float x) const;
    void learn(const View& view);
    void learnFromMotion(const View& view);
    void press();
    void release();

    Send m_send;
    int m_key;
    std::vector<std::pair<Kind, Predicate>> m_rules;
    bool m_givingUp = false;
    bool m_down = false;
    int m_heldFrames = 0;
    int m_presses = 0;
    float m_jumpSpeed = 0;   // take-off speed seen, m/s; 0 until the first jump
    float m_boostTime = 0;   // how long the take-off speed lasts, s
    int m_sinceTakeOff = -1; // frames since a press from the ground; -1 none
    float m_ceiling = 1e9f;  // highest body top seen held down while rising, m
    float m_lastTop = -1;
    float m_lastLeft = 0;
    int m_stuckFrames = 0;   // frames standing, running, yet not moving
};
