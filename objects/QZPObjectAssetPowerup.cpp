// The power-up's construction, states, collection by contact and per-frame
// work (sound fade, reward labels, placement, duration, pending requests).
#include "objects/QZPObjectAssetPowerup.h"

#include "engine/platform/CCDirector.h"
#include "engine/scene/CCLabelBMFont.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelFont.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "model/catalogue/QZModelSound.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPFieldServices.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/physics/QZPPhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

using engine::CCPoint;
using engine::CCRect;
using engine::RefPtr;

namespace {
// Box2D metres per pixel.
constexpr float kMetresPerPixel = 0.05f;
constexpr float kPi = 3.14159265f;

// One rectangle for all power-ups, worked out from the first that asks.
CCRect gSharedRect;

QZModelFont* firstFont()
{
    // The first model of the font class is used for every reward label; if there is none, or it is
    // not a font, no label is made.
    const std::vector<QZModel*> fonts = QZModelController::sharedInstance()->modelsOfClass("QZModelFont");
    return fonts.empty() ? nullptr : dynamic_cast<QZModelFont*>(fonts.front());
}
} // namespace

QZPObjectAsset* QZPObjectAssetPowerup::make(QZModelObjectAsset* model, bool ownsModel)
{
    auto* placed = dynamic_cast<QZModelObjectAssetPowerup*>(model);
    // A model that is not a power-up makes nothing.
    if (!placed) return nullptr;
    auto* powerup = new QZPObjectAssetPowerup(placed, ownsModel);
    powerup->autorelease();
    return powerup;
}

void QZPObjectAssetPowerup::resetSharedRect()
{
    // An empty rectangle makes the next objectRect measure again.
    gSharedRect = CCRect();
}

QZPObjectAssetPowerup::QZPObjectAssetPowerup(QZModelObjectAssetPowerup* model, bool ownsModel)
    : QZPObjectAsset(model, ownsModel), m_powerupModel(model), m_keepModel(model), m_keepAsset(model->asset()),
      m_field(QZPFieldServices::current())
{
    // The field current at construction is kept in m_field; field requests only go there while it
    // is still current.
    setTypeFlags(kObjectTypePowerup);
    setMovesLinearly(true);
    setCollidesWithCharacter(true);

    const float opacity = model->opacityAt(0, 0);
    m_idle.reset(QZPAnimationObject::create(dynamic_cast<QZModelAnimation*>(model->idleAnimation()), this, false));
    if (m_idle) {
        m_idle->setOpacityFactor(opacity);
        addChild(m_idle.get(), model->zDepth());
    }
    auto* start = dynamic_cast<QZModelAnimation*>(model->startAnimation());
    m_start.reset(QZPAnimationObject::create(start, this, false));
    if (m_start) {
        // The start animation is hidden and given a z order; it is not added as a child here.
        m_start->setVisible(false);
        m_start->setZOrder(model->zDepth());
        // Only a start animation that ends gets a finish callback.
        if (!start->isLooped())
            m_start->setFinishCallback(this, callfunc_selector(QZPObjectAssetPowerup::startAnimationDidEnd));
    }
    makeLabel(m_coinLabel, model->rewardCoins(), model->showCoinReward());
    makeLabel(m_pointsLabel, model->rewardPoints(), model->showPointsReward());
    const std::string placement = model->animationPlacement();
    m_characterConstraint = placement == "kPowerupCharacterConstraint";
    m_screenConstraint = placement == "kPowerupScreenConstraint";
    m_effectTime = model->duration();
    const std::string type = model->powerupType();
    // Coin and none types give no effect, so they never displace a running power-up.
    m_hasEffect = type != "kPowerupCoin" && type != "kPowerupNone";
}

QZPObjectAssetPowerup::~QZPObjectAssetPowerup()
{
    // Only on its own field, and only while that field is the current one:
    // a field going away takes its effects with it.
    if (m_effectActive && field()) {
        endKind();
        m_effectActive = false;
    }
    // The start animation goes back from the collector while it is still known.
    if (m_start) m_start->setFinishCallback(nullptr, nullptr);
    takeBackStartAnimation();
    forgetCollector();
    tearDown();
}

QZPFieldServices* QZPObjectAssetPowerup::field() const
{
    QZPFieldServices* current = QZPFieldServices::current();
    // Null once another field is current, so requests meant for the old one are dropped.
    return current && current == m_field ? current : nullptr;
}

std::string QZPObjectAssetPowerup::powerupType() const
{
    return m_powerupModel->powerupType();
}

void QZPObjectAssetPowerup::makeLabel(RewardLabel& label, int amount, bool shown)
{
    // No label for a zero or negative amount or a hidden reward; a made label stays hidden until
    // its run starts.
    if (amount <= 0 || !shown) return;
    QZModelFont* font = firstFont();
    engine::CCLabelBMFont* made = font ? font->createLabel() : nullptr;
    if (!made) return;
    label.label.reset(made);
    made->setVisible(false);
    addChild(made, m_powerupModel->zDepth());
}

