// The particles object: one system per textured emitter in list order,
// properties from the emitter, emission following visibility, colours
// premultiplied by the opacity factor, one step a frame with and without a
// layer, and live particles that finish once the animation showing the
// effect is hidden or taken off.
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/scene/CCParticleSystemQuad.h"
#include "model/catalogue/QZModelObjectAssetParticles.h"
#include "model/catalogue/QZModelObjectAssetParticlesEmitter.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZModelLoadCursor.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGradient.h"
#include "model/framework/QZPAttributeParticlesEmitters.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeSprite.h"
#include "objects/QZPGameFieldCamera.h"
#include "objects/QZPObjectAssetParticles.h"
#include "tests/objects/characters/PlayFixture.h"
#include "tests/objects/support/CaseName.h"
#include "tests/objects/support/ObjectFixture.h"

#include <cstdio>
#include <functional>
#include <ostream>
#include <vector>

using engine::CCParticleSystemQuad;
using engine::CCPoint;
using engine::RefPtr;

namespace {

// Builds a model through the shared controller by class name and downcasts it; the result is null
// if the name makes no T, so each call here passes T's own class name.
template <class T> T* make(const char* className)
{
    return dynamic_cast<T*>(QZModelController::sharedInstance()->createModel(className));
}

// An effects sprite container whose image is in the texture cache.
QZModel* texturedContainer()
{
    // The sprite must exist before the texture is named, since the cache key below is built from
    // its id.
    auto* container = make<QZModelSpriteContainer>("QZModelSpriteContainer");
    auto* sprite = make<QZModelSprite>("QZModelSprite");
    container->addSprite(sprite);
    container->setUseEffects(true);
    // The reference from new is released at once, leaving the count to the RefPtr and, once added,
    // to the cache.
    RefPtr<engine::CCTexture2D> texture(new engine::CCTexture2D());
    texture->release();
    const uint8_t white[4] = {255, 255, 255, 255};
    // One opaque white pixel is enough to give the emitter a real texture without reading any
    // file.
    texture->initWithStraightRGBA(white, 1, 1);
    char name[64];
    // The key is effects/QZModelSprite_ID followed by the sprite's id, under the data path; 64
    // bytes hold the prefix and any unsigned id.
    std::snprintf(name, sizeof name, "effects/QZModelSprite_ID%u.png", sprite->id());
    engine::CCTextureCache::sharedTextureCache()->addTexture(texture.get(), QZModelLoadCursor::dataPath(name));
    return container;
}

QZModelObjectAssetParticlesEmitter* emitterModel(bool textured)
{
    auto* e = make<QZModelObjectAssetParticlesEmitter>("QZModelObjectAssetParticlesEmitter");
    // Without a texture the emitter still sits in the model, but the particles object makes no
    // system for it, as the first test shows.
    if (textured) e->attributeNamed<QZPAttributeSprite>("Texture")->setContainer(texturedContainer());
    return e;
}

QZModelObjectAssetParticles* particlesModel(const std::vector<QZModelObjectAssetParticlesEmitter*>& emitters)
{
    auto* model = make<QZModelObjectAssetParticles>("QZModelObjectAssetParticles");
    // Emitters are added in the vector's order, which is the order the object's systems take.
    for (auto* e : emitters) model->emittersAttribute()->addEmitter(e);
    return model;
}

class ParticlesTest : public ObjectFixture {
protected:
    void TearDown() override
    {
        // Each test adds textures keyed by fresh sprite ids; clearing the cache keeps them from
        // piling up or reaching the next test.
        engine::CCTextureCache::sharedTextureCache()->removeAllTextures();
        ObjectFixture::TearDown();
    }

    QZModelObjectAssetParticlesEmitter* emitter(bool textured) { return emitterModel(textured); }
    QZModelObjectAssetParticles* particles(const std::vector<QZModelObjectAssetParticlesEmitter*>& emitters)
    {
        return particlesModel(emitters);
    }
};

} // namespace

