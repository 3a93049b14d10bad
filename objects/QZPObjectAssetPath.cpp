/*
 * Catches objects that come near the path's position and steers their bodies through the path's
 * points, one point at a time. Each update catches any fitting child of the layer within the
 * search radius and then runs advance, which blends every carried body's velocity toward its
 * current target. On arrival a carried object moves to the next or previous point. At the end of
 * the points the play mode sends it back to the start, turns it round or lets it go. A carried
 * object has its gravity turned off and its type marked while it is carried. letGo restores both,
 * and a removal listener drops the entry of an object that is removed.
 */
#include "objects/QZPObjectAssetPath.h"

#include "model/catalogue/QZModelObjectAssetPath.h"
#include "model/framework/QZModel.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <cmath>
#include <cstdlib>

using engine::CCPoint;
using engine::CCRect;

namespace {

// Box2D positions are these pixels times 0.05: a path at x = 400 puts a looped body at 20 metres.
constexpr float kMetresPerPixel = 0.05f;
// Pixels from the target within which an object counts as having reached it.
constexpr float kArrivalDistance = 20.0f;
// Lengths below this are not normalised, so a body sitting on its target is not divided by zero.
constexpr float kEpsilon = 1.1920929e-7f;

int playModeOf(const std::string& key)
{
    // Any other key gives a single run.
    if (key == "kPlayModeLoop") return QZPObjectAssetPath::kPlayLoop;
    if (key == "kPlayModePingPong") return QZPObjectAssetPath::kPlayPingPong;
    return QZPObjectAssetPath::kPlaySingle;
}

int affectedOf(const std::string& key)
{
    // Any other key affects every kind of object.
    if (key == "kCharacter") return QZPObjectAssetPath::kAffectCharacters;
    if (key == "kAssets") return QZPObjectAssetPath::kAffectUnits;
    return QZPObjectAssetPath::kAffectAll;
}

CCRect united(const CCRect& a, const CCRect& b)
{
    const float minX = std::min(a.origin.x, b.origin.x);
    const float minY = std::min(a.origin.y, b.origin.y);
    const float maxX = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const float maxY = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    // The smallest rectangle holding both: (0,0,10,10) and (20,5,10,10) give (0,0,30,15).
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

QZPObjectAssetPath* QZPObjectAssetPath::create(QZModelObjectAsset* model, bool ownsModel)
{
    auto* path = dynamic_cast<QZModelObjectAssetPath*>(model);
    // A model that is not a path makes no object.
    if (!path) return nullptr;
    auto* object = new QZPObjectAssetPath(path, ownsModel);
    object->autorelease();
    return object;
}

QZPObjectAssetPath::QZPObjectAssetPath(QZModelObjectAssetPath* model, bool ownsModel)
    : QZPObjectAsset(model, ownsModel), m_pathModel(model)
{
    setTypeFlags(kObjectTypeTrigger);
    m_playMode = playModeOf(model->playMode());
    m_affected = affectedOf(model->affectedAsset());
    // A negative number turns the asset id check off.
    m_assetFilter = std::atoi(model->asset().c_str());
}

QZPObjectAssetPath::~QZPObjectAssetPath()
{
    // Carried objects may outlive the path: they must not call back into it.
    releaseAll();
    tearDown();
}

void QZPObjectAssetPath::createBody(QZPPhysicsWorld& /*world*/, bool /*placed*/) {}

CCPoint QZPObjectAssetPath::pointAt(int index) const
{
    const std::vector<CCPoint>& points = m_pathModel->points();
    // Outside the list the target is the path's position, which is where a new carrier starts and
    // where a backward run ends.
    if (index < 0 || static_cast<size_t>(index) >= points.size()) return getPosition();
    return points[static_cast<size_t>(index)] + getPosition();
}

void QZPObjectAssetPath::update(float /*dt*/)
{
    // Without a layer there is nothing to catch and nothing is carried along.
    if (!layer()) return;
    catchObjects(layer()->getChildren());
    advance();
}

bool QZPObjectAssetPath::accepts(QZPObjectAsset* object) const
{
    // Only the character or unit setting narrows by type; with every kind, only the last two
    // checks apply.
    if (m_affected == kAffectCharacters && !(object->typeFlags() & kObjectTypeCharacter)) return false;
    if (m_affected == kAffectUnits) {
        if (!(object->typeFlags() & kObjectTypeUnit)) return false;
        if (m_assetFilter >= 0) {
            QZModelObjectAsset* placed = object->assetModel();
            QZModel* asset = placed ? placed->asset() : nullptr;
            // With the filter on, a unit passes only when the asset of its placed model has that
            // id.
            if (!asset || asset->id() != static_cast<unsigned int>(m_assetFilter)) return false;
        }
    }
    if (object == this) return false;
    return object->state() != kObjectStateDying && object->state() != kObjectStateRemoved;
}

void QZPObjectAssetPath::catchObjects(engine::CCArray* children)
{
    if (!children) return;
    const float radius = m_pathModel->searchRadius();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* object = dynamic_cast<QZPObjectAsset*>(children->objectAtIndex(i));
        if (!object || !accepts(object)) continue;
        // Distance is between positions, so a fitting object within the search radius is handed to
        // attach on every frame it is in range.
        if (getPosition().getDistance(object->getPosition()) <= radius) attach(object);
    }
}

void QZPObjectAssetPath::attach(QZPObjectAsset* object)
{
    // Objects already on a path, this one or another, and objects without a body are left alone.
    if (!object || (object->typeFlags() & kObjectTypeOnPath) || !object->body()) return;
    Carried entry;
    entry.object = object;
    entry.target = getPosition();
    // Gravity scale is saved and zeroed, so only the path moves the body until letGo gives the
    // scale back.
    entry.gravityScale = object->body()->GetGravityScale();
    object->body()->SetGravityScale(0);
    // The callback is a plain function, so this path arrives as the listener target and is cast
    // back.
    object->addListener(kListenerRemoved, this, [](engine::CCObject* target, QZPObjectAsset* self, QZPObjectAsset*) {
        static_cast<QZPObjectAssetPath*>(target)->onCarriedRemoved(self);
    });
    object->setTypeFlags(object->typeFlags() | kObjectTypeOnPath);
    object->setInteractionEnabled(false);
    m_carried.push_back(entry);
}

void QZPObjectAssetPath::advance()
{
    const float attraction = m_pathModel->attractionForce() / 100.0f;
    const float speed = m_pathModel->speed();
    const float radius = m_pathModel->searchRadius();
    const bool faces = m_pathModel->imageDirection();
    const bool flips = m_pathModel->imageTransition() == "kFlip";
    const int pointCount = static_cast<int>(m_pathModel->points().size());

    std::vector<QZPObjectAsset*> releases;
    for (Carried& entry : m_carried) {
        QZPObjectAsset* object = entry.object;
        b2Body* body = object->body();
        if (object->state() == kObjectStateDying || !body) continue;

        const b2Vec2 v = body->GetLinearVelocity();
        CCPoint d = entry.target - object->getPosition();
        const float length = d.getLength();
        if (length >= kEpsilon) d = d * (1.0f / length);
        const CCPoint pull = d * (speed * attraction);
        // Velocity blends toward the target: attraction 50 (0.5) and speed 200, v = (100, 0),
        // target straight up, give (50, 100).
        body->SetLinearVelocity(b2Vec2(v.x * (1 - attraction) + pull.x, v.y * (1 - attraction) + pull.y));

        if (faces) {
            const float angle = body->GetAngle();
            CCPoint facing(std::cos(angle), std::sin(angle));
            if (entry.direction < 0 && flips) facing = facing * -1.0f;
            // Signed angle from the facing to the pull, in -pi..pi; the angular velocity is ten
            // times it, so the body turns faster the more it is off.
            const float turn = std::atan2(facing.x * pull.y - facing.y * pull.x, facing.x * pull.x + facing.y * pull.y);
            body->SetAngularVelocity(10.0f * turn);
        }

        const float dist = entry.target.getDistance(object->getPosition());
        // Only until the first arrival, an object farther than 1.1 search radii from its target is
        // let go after this pass.
        if (m_catching && dist > 1.1f * radius) releases.push_back(object);
        if (dist >= kArrivalDistance) continue;
        m_catching = false;
        // With three points, a forward carrier aims at the position, then points 0, 1 and 2; it
        // arrives at point 2 with index 3, which is the end. A backward carrier ends after the
        // position, at index -1.
        const bool atEnd = (entry.direction > 0 && entry.index >= 1 && entry.index >= pointCount) ||
                           (entry.direction < 0 && entry.index < 0);
        if (!atEnd) {
            if (entry.direction > 0) {
                entry.target = pointAt(entry.index);
                ++entry.index;
            } else {
                --entry.index;
                entry.target = pointAt(entry.index);
            }
            continue;
        }
        if (m_playMode == kPlayLoop) {
            entry.index = 0;
            entry.target = pointAt(0);
            // A loop puts the body straight back at the path's position and aims again at point 0.
            body->SetTransform(b2Vec2(getPositionX() * kMetresPerPixel, getPositionY() * kMetresPerPixel), body->GetAngle());
        } else if (m_playMode == kPlayPingPong) {
            entry.direction = -entry.direction;
            // Turning round flips the picture when the path both faces and flips.
            if (faces && flips) object->setScaleX(-object->getScaleX());
        } else {
            if (!m_pathModel->keepVelocity()) body->SetLinearVelocity(b2Vec2(0, 0));
            releases.push_back(object);
        }
    }
    // Releases wait until the loop is done because release erases from m_carried while it is being
    // walked.
    for (QZPObjectAsset* object : releases) release(object);
}

void QZPObjectAssetPath::letGo(const Carried& entry)
{
    QZPObjectAsset* object = entry.object;
    object->setTypeFlags(object->typeFlags() & ~kObjectTypeOnPath);
    object->setInteractionEnabled(true);
    if (object->body()) object->body()->SetGravityScale(entry.gravityScale);
    object->removeListener(this);
}

void QZPObjectAssetPath::release(QZPObjectAsset* object)
{
    auto it = std::find_if(m_carried.begin(), m_carried.end(), [object](const Carried& c) { return c.object == object; });
    if (it == m_carried.end()) return;
    // Copied before erase, since erase invalidates the iterator and letGo needs the entry.
    const Carried entry = *it;
    m_carried.erase(it);
    letGo(entry);
}

void QZPObjectAssetPath::onCarriedRemoved(QZPObjectAsset* object)
{
    // The object is going away, so its entry is dropped without giving back its gravity or flags.
    m_carried.erase(std::remove_if(m_carried.begin(), m_carried.end(), [object](const Carried& c) { return c.object == object; }),
                    m_carried.end());
}

void QZPObjectAssetPath::releaseAll()
{
    std::vector<Carried> carried;
    // The list is swapped out first, so nothing reached from letGo can change the vector being
    // walked.
    carried.swap(m_carried);
    for (const Carried& entry : carried) letGo(entry);
}

void QZPObjectAssetPath::cleanup()
{
    releaseAll();
    // Objects are let go before the base cleanup runs.
    QZPObjectAsset::cleanup();
}

void QZPObjectAssetPath::setState(int state)
{
    QZPObjectAsset::setState(state);
    // A dying path lets go of everything once the base state is set.
    if (state == kObjectStateDying) releaseAll();
}

CCRect QZPObjectAssetPath::objectRect() const
{
    const CCPoint position = getPosition();
    // A 40 by 40 box round the position grows by a 10 by 10 box per point: position (100, 100) and
    // point (50, 0) give (80, 80, 85, 40).
    CCRect rect(position.x - 20, position.y - 20, 40, 40);
    for (const CCPoint& point : m_pathModel->points()) {
        rect = united(rect, CCRect(point.x + position.x + 5, point.y + position.y + 5, 10, 10));
    }
    return rect;
}