// --- body and looks

void QZPObjectAssetPowerup::createBody(QZPPhysicsWorld& world, bool placed)
{
    // Without an idle animation the power-up gets no body and cannot be collected by contact.
    if (!m_idle) return;
    if (b2Body* b = createAssetBody(world, placed, b2_staticBody))
        if (b2Fixture* fixture = b->GetFixtureList()) fixture->SetSensor(true);
}

void QZPObjectAssetPowerup::wakeUp()
{
    if (body()) setAwake(true);
}

bool QZPObjectAssetPowerup::castsShadow() const
{
    // A shadow only while the idle animation is visible, has frames and is still this object's
    // child.
    return m_idle && m_idle->isVisible() && m_idle->frameCount() > 0 && m_idle->getParent() == this;
}

void QZPObjectAssetPowerup::setInteractionEnabled(bool enabled)
{
    // While the effect is active, requests to turn interaction off are ignored.
    if (state() == kObjectStateActive && !enabled) return;
    QZPObjectAsset::setInteractionEnabled(enabled);
}

CCRect QZPObjectAssetPowerup::objectRect() const
{
    // Without an idle animation there is nothing to measure.
    if (!m_idle) return QZPObjectAsset::objectRect();
    // All power-ups share the rectangle worked out for the first to ask: bounding 40 by 30 at
    // scale (-2, 1) gives (-40, -15, 80, 30), and a power-up at (200, 100) then gets (160, 85, 80,
    // 30).
    if (gSharedRect.equals(CCRect())) {
        const engine::CCSize size = m_idle->boundingRect().size;
        const float w = size.width * std::fabs(getScaleX());
        const float h = size.height * std::fabs(getScaleY());
        gSharedRect = CCRect(-w / 2, -h / 2, w, h);
    }
    const CCPoint at = positionInLayer();
    return CCRect(gSharedRect.origin.x + at.x, gSharedRect.origin.y + at.y, gSharedRect.size.width,
                  gSharedRect.size.height);
}

// --- collection

void QZPObjectAssetPowerup::beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener)
{
    (void)contact;
    (void)fromListener;
    // Only a power-up not yet collected and not dying reacts, and only to a living character that
    // is not spawned.
    if (state() == kObjectStateActive || state() == kObjectStateDying || !other) return;
    if (!(other->typeFlags() & kObjectTypeCharacter) || (other->typeFlags() & kObjectTypeSpawned)) return;
    if (other->state() == kObjectStateDying || other->state() == kObjectStateRemoved) return;
    setCollector(other);
    // The state change is left pending rather than made inside the contact.
    setPendingState(kObjectStateActive);
}

void QZPObjectAssetPowerup::setCollector(QZPObjectAsset* collector)
{
    forgetCollector();
    m_collector = collector;
    // The listener clears m_collector when the collector is removed, so followCollector never
    // reaches a removed object.
    collector->addListener(kListenerRemoved, this,
                           [this](engine::CCObject*, QZPObjectAsset*, QZPObjectAsset*) { m_collector = nullptr; });
}

void QZPObjectAssetPowerup::forgetCollector()
{
    if (m_collector) m_collector->removeListener(this);
    m_collector = nullptr;
}

void QZPObjectAssetPowerup::setState(int s)
{
    const int previous = state();
    // Setting the same state again does nothing.
    if (s == previous) return;
    // Holds this object alive while states change, since ending an effect or removing may drop its
    // last reference.
    const RefPtr<QZPObjectAsset> self(this);
    QZPObjectAsset::setState(s);
    if (s == kObjectStateNormal) {
        const CCPoint scale = m_powerupModel->scaleAt(0, 0);
        setScaleX(scale.x);
        setScaleY(scale.y);
    }
    if (s == kObjectStateDying && previous == kObjectStateActive) endEffect();
    if (s == kObjectStateActive) {
        QZPFieldServices* own = field();
        if (m_hasEffect && own) {
            // Another running power-up of the same type on the same field is made to die first and
            // kept alive meanwhile, then this one's effect starts.
            if (QZPObject* running = own->findPowerup(powerupType(), this)) {
                const RefPtr<QZPObject> keep(running);
                running->setState(kObjectStateDying);
            }
        }
        applyEffect();
    }
    if (s == kObjectStateRemoved) {
        // A removal that does not come from dying ends any active effect here; the collector's
        // listener goes in both cases.
        if (previous != kObjectStateDying && m_effectActive) endEffect();
        forgetCollector();
    }
}

// --- per frame