TEST_F(ParticlesTest, OneSystemPerTexturedEmitterInListOrder)
{
    QZModelObjectAssetParticlesEmitter* a = emitter(true);
    QZModelObjectAssetParticlesEmitter* none = emitter(false);
    QZModelObjectAssetParticlesEmitter* c = emitter(true);
    // From c, none, a the object builds two systems, c's then a's: the untextured emitter is
    // skipped and the rest keep list order.
    RefPtr<QZPObjectAssetParticles> object(QZPObjectAssetParticles::create(particles({c, none, a})));
    ASSERT_EQ(object->emitters().size(), 2u);
    EXPECT_EQ(object->emitters()[0].model, c);
    EXPECT_EQ(object->emitters()[1].model, a);
    // With no layer set, the systems are children of the object itself.
    EXPECT_EQ(object->emitters()[0].system->getParent(), object.get());
    EXPECT_EQ(object->typeFlags(), kObjectTypeEffect);
    EXPECT_TRUE(object->isOnScreen());
}

TEST_F(ParticlesTest, SystemTakesTheEmitterProperties)
{
    QZModelObjectAssetParticlesEmitter* e = emitter(true);
    e->attributeNamed<QZPAttributeFloat>("Total Particles")->setValue(40);
    e->attributeNamed<QZPAttributeFloat>("Emission Rate")->setValue(12);
    e->attributeNamed<QZPAttributeBoolean>("Blend Additive")->setValue(true);
    e->attributeNamed<QZPAttributeFloat>("Speed")->setValue(33);
    e->attributeNamed<QZPAttributeFloat>("Angle")->setValue(45);
    e->attributeNamed<QZPAttributeFloat>("Life")->setValue(2);
    e->attributeNamed<QZPAttributeFloat>("Start Size")->setValue(8);
    e->attributeNamed<QZPAttributeFloat>("End Size")->setValue(2);
    e->attributeNamed<QZPAttributeFloat>("Radial Acceleration")->setValue(-5);
    e->attributeNamed<QZPAttributePoint>("Gravity")->setValue(CCPoint(0, -30));
    e->attributeNamed<QZPAttributeEnum>("Position Type")->setValue("kCCPositionTypeGrouped");
    e->attributeNamed<QZPAttributeGradient>("Color")->setStop(0, QZPColor{1, 0.5f, 0.25f, 1});
    RefPtr<QZPObjectAssetParticles> object(QZPObjectAssetParticles::create(particles({e})));
    ASSERT_EQ(object->emitters().size(), 1u);
    CCParticleSystemQuad* s = object->emitters()[0].system.get();
    // 40 and 12 come straight from the attributes; Total Particles is a float attribute read back
    // as an unsigned count.
    EXPECT_EQ(s->getTotalParticles(), 40u);
    EXPECT_EQ(s->getEmissionRate(), 12.0f);
    EXPECT_TRUE(s->isBlendAdditive());
    EXPECT_EQ(s->getSpeed(), 33.0f);
    // No variation is set here, so the speed, angle and life variations of 20, 10 and 0.25 are the
    // attributes' default variable values.
    EXPECT_EQ(s->getSpeedVar(), 20.0f);
    EXPECT_EQ(s->getAngle(), 45.0f);
    EXPECT_EQ(s->getAngleVar(), 10.0f);
    EXPECT_EQ(s->getLife(), 2.0f);
    EXPECT_EQ(s->getLifeVar(), 0.25f);
    EXPECT_EQ(s->getStartSize(), 8.0f);
    EXPECT_EQ(s->getEndSize(), 2.0f);
    EXPECT_EQ(s->getRadialAccel(), -5.0f);
    EXPECT_EQ(s->getGravity(), CCPoint(0, -30));
    EXPECT_EQ(s->getPositionType(), engine::kCCPositionTypeGrouped);
    // Duration is infinite with no attribute setting it, so the system emits until it is stopped
    // or hidden.
    EXPECT_EQ(s->getDuration(), engine::kCCParticleDurationInfinity);
    EXPECT_EQ(s->getEmitterMode(), engine::kCCParticleModeGravity); // an emitter model has no radius settings
    // The start colour is gradient stop 0 as set: green 0.5 from {1, 0.5, 0.25, 1}.
    EXPECT_EQ(s->getStartColor().g, 0.5f);
    EXPECT_EQ(s->getEndColor().r, 0.0f); // the default end stop is black
}

