/*
 * Tests how CCLayer connects to input. A layer fills the window and is placed by its corner. Its
 * touch, keypad and accelerometer switches take effect only while it runs in a scene: it registers
 * on entering and unregisters on leaving. ProbeLayer counts each kind of callback. The fixture's
 * enter runs a node in a new scene for one frame, and tap begins one touch at view point (5, 5)
 * through the director's dispatcher.
 */
#include "InputTestSupport.h"

#include "engine/input/CCAccelerometer.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/scene/CCLayer.h"
#include "engine/scene/CCScene.h"

using namespace engine;
using input_test::InputTest;

namespace {

class ProbeLayer : public CCLayer {
public:
    // Follows the engine's create pattern of init, then autorelease, so the caller holds no
    // reference of its own.
    static ProbeLayer* create()
    {
        auto* layer = new ProbeLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        ++began;
        // Claims every one-by-one touch.
        return true;
    }
    void ccTouchesBegan(CCSet*, CCEvent*) override { ++setsBegan; }
    void keyBackClicked() override { ++backs; }
    void didAccelerate(CCAcceleration*) override { ++tilts; }
    int began = 0;
    int setsBegan = 0;
    int backs = 0;
    int tilts = 0;
};

class LayerInputTest : public InputTest {
protected:
    void SetUp() override
    {
        // One touch object serves every tap; releasing the creation reference leaves the RefPtr as
        // owner.
        m_touch.reset(new CCTouch());
        m_touch->release();
    }
    void enter(CCNode* node)
    {
        CCScene* scene = CCScene::create();
        scene->addChild(node);
        CCDirector::sharedDirector()->runWithScene(scene);
        // One frame after runWithScene is enough for the scene to be entered, as the check below
        // requires.
        CCDirector::sharedDirector()->mainLoop(1.0f / 60);
        // An ASSERT inside a helper ends only the helper, not the test that called it.
        ASSERT_TRUE(node->isRunning());
    }
    void tap()
    {
        CCDirector::sharedDirector()->getTouchDispatcher()->touchesBegan(touchAt(m_touch.get(), 0, 5, 5).get(), nullptr);
    }
    RefPtr<CCTouch> m_touch;
};

} // namespace

TEST_F(LayerInputTest, FillsTheWindowAndItsPositionIgnoresTheAnchor)
{
    CCLayer* layer = CCLayer::create();
    EXPECT_EQ(CCDirector::sharedDirector()->getWinSize().width, layer->getContentSize().width);
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    layer->setPosition(10, 20);
    // With the anchor ignored, the layer's local origin maps onto its position itself.
    EXPECT_EQ(CCPoint(10, 20), layer->convertToWorldSpace(CCPoint(0, 0)));
}

TEST_F(LayerInputTest, TouchesReachARunningLayerOnlyWhileEnabled)
{
    ProbeLayer* layer = ProbeLayer::create();
    layer->setTouchEnabled(true); // not running yet: registers on enter
    tap();
    EXPECT_EQ(0, layer->setsBegan);
    enter(layer);
    tap();
    EXPECT_EQ(1, layer->setsBegan); // all at once: a standard delegate
    layer->setTouchEnabled(false);
    tap();
    // Disabling a running layer unregisters it at once.
    EXPECT_EQ(1, layer->setsBegan);
}

TEST_F(LayerInputTest, OneByOneModeRegistersATargetedDelegateOfItsPriority)
{
    ProbeLayer* layer = ProbeLayer::create();
    layer->setTouchMode(kCCTouchesOneByOne);
    // In one-by-one mode the single-touch callback is counted, not the set callback.
    layer->setTouchPriority(-5);
    layer->setTouchEnabled(true);
    enter(layer);
    tap();
    EXPECT_EQ(1, layer->began);
    EXPECT_EQ(0, layer->setsBegan);
}

TEST_F(LayerInputTest, OnExitRemovesEveryRegistration)
{
    ProbeLayer* layer = ProbeLayer::create();
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    layer->setAccelerometerEnabled(true);
    enter(layer);
    CCDirector* director = CCDirector::sharedDirector();
    director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
    director->getAccelerometer()->update(0.1, 0.2, -1, 0);
    tap();
    EXPECT_EQ(1, layer->setsBegan);
    EXPECT_EQ(1, layer->backs);
    EXPECT_EQ(1, layer->tilts);

    // Holds the layer so it stays alive after leaving its parent, while the checks below read its
    // counters.
    RefPtr<ProbeLayer> keep(layer);
    layer->removeFromParent();
    EXPECT_FALSE(director->getTouchDispatcher()->isRegistered(layer));
    EXPECT_FALSE(director->getKeypadDispatcher()->isRegistered(layer));
    // Leaving also clears the accelerometer's delegate.
    EXPECT_EQ(nullptr, director->getAccelerometer()->getDelegate());
    tap();
    director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(1, layer->backs);
    EXPECT_EQ(1, layer->setsBegan); // nothing reached it after leaving
}