void QZPObjectAssetPowerup::update(float dt)
{
    const RefPtr<QZPObjectAsset> self(this);
    QZPObjectAsset::update(dt);
    fadeStartSound(dt);
    updateLabel(m_coinLabel, dt);
    updateLabel(m_pointsLabel, dt);
    if (m_characterConstraint && state() != kObjectStateNormal && m_collector) followCollector();
    if (m_screenConstraint && state() != kObjectStateNormal) sitAtScreenCentre();
    if (state() == kObjectStateActive) {
        // Counts down from the model's duration: 5 seconds at 0.016 s a frame lasts about 313
        // frames; a duration of zero or less ends on the first active frame.
        if (m_effectTime > 0) m_effectTime -= dt;
        if (m_effectTime <= 0) setState(kObjectStateDying);
    }
    if (m_nextCheckpointPending) {
        // Flags set elsewhere are acted on here, and only on the power-up's own field.
        m_nextCheckpointPending = false;
        if (QZPFieldServices* own = field()) {
            own->activateCheckpoint();
            own->requestRestart();
        }
    }
    if (m_endGamePending) {
        m_endGamePending = false;
        if (QZPFieldServices* own = field()) own->goToEnd();
    }
}

void QZPObjectAssetPowerup::fadeStartSound(float dt)
{
    auto* sound = dynamic_cast<QZModelSound*>(m_powerupModel->startSound());
    if (!sound || m_startSoundId == -1) return;
    QZPInputController* hub = QZPInputController::sharedIfExists();
    // The sound fades only while an input controller exists and has no live character.
    if (!hub || hub->hasLiveCharacter()) return;
    // Volume drops one unit per second: at 0.6 the sound stops after 0.6 seconds.
    const float volume = std::max(0.0f, sound->volume(m_startSoundId) - dt);
    if (volume <= 0) {
        sound->stop(m_startSoundId);
        m_startSoundId = -1;
        return;
    }
    sound->setVolume(m_startSoundId, volume);
}

void QZPObjectAssetPowerup::updateLabel(RewardLabel& label, float dt)
{
    if (!label.running || !label.label) return;
    label.time += dt;
    const float t = label.time;
    // The label drifts right and arcs: at t = 0.5 it is at (30, 50), at t = 1 at (60, -20), fading
    // from 255 to 0 over that second.
    label.label->setPosition(60 * t, 60 * std::sin(kPi * t) - 20 * t);
    label.label->setOpacity(static_cast<unsigned char>(std::clamp((1 - t) * 255, 0.0f, 255.0f)));
    if (t > 1) {
        label.running = false;
        label.label->setVisible(false);
        // A dying power-up is removed once a label finishes its run.
        if (state() == kObjectStateDying) setState(kObjectStateRemoved);
    }
}

void QZPObjectAssetPowerup::followCollector()
{
    QZPObjectAsset* collector = m_collector;
    engine::CCNode* parent = getParent();
    // With no parent, or the layer as parent, the collector's position is used as it is; otherwise
    // it goes through world space into the parent's space.
    const bool inLayer = !parent || parent == layer();
    CCPoint at = collector->getPosition();
    if (!inLayer && collector->getParent()) at = parent->convertToNodeSpace(collector->getParent()->convertToWorldSpace(at));
    setPosition(at);
    if (b2Body* b = body()) {
        const b2Vec2 target(at.x * kMetresPerPixel, at.y * kMetresPerPixel);
        // The body is moved only when the target is valid and there is a physics world.
        if (target.IsValid() && physicsWorld()) physicsWorld()->setTransform(b, target, b->GetAngle());
    }
    float sx = collector->getScaleX();
    float sy = collector->getScaleY();
    // Dividing by the parent's scale keeps the power-up the collector's size on screen: collector
    // 2 under a parent at 0.5 gives 4.
    if (!inLayer && parent->getScaleX() != 0 && parent->getScaleY() != 0) {
        sx /= parent->getScaleX();
        sy /= parent->getScaleY();
    }
    setScaleX(sx);
    setScaleY(sy);
    // Once the collector dies, the start animation is taken back, stopped and taken off its
    // parent.
    if (collector->state() == kObjectStateDying && m_start) {
        takeBackStartAnimation();
        m_start->stop();
        if (m_start->getParent()) m_start->removeFromParentAndCleanup(true);
    }
}

void QZPObjectAssetPowerup::sitAtScreenCentre()
{
    const engine::CCSize win = engine::CCDirector::sharedDirector()->getWinSize();
    const CCPoint layerPosition = layer() ? layer()->getPosition() : CCPoint();
    // Screen centre less the layer's offset: a 960 by 640 window with the layer at (-100, 0) puts
    // the power-up at (580, 320).
    setPosition(CCPoint(win.width / 2, win.height / 2) - layerPosition);
    if (!m_start) return;
    const engine::CCSize size = m_start->boundingRect().size;
    // A start animation without a size keeps the current scale.
    if (size.width == 0 || size.height == 0) return;
    // Fits the start animation to the window: 480 by 400 in 960 by 640 gives min(2, 1.6) = 1.6.
    const float scale = std::min(win.width / size.width, win.height / size.height);
    setScaleX(scale);
    setScaleY(scale);
}