TEST_F(ParticlesTest, HidingStopsEmissionAndShowingRestoresIt)
{
    QZModelObjectAssetParticlesEmitter* e = emitter(true);
    e->attributeNamed<QZPAttributeFloat>("Emission Rate")->setValue(30);
    RefPtr<QZPObjectAssetParticles> object(QZPObjectAssetParticles::create(particles({e})));
    CCParticleSystemQuad* s = object->emitters()[0].system.get();
    // Hiding zeroes the emission rate rather than removing the system, so particles already out
    // keep their lives.
    object->setVisible(false);
    EXPECT_EQ(s->getEmissionRate(), 0.0f);
    EXPECT_FALSE(object->emitters()[0].system->ownerSteps()); // the walks finish its particles
    // The rate comes back as the emitter's 30 after reading 0, so the object keeps it apart from
    // the system's own rate.
    object->setVisible(true);
    EXPECT_EQ(s->getEmissionRate(), 30.0f);
    // Once visible again, the object steps its systems itself.
    EXPECT_TRUE(object->emitters()[0].system->ownerSteps());
}

TEST_F(ParticlesTest, OpacityFactorPremultipliesEveryColour)
{
    QZModelObjectAssetParticlesEmitter* e = emitter(true);
    e->attributeNamed<QZPAttributeGradient>("Color")->setStop(0, QZPColor{1, 0.5f, 0.2f, 0.8f});
    e->attributeNamed<QZPAttributeGradient>("Color Variation")->setStop(1, QZPColor{0.4f, 0.4f, 0.4f, 0.4f});
    RefPtr<QZPObjectAssetParticles> object(QZPObjectAssetParticles::create(particles({e})));
    // Every channel, alpha included, is multiplied by the factor: stop 0 {1, 0.5, 0.2, 0.8} gives
    // r 0.5, g 0.25, a 0.4, and the variation's 0.4 gives 0.2.
    object->setOpacityFactor(0.5f);
    CCParticleSystemQuad* s = object->emitters()[0].system.get();
    EXPECT_FLOAT_EQ(s->getStartColor().r, 0.5f);
    EXPECT_FLOAT_EQ(s->getStartColor().g, 0.25f);
    EXPECT_FLOAT_EQ(s->getStartColor().a, 0.4f);
    EXPECT_FLOAT_EQ(s->getEndColorVar().b, 0.2f);
    // An end alpha of 0.5 after a factor of 0.5 means the default black end stop has alpha 1.
    EXPECT_FLOAT_EQ(s->getEndColor().a, 0.5f);
    // The factor itself is kept as given, apart from the colours it scaled.
    EXPECT_EQ(object->opacityFactor(), 0.5f);
}

TEST_F(ParticlesTest, StopsAndRestartsItsSystems)
{
    QZModelObjectAssetParticlesEmitter* e = emitter(true);
    e->attributeNamed<QZPAttributeFloat>("Emission Rate")->setValue(100);
    RefPtr<QZPObjectAssetParticles> object(QZPObjectAssetParticles::create(particles({e})));
    CCParticleSystemQuad* s = object->emitters()[0].system.get();
    // Half a second at 100 a second puts particles out, so stopping has something live to act on.
    object->update(0.5f);
    EXPECT_GT(s->getParticleCount(), 0u);
    object->stopEmitters();
    EXPECT_FALSE(s->isActive());
    object->resetEmitters();
    // resetEmitters makes the same system active again, with no new system made.
    EXPECT_TRUE(s->isActive());
}

namespace {

// Where the systems live, and who walks them each frame.
struct StepCase {
    const char* name;
    bool inFieldLayer; // else under the object itself, as inside a menu's animation
};

class ParticlesStepTest : public ParticlesTest, public ::testing::WithParamInterface<StepCase> {};

} // namespace

