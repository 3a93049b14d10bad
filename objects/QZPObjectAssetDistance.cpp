// Distances of an asset object along the game direction and the idle sound
// that fades with the distance from the screen centre.
#include "engine/platform/CCDirector.h"
#include "model/catalogue/QZModelSound.h"
#include "objects/QZPFieldGeometry.h"
#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"

#include <algorithm>
#include <cmath>

using engine::CCPoint;

namespace {

// Beyond half the window width, the idle sound fades over this many pixels.
constexpr float kSoundFadeMargin = 300.0f;
// Per-component tolerance for deciding that the offset points the same way as the game direction:
// both x and y must lie within 0.05 of the unit vector.
constexpr float kDirectionTolerance = 0.05f;

} // namespace

// Projects position onto the line through centre along the game direction (a segment reaching
// 10000 direction lengths each way) and returns the projection's distance from centre, with a
// minus sign when it lies against the direction. Example: direction (1,0), centre (0,0), position
// (30,40) gives p (30,0) and 30; position (-30,40) gives -30.
float QZPObjectAsset::distanceFrom(const CCPoint& centre, const CCPoint& position) const
{
    const CCPoint d = settings()->gameDirectionVector();
    const CCPoint a = centre - d * 10000.0f;
    const CCPoint b = centre + d * 10000.0f;
    const CCPoint p = closestPointOnLine(a.x, a.y, b.x, b.y, position.x, position.y);
    const CCPoint offset = p - centre;
    const float distance = offset.getLength();
    // A position level with the centre returns here, before the division below.
    if (distance == 0) return 0;
    const CCPoint direction = offset / distance;
    const CCPoint unit = engine::ccpNormalize(d);
    // Since p lies on the line, direction is the unit vector or its opposite; the opposite differs
    // by 2 in a nonzero component and fails the test.
    const bool along = std::fabs(direction.x - unit.x) <= kDirectionTolerance &&
                       std::fabs(direction.y - unit.y) <= kDirectionTolerance;
    return along ? distance : -distance;
}

float QZPObjectAsset::distanceAlongGameDirection() const
{
    QZPInputController* hub = QZPInputController::sharedIfExists();
    // Without an input controller the origin serves as the centre.
    const CCPoint centre = hub ? hub->averagePosition() : CCPoint();
    return distanceFrom(centre, positionInLayer());
}

float QZPObjectAsset::distanceFromScreenCentre() const
{
    if (!layer()) return 0;
    const engine::CCSize win = engine::CCDirector::sharedDirector()->getWinSize();
    // Window centre in layer coordinates. Example: a 1024-wide window and a layer at x -500 give a
    // centre x of 512 + 500 = 1012.
    const CCPoint centre = CCPoint(win.width / 2, win.height / 2) - layer()->getPosition();
    return distanceFrom(centre, getPosition());
}

void QZPObjectAsset::updateIdleSound(float dt)
{
    if (!m_idleSound || !layer()) return;
    // Volume falls linearly from 1 at the centre to 0 at range. Example: a 1024-wide window gives
    // 512 + 300 = 812, so e = 406 gives volume 0.5.
    const float range = engine::CCDirector::sharedDirector()->getWinSize().width / 2 + kSoundFadeMargin;
    const float e = std::fabs(distanceFromScreenCentre());
    float volume = e > range ? 0.0f : 1.0f - e / range;
    QZPInputController* hub = QZPInputController::sharedIfExists();
    if (!hub || !hub->hasLiveCharacter()) {
        // No one left to hear it: fade out over one second.
        const float current = m_idleSoundId != -1 ? m_idleSound->volume(m_idleSoundId) : 0.0f;
        // This replaces the distance-based volume and lowers the current volume by dt per call.
        volume = std::max(0.0f, current - dt);
    }
    // An id of -1 means nothing is playing. Playback starts only in the normal state with an
    // audible volume. Reaching zero stops the effect and forgets its id.
    if (m_idleSoundId == -1) {
        if (volume > 0 && state() == kObjectStateNormal) m_idleSoundId = m_idleSound->playEffect(true);
    } else if (volume == 0) {
        m_idleSound->stop(m_idleSoundId);
        m_idleSoundId = -1;
    }
    if (m_idleSoundId != -1) m_idleSound->setVolume(m_idleSoundId, volume);
}