TEST_P(ParticlesStepTest, SystemsAreSteppedOnceAFrameLikeABareSystem)
{
    // Half a second of a long-lived effect: nothing dies yet, so the count is
    // what was emitted (a doubled step emits twice as many).
    QZModelObjectAssetParticlesEmitter* e = emitter(true);
    e->attributeNamed<QZPAttributeFloat>("Total Particles")->setValue(200);
    e->attributeNamed<QZPAttributeFloat>("Emission Rate")->setValue(60);
    e->attributeNamed<QZPAttributeFloat>("Life")->setValue(5);
    e->attributeNamed<QZPAttributeFloat>("Life")->setVariableValue(0);
    RefPtr<QZPObjectAssetParticles> object(QZPObjectAssetParticles::create(particles({e})));
    // The object is a child of a game field camera node in both cases, but only the first case
    // tells it that node is its layer.
    RefPtr<QZPGameFieldCamera> layer(QZPGameFieldCamera::create());
    layer->addChild(object.get(), 0);
    if (GetParam().inFieldLayer) object->setLayer(layer.get());

    // The bare system is set up like the emitter (200 total, 60 a second, life 5 without
    // variation, gravity mode, infinite duration) as a count to match.
    RefPtr<CCParticleSystemQuad> bare(CCParticleSystemQuad::createWithTotalParticles(200));
    bare->setEmitterMode(engine::kCCParticleModeGravity);
    bare->setDuration(engine::kCCParticleDurationInfinity);
    bare->setEmissionRate(60);
    bare->setLife(5);
    bare->setLifeVar(0);

    constexpr float kFrame = 1.0f / 60;
    // 30 frames of 1/60 make half a second: 60 a second gives about 30 particles, none older than
    // 0.5 of a 5-second life, so the check below asks for more than 25.
    for (int frame = 0; frame < 30; ++frame) {
        if (GetParam().inFieldLayer) {
            // As the game field steps its world node: every child, in order.
            std::vector<RefPtr<engine::CCNode>> walk;
            for (engine::CCObject* child : *layer->getChildren())
                walk.emplace_back(static_cast<engine::CCNode*>(child));
            // In the layer case the systems are themselves children here, stepped by this walk
            // alongside the object.
            for (const RefPtr<engine::CCNode>& child : walk) child->update(kFrame);
        } else {
            object->update(kFrame);
        }
        bare->update(kFrame);
    }
    CCParticleSystemQuad* s = object->emitters()[0].system.get();
    EXPECT_EQ(s->getParent(), GetParam().inFieldLayer ? static_cast<engine::CCNode*>(layer.get()) : object.get());
    ASSERT_GT(bare->getParticleCount(), 25u);
    // The parent check shows which side stepped the system; equal counts show that side stepped it
    // exactly once a frame, in both cases.
    EXPECT_EQ(s->getParticleCount(), bare->getParticleCount());
}

INSTANTIATE_TEST_SUITE_P(Table, ParticlesStepTest,
                         ::testing::Values(StepCase{"InTheFieldLayer", true}, StepCase{"WithoutALayer", false}),
                         CaseName());

TEST_F(ParticlesTest, InTheLayerTheSystemsSitOneBelowAnObjectOfZOrderZero)
{
    QZModelObjectAssetParticlesEmitter* e = emitter(true);
    e->attributeNamed<QZPAttributePoint>("Position")->setValue(CCPoint(10, 0));
    RefPtr<QZPGameFieldCamera> layer(QZPGameFieldCamera::create());
    RefPtr<QZPObjectAssetParticles> object(QZPObjectAssetParticles::create(particles({e})));
    object->setPosition(CCPoint(100, 50));
    layer->addChild(object.get(), 0);
    // Setting the layer after the object is on it moves the system out of the object and into the
    // layer.
    object->setLayer(layer.get());
    CCParticleSystemQuad* s = object->emitters()[0].system.get();
    EXPECT_EQ(s->getParent(), layer.get());
    // After an update the system sits at the object's position plus the emitter's, (100, 50) plus
    // (10, 0), and one below the object's z of 0.
    object->update(0.1f);
    EXPECT_EQ(s->getZOrder(), -1);
    EXPECT_EQ(s->getPosition(), CCPoint(110, 50));
}

namespace {

// The game objects that show an effect in an animation, on a running field
// (the director runs the field's scene): one way each lets the effect go.
class ParticlesLetGoTest : public play_testing::PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        // The layer is entered by hand after the base setup, as the running scene would enter it.
        field->layer()->onEnter();
    }
    void TearDown() override
    {
        // The held animation is let go first, while the field whose layer holds it still exists.
        m_animation.reset();
        engine::CCTextureCache::sharedTextureCache()->removeAllTextures();
        PlayFixture::TearDown();
    }

public:
    // Each game shows the effect and answers it; `letGo` is what hides it or
    // takes it off.
    QZPObjectAssetParticles* hiddenAnimation()
    {
        m_animation.reset(QZPAnimationObject::create(dustAnimation(5), nullptr, false));
        field->layer()->addChild(m_animation.get());
        // Started on the field layer, the animation's dust emits through the field's frames;
        // letting go here only hides it, leaving it on the layer.
        m_animation->start();
        m_letGo = [this] { m_animation->setVisible(false); };
        return effectOf(m_animation.get());
    }
    QZPObjectAssetParticles* animationStoppedAndTakenOff()
    {
        m_animation.reset(QZPAnimationObject::create(dustAnimation(5), nullptr, false));
        field->layer()->addChild(m_animation.get());
        m_animation->start();
        m_letGo = [this] {
            // Stopping and removing with cleanup takes the animation off the field entirely; the
            // test's own RefPtr keeps the particles object alive to be counted.
            m_animation->stop();
            m_animation->removeFromParentAndCleanup(true);
        };
        return effectOf(m_animation.get());
    }
    QZPObjectAssetParticles* collectedPowerup()
    {
        QZModelObjectAssetPowerup* model = powerupModel("kPowerupMagnet", 10, CCPoint(100, 100), false);
        // The powerup's idle animation carries the dust, and the effect counted is that idle
        // animation's first node.
        setAnimation(model->asset(), "Idle Animation", dustAnimation(5));
        setKey(model->asset(), "Animation Behaviour", "kReplaceBehaviour");
        QZPObjectAssetPowerup* powerup = place(model);
        // The character at (100, 300) serves only as the collector passed to beginContact.
        QZPObjectAssetCharacter* collector = place(characterModel(CCPoint(100, 300)));
        // Collected in the walk's next update, as after a contact.
        m_letGo = [powerup, collector] { powerup->beginContact(collector, nullptr, true); };
        return effectOf(powerup->idleAnimation());
    }
    QZPObjectAssetParticles* defeatedUnit()
    {
        QZModelObjectAssetUnit* model = unitModel(CCPoint(100, 100), 30, 30);
        auto* obstacle = dynamic_cast<QZModelAssetObstacle*>(model->asset());
        obstacle->setIdleAnimation(dustAnimation(5));
        // The unit idles in dust; dying, with a defeated animation set, is its way of letting the
        // dust go.
        setAnimation(obstacle, "Defeated Animation", animation(5));
        QZPObjectAssetUnit* unit = place(model);
        m_letGo = [unit] { unit->setState(kObjectStateDying); };
        return effectOf(unit->mainAnimation());
    }
    QZPObjectAssetParticles* jumpingCharacter()
    {
        QZModelObjectAssetCharacter* model = characterModel(CCPoint(100, 100));
        setAnimation(model->asset(), "Default Animation", dustAnimation(5));
        // Jumping is the character's way of letting the default animation's dust go.
        setAnimation(model->asset(), "Jump Animation", animation(5));
        QZPObjectAssetCharacter* character = place(model);
        m_letGo = [character] { character->setState(kObjectStateJumping); };
        return effectOf(character->idleAnimation());
    }

    // Runs what a game method stored; called before any game method, the std::function is empty
    // and throws std::bad_function_call.
    void letGo() { m_letGo(); }

    // The field's walk for that long.
    void walk(float seconds)
    {
        // Seconds are rounded to whole 1/60 frames: 0.5 is 30 frames, 0.25 is 15 and 0.75 is 45.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) frame();
    }

    static unsigned liveParticles(const QZPObjectAssetParticles* effect)
    {
        unsigned count = 0;
        // The sum over every emitter, though each case here has one.
        for (const auto& emitter : effect->emitters()) count += emitter.system->getParticleCount();
        return count;
    }

private:
    // An animation `seconds` long showing dust whose particles live half a
    // second, 40 of them a second.
    static QZModelAnimation* dustAnimation(float seconds)
    {
        // 40 a second living 0.5 s with no variation settles near 20 live particles, so the cap of
        // 100 never limits it.
        QZModelObjectAssetParticlesEmitter* e = emitterModel(true);
        e->attributeNamed<QZPAttributeFloat>("Total Particles")->setValue(100);
        e->attributeNamed<QZPAttributeFloat>("Emission Rate")->setValue(40);
        e->attributeNamed<QZPAttributeFloat>("Life")->setValue(0.5f);
        e->attributeNamed<QZPAttributeFloat>("Life")->setVariableValue(0);
        QZModelAnimation* made = animation(seconds);
        // The particles model is the animation's first child, which effectOf reads back as node 0.
        made->addChild(particlesModel({e}));
        return made;
    }
    static QZPObjectAssetParticles* effectOf(QZPAnimationObject* animation)
    {
        // Null when the game made no animation, or when node 0 is not a particles object; the test
        // asserts against both.
        return animation ? dynamic_cast<QZPObjectAssetParticles*>(animation->nodeAtIndex(0)) : nullptr;
    }

    RefPtr<QZPAnimationObject> m_animation;
    std::function<void()> m_letGo;
};

struct LetGoCase {
    const char* name;
    // A pointer to the fixture method that builds one game and sets its letGo.
    QZPObjectAssetParticles* (ParticlesLetGoTest::*game)();
};
// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const LetGoCase& game, std::ostream* out) { *out << game.name; }

class ParticlesLetGoCases : public ParticlesLetGoTest, public ::testing::WithParamInterface<LetGoCase> {};

} // namespace

TEST_P(ParticlesLetGoCases, TheLiveParticlesFinishAndNoneStayStill)
{
    // The RefPtr keeps the effect alive even where letting go takes its animation off the field
    // and cleans it up.
    const RefPtr<QZPObjectAssetParticles> effect((this->*GetParam().game)());
    ASSERT_NE(effect.get(), nullptr);
    ASSERT_EQ(effect->emitters().size(), 1u);
    walk(0.5f);
    const unsigned shown = liveParticles(effect.get());
    // After half a second about 20 are out: 40 a second for 0.5 s.
    ASSERT_GT(shown, 15u);

    letGo();
    // A quarter of a second on, the younger half still flies: the particles
    // finish at their own pace rather than vanish (or age twice as fast).
    walk(0.25f);
    // At letGo the particles are 0 to 0.5 s old; a quarter second on, those emitted in the last
    // quarter second, about 10, remain.
    EXPECT_GT(liveParticles(effect.get()), 0u);
    EXPECT_LT(liveParticles(effect.get()), shown);
    walk(0.75f);
    // One second after letGo, twice the 0.5 s life, every particle has ended; the message shows
    // the starting count on failure.
    EXPECT_EQ(liveParticles(effect.get()), 0u) << "of " << shown;
}

INSTANTIATE_TEST_SUITE_P(Games, ParticlesLetGoCases,
                         ::testing::Values(LetGoCase{"HiddenAnimation", &ParticlesLetGoTest::hiddenAnimation},
                                           LetGoCase{"AnimationStoppedAndTakenOff",
                                                     &ParticlesLetGoTest::animationStoppedAndTakenOff},
                                           LetGoCase{"CollectedPowerupsIdle", &ParticlesLetGoTest::collectedPowerup},
                                           LetGoCase{"DefeatedUnitsMain", &ParticlesLetGoTest::defeatedUnit},
                                           LetGoCase{"JumpingCharactersIdle", &ParticlesLetGoTest::jumpingCharacter}),
                         CaseName());
