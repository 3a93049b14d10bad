/*
 * Tests how a screen is built from its screen model and how it behaves at run time: the open and
 * close clock, the loading splash, the Back key, button rewind and highlight, object removal,
 * running and top screen lookup, labels, and texture release. The fixture installs the catalogue,
 * clears shared models and sends ScreenModelAccess's frame lookups to its own `frames` field, so a
 * test sets frame counts before it builds a screen. Each test fills a QZModelScreen by key, then
 * builds a QZPScreen from that key with createObjectsFromModel. runScreen also puts the screen in
 * a running scene, and the tests move time on with the director's mainLoop. TearDown clears every
 * shared singleton the tests touch.
 */
#include "screens/QZPScreen.h"
#include "screens/QZPObjectButton.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScreenModelAccess.h"
#include "screens/ui/QZPScreenUi.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/catalogue/QZModelObjectLabel.h"
#include "objects/QZPObjectText.h"
#include "engine/scene/CCMenuItem.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeSprite.h"
#include "tests/support/CachedSprites.h"
#include "tests/screens/FakeScreenGraph.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/engine/render/RenderTestImages.h"
#include "engine/base/CCArray.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/scene/CCSprite.h"

#include <gtest/gtest.h>

using engine::CCDirector;
using engine::CCScene;

namespace {

// One frame at thirty frames per second; each mainLoop(kFrame) call moves the screen clock on by
// one frame.
constexpr float kFrame = 1.0f / 30.0f;

class ScreenTest : public ::testing::Test {
protected:
    // Runs the catalogue install and the controller clean before any model is made, so models left
    // by an earlier test are not found by key.
    void SetUp() override
    {
        QZCatalogue::install();
        QZModelController::sharedInstance()->clean();
        // The lambda reads `frames` at each call, so an assignment made in the test body before
        // runScreen still takes effect.
        ScreenModelAccess::setFramesReader([this](const QZModel*) { return frames; });
    }

    // The frames reader is cleared first because its lambda captures this fixture, which is
    // destroyed after TearDown; the pool is drained last so that objects autoreleased by the
    // purges are freed too.
    void TearDown() override
    {
        ScreenModelAccess::setFramesReader(nullptr);
        CCDirector::purgeDirector();
        QZPScreenNavigator::purgeShared();
        QZModelController::sharedInstance()->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    // A screen model with that key and one image.
    QZModelScreen* screenModel(const std::string& key, bool withChild = true)
    {
        // The same key gives back the same model within a test, so calling this and placeButtons
        // on one key puts both sets of children on one screen.
        QZModelScreen* screen = QZModelScreen::findOrCreate(key);
        // With withChild false the model has no children at all, the case where
        // createObjectsFromModel fails.
        if (withChild) screen->addScreenChild(QZModelController::sharedInstance()->createModel("QZModelObjectImage"));
        return screen;
    }

    // A running scene holding the screen, as the director shows it.
    QZPScreen* runScreen(const std::string& key)
    {
        auto* screen = new QZPScreen();
        // Autoreleased because the scene takes the lasting hold; TearDown's pool finalize frees
        // what is left.
        screen->autorelease();
        // Objects are built from the model before init and scheduleUpdate, and in that order.
        screen->createObjectsFromModel(key);
        screen->init();
        // Without this the director's mainLoop would never call the screen's update, and its clock
        // would not advance.
        screen->scheduleUpdate();
        CCScene* scene = CCScene::create();
        // Tag 0 is the tag the splash tests look up with getChildByTag(0).
        scene->addChild(screen, 0, 0);
        CCDirector::sharedDirector()->runWithScene(scene);
        // A zero-length loop lets the scene enter before the test inspects the screen.
        CCDirector::sharedDirector()->mainLoop(0);
        return screen;
    }

    // The third value is the close length in frames: 0 makes runAfterCloseAnimation run its action
    // at once, 15 delays it by that many frames.
    ScreenClock::Frames frames{40, 40, 0, false};
};

} // namespace

TEST_F(ScreenTest, ScreenWithoutChildrenShowsNothingAndFreesItsRoot)
{
    screenModel("Empty", false);
    auto* screen = new QZPScreen();
    // A model without children builds nothing and returns false, and the root node is never put
    // under the screen.
    EXPECT_FALSE(screen->createObjectsFromModel("Empty"));
    EXPECT_EQ(screen->rootNode()->getParent(), nullptr);
    // Releasing the unattached screen must also free its root, because nothing else holds the
    // root.
    screen->release(); // the sanitizer checks that the root node went with it
}

TEST_F(ScreenTest, ScreenBuildsItsImagesUnderTheRootNode)
{
    screenModel("Menu");
    auto* screen = new QZPScreen();
    ASSERT_TRUE(screen->createObjectsFromModel("Menu"));
    EXPECT_EQ(screen->rootNode()->getParent(), screen);
    // Each objects() entry pairs a model with the node built for it, and the built node sits under
    // the root node, not under the screen itself.
    EXPECT_EQ(screen->rootNode()->getZOrder(), QZPScreen::kRootZOrder);
    ASSERT_EQ(screen->objects().size(), 1u);
    EXPECT_EQ(screen->objects()[0].second->getParent(), screen->rootNode());
    screen->release();
}

TEST_F(ScreenTest, ClockOpensThenIdlesAtThirtyFramesPerSecond)
{
    // Forty opening frames: after 39 steps of kFrame the screen is still opening, and the 40th
    // step turns it idle.
    frames = {40, 40, 0, false};
    screenModel("Menu");
    QZPScreen* screen = runScreen("Menu");
    EXPECT_EQ(screen->animationState(), ScreenClock::kOpening);
    for (int i = 0; i < 39; ++i) CCDirector::sharedDirector()->mainLoop(kFrame);
    EXPECT_EQ(screen->animationState(), ScreenClock::kOpening);
    CCDirector::sharedDirector()->mainLoop(kFrame);
    EXPECT_EQ(screen->animationState(), ScreenClock::kIdle);
}

TEST_F(ScreenTest, WithoutCloseFramesTheActionRunsAtOnce)
{
    frames = {40, 40, 0, false};
    screenModel("Menu");
    QZPScreen* screen = runScreen("Menu");
    int runs = 0;
    // With no close frames the action runs inside this call, before it returns, and the state is
    // left at kOpening because no close animation starts.
    screen->runAfterCloseAnimation([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(screen->animationState(), ScreenClock::kOpening);
}

TEST_F(ScreenTest, CloseFramesDelayTheActionWhichMayRemoveItsScreen)
{
    // Fifteen close frames: no run after 14 frames, and one run within the next three frames.
    frames = {0, 40, 15, false};
    screenModel("Menu");
    QZPScreen* screen = runScreen("Menu");
    int runs = 0;
    // A second registration replaces the first, so the total is 1 and not 101.
    screen->runAfterCloseAnimation([&] { runs += 100; }); // replaced by the next one
    screen->runAfterCloseAnimation([&, screen] {
        ++runs;
        // The action takes its own screen off the scene, as a scene change does.
        screen->removeFromParentAndCleanup(true);
    });
    // Asking for the action moves the state to kClosing at once, not on the next frame.
    EXPECT_EQ(screen->animationState(), ScreenClock::kClosing);
    for (int i = 0; i < 14; ++i) CCDirector::sharedDirector()->mainLoop(kFrame);
    EXPECT_EQ(runs, 0);
    for (int i = 0; i < 3; ++i) CCDirector::sharedDirector()->mainLoop(kFrame);
    EXPECT_EQ(runs, 1);
    // The loop frames that follow the action run after the screen has removed itself from the
    // scene.
    EXPECT_EQ(CCDirector::sharedDirector()->getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(ScreenTest, SplashLoadsFromItsTenthDraw)
{
    int steps = 0;
    QZPScreenUi::setLoadingStep([&] { ++steps; });
    // Passing true gives a scene whose tag 0 child is the UI showing the loading splash.
    CCScene* scene = QZPScreenUi::scene(true);
    ASSERT_NE(scene, nullptr);
    auto* ui = dynamic_cast<QZPScreenUi*>(scene->getChildByTag(0));
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->showsLoadingSplash());
    // Twelve draws give three loading steps, which fits steps that start on the tenth draw: draws
    // 10, 11 and 12.
    for (int i = 0; i < 12; ++i) ui->draw();
    EXPECT_EQ(steps, 3);
    // Cleared because the installed lambda refers to `steps`, a local of this test.
    QZPScreenUi::setLoadingStep(nullptr);
}

TEST_F(ScreenTest, TheSplashPictureGoesAsItsScreenLeaves)
{
    testing_support::TempDir dir;
    // An 8 by 4 picture named Default.png; its width of 8 is how the splash sprite is picked out
    // below.
    ASSERT_TRUE(render_test::writePng(dir.file("Default.png"), 8, 4, [](int, int) { return render_test::Rgba{9, 9, 9, 255}; }));
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    const std::string oldRoot = files->getResourceRoot();
    // The temporary directory becomes the resource root, so the splash loads the picture written
    // above.
    files->setResourceRoot(dir.path());
    CCScene* scene = QZPScreenUi::scene(true);
    ASSERT_NE(scene, nullptr);
    auto* ui = dynamic_cast<QZPScreenUi*>(scene->getChildByTag(0));
    ASSERT_NE(ui, nullptr);
    engine::CCSprite* splash = nullptr;
    for (unsigned int i = 0; i < ui->getChildren()->count(); ++i)
        if (auto* sprite = dynamic_cast<engine::CCSprite*>(ui->getChildren()->objectAtIndex(i)))
            if (sprite->getTexture() && sprite->getTexture()->getPixelsWide() == 8) splash = sprite;
    ASSERT_NE(splash, nullptr);
    engine::CCTexture2D* picture = splash->getTexture();
    // The extra hold keeps the texture alive, so its retain count can be read after the splash
    // lets it go.
    picture->retain(); // stands for a look at whether anybody else still holds it
    scene->onEnter();
    scene->onExit();
    EXPECT_EQ(splash->getTexture(), nullptr);
    EXPECT_FALSE(splash->isVisible());
    // A count of 1 means that, after the scene is exited, only the test's own hold is left: the
    // sprite and the texture cache have both dropped it.
    EXPECT_EQ(picture->retainCount(), 1u);
    EXPECT_EQ(engine::CCTextureCache::sharedTextureCache()->textureForKey("Default.png"), nullptr);
    picture->release();
    files->setResourceRoot(oldRoot);
}

TEST_F(ScreenTest, BackWithNothingToPopEndsTheProgram)
{
    testing_support::LogCapture log;
    // Empty hooks leave the navigator with no scene to go back to.
    QZPScreenNavigator::setSceneHooks({});
    auto* ui = QZPScreenUi::create();
    ASSERT_NE(ui, nullptr);
    CCScene* scene = CCScene::create();
    scene->addChild(ui, 0, 0);
    CCDirector::sharedDirector()->runWithScene(scene);
    CCDirector::sharedDirector()->mainLoop(0);
    ui->keyBackClicked();
    // A further loop lets the director act on the end request made by the Back key.
    CCDirector::sharedDirector()->mainLoop(0);
    EXPECT_TRUE(log.contains("[QZPScreenUi] keyBackClicked"));
    EXPECT_TRUE(CCDirector::sharedDirector()->isEnded());
}

TEST_F(ScreenTest, RewindStartsButtonsOverExceptSwitchLockAndCharacterUnlockButtons)
{
    struct Case {
        const char* modelClass;
        bool rewinds;
    };
    const Case cases[] = {
        {"QZModelObjectButton", true},
        {"QZModelObjectButtonPowerup", true},
        {"QZModelObjectButtonPurchase", true},
        {"QZModelObjectButtonUrl", true},
        {"QZModelObjectButtonControl", true},
        {"QZModelObjectButtonFacebook", true},
        {"QZModelObjectButtonSoundControl", true},
        {"QZModelObjectButtonSwitch", false},
        {"QZModelObjectButtonCharacterUnlock", false},
        {"QZModelObjectLockButton", false},
    };
    // The plain runtime class stands in for the special ones while the test runs.
    struct PlainSpecialButtons {
        // Members are initialised before the constructor body runs, so kSpecial is already filled
        // when this loop reads it.
        PlainSpecialButtons()
        {
            for (const char* name : kSpecial)
                registerButtonClass(name, {[](engine::CCNode* normal, engine::CCNode* selected,
                                              engine::CCNode* disabled) {
                                               return QZPObjectButton::create(normal, selected, disabled);
                                           },
                                           false});
        }
        ~PlainSpecialButtons()
        {
            // At the end of the test each special class is given an empty registration again.
            for (const char* name : kSpecial) registerButtonClass(name, {});
        }
        const char* const kSpecial[7] = {"QZModelObjectButtonPowerup", "QZModelObjectButtonPurchase",
                                         "QZModelObjectButtonUrl", "QZModelObjectButtonFacebook",
                                         "QZModelObjectButtonSwitch", "QZModelObjectButtonCharacterUnlock",
                                         "QZModelObjectLockButton"};
    } plain;
    QZModelScreen* menu = screenModel("Menu", false);
    for (const Case& c : cases) menu->addScreenChild(QZModelController::sharedInstance()->createModel(c.modelClass));
    QZPScreen* screen = runScreen("Menu");
    // All buttons first advance to 0.5 seconds. The rewind then sets the plain kinds back to 0 and
    // leaves switch, character unlock and lock buttons at 0.5. The special classes all run as
    // plain QZPObjectButton here, so the difference comes from the model class alone.
    screen->update(0.5f);
    screen->rewindAnimations();

    // objects() keeps the order in which children were added to the model, so entry i matches
    // cases[i].
    ASSERT_EQ(screen->objects().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto* button = dynamic_cast<QZPObjectButton*>(screen->objects()[i].second);
        ASSERT_NE(button, nullptr) << cases[i].modelClass;
        EXPECT_FLOAT_EQ(button->animationTime(), cases[i].rewinds ? 0.0f : 0.5f) << cases[i].modelClass;
    }
}

namespace {

// Used as a menu target: each hit stores its sender, in the order of the calls.
class Hits : public engine::CCObject {
public:
    void hit(engine::CCObject* sender) { hits.push_back(sender); }
    std::vector<engine::CCObject*> hits;
};

// Plain buttons on the screen model with that key, placed and layered as given.
void placeButtons(const std::string& key, const std::vector<std::pair<engine::CCPoint, int>>& placed)
{
    QZModelScreen* screen = QZModelScreen::findOrCreate(key);
    for (const auto& [position, depth] : placed) {
        auto* model = dynamic_cast<QZModelObject*>(QZModelController::sharedInstance()->createModel("QZModelObjectButton"));
        model->setPosition(position);
        model->setZDepth(depth);
        screen->addScreenChild(model);
    }
}

// The static_cast assumes every object is a menu item, so this is used only on screens made by
// placeButtons.
std::vector<bool> selection(const QZPScreen* screen)
{
    std::vector<bool> selected;
    for (const auto& entry : screen->objects())
        selected.push_back(static_cast<engine::CCMenuItem*>(entry.second)->isSelected());
    return selected;
}

} // namespace

TEST_F(ScreenTest, HighlightMovesToTheNearestButtonInThatDirectionWithinReach)
{
    // Buttons at (0,0), (0,50), (0,120) and (150,60). Moving with 12 from (0,0) selects (0,50),
    // then (0,120), and then nothing further lies above, so the selection stays. The button at
    // (150,60) is never chosen.
    placeButtons("Menu", {{{0, 0}, 0}, {{0, 50}, 0}, {{0, 120}, 0}, {{150, 60}, 0}});
    QZPScreen* screen = runScreen("Menu");
    testing_support::LogCapture log;
    screen->highlightButton(12); // nothing selected: from the first button
    EXPECT_EQ(selection(screen), (std::vector<bool>{false, true, false, false}));
    screen->highlightButton(12);
    EXPECT_EQ(selection(screen), (std::vector<bool>{false, false, true, false}));
    screen->highlightButton(12); // nothing above: the selection stays
    EXPECT_EQ(selection(screen), (std::vector<bool>{false, false, true, false}));
    // The message is logged on each call, including the one that moves nothing.
    EXPECT_EQ(log.count("hlight button: 12"), 3);
}

TEST_F(ScreenTest, DefaultHighlightIsTheTopmostButtonTheLaterOnTies)
{
    // Depths 1, 5, 5 and -2: the highest depth is 5, held by the second and third buttons, and the
    // later of the two, index 2, wins.
    placeButtons("Menu", {{{0, 0}, 1}, {{0, 50}, 5}, {{0, 100}, 5}, {{0, 150}, -2}});
    QZPScreen* screen = runScreen("Menu");
    testing_support::LogCapture log;
    screen->hilightDefaultButton();
    EXPECT_EQ(selection(screen), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(log.contains("QZPScreenUi -  hilightDefaultButton"));
}

TEST_F(ScreenTest, PressingTheHighlightActivatesTheSelectedButtonOnly)
{
    placeButtons("Menu", {{{0, 0}, 0}, {{0, 50}, 0}});
    QZPScreen* screen = runScreen("Menu");
    Hits target;
    for (QZPObjectButton* button : screen->buttons()) button->setTarget(&target, menu_selector(Hits::hit));
    testing_support::LogCapture log;
    // With nothing selected the press calls no target and logs no activation, though it still logs
    // the press.
    screen->pressHighlightedButton();
    EXPECT_TRUE(target.hits.empty());
    EXPECT_FALSE(log.contains("button activated"));

    auto* second = static_cast<engine::CCMenuItem*>(screen->objects()[1].second);
    second->selected();
    screen->pressHighlightedButton();
    // Only the selected button fires, and it passes itself as the sender.
    EXPECT_EQ(target.hits, (std::vector<engine::CCObject*>{second}));
    EXPECT_EQ(log.count("press hilight button"), 2);
    EXPECT_EQ(log.count("button activated"), 1);
}

TEST_F(ScreenTest, RemovingAnObjectByItsModelTakesItOffTheScreen)
{
    screenModel("Menu");
    placeButtons("Menu", {{{0, 0}, 0}});
    QZPScreen* screen = runScreen("Menu");
    ASSERT_EQ(screen->objects().size(), 2u);
    const auto [imageModel, image] = screen->objects()[0];
    // A null model matches no object, so nothing is removed.
    screen->removeObjectForModel(nullptr);
    EXPECT_EQ(screen->objects().size(), 2u);
    screen->removeObjectForModel(imageModel);
    ASSERT_EQ(screen->objects().size(), 1u);
    EXPECT_NE(screen->objects()[0].first, imageModel);
    // The root keeps one child for the button: buttons sit in a menu node under the root, not as
    // direct children.
    EXPECT_EQ(screen->rootNode()->getChildrenCount(), 1u); // the button's menu stays
}

TEST_F(ScreenTest, RunningScreenIsTheScenesFirstChildAndTopScreenTheDeepestOverlay)
{
    screenModel("Menu");
    screenModel("Pause");
    QZPScreen* menu = runScreen("Menu");
    auto* pause = new QZPScreen();
    pause->autorelease();
    pause->createObjectsFromModel("Pause");
    menu->addOverlay(pause);
    EXPECT_EQ(QZPScreen::runningScreen(), menu);
    // runningScreen is the running scene's first child, and topScreen is the overlay added to it.
    EXPECT_EQ(QZPScreen::topScreen(), pause);

    // A scene whose first child is no screen has no running screen, but still a top screen.
    CCScene* scene = CCScene::create();
    scene->addChild(engine::CCNode::create());
    auto* other = new QZPScreen();
    other->autorelease();
    other->createObjectsFromModel("Menu");
    scene->addChild(other);
    // The loop after replaceScene makes the new scene the running one before the lookups.
    CCDirector::sharedDirector()->replaceScene(scene);
    CCDirector::sharedDirector()->mainLoop(0);
    EXPECT_EQ(QZPScreen::runningScreen(), nullptr);
    EXPECT_EQ(QZPScreen::topScreen(), other);
}

TEST_F(ScreenTest, ALabelIsUpdatedOnceAfterItJoinsTheScreen)
{
    // Stands for the text object that the label's builder makes.
    struct Text : engine::CCNode {
        // Records each time step and whether the node already had a parent when update was called.
        void update(float dt) override { updates.emplace_back(dt, getParent() != nullptr); }
        std::vector<std::pair<float, bool>> updates; // time step, placed on the screen by then
    };
    Text* text = nullptr;
    QZPScreen::setObjectBuilder("QZModelObjectLabel", [&text](QZModel*, QZPScreen*) -> engine::CCNode* {
        text = new Text();
        text->init();
        text->autorelease();
        return text;
    });
    QZModelScreen::findOrCreate("Menu")->addScreenChild(
        QZModelController::sharedInstance()->createModel("QZModelObjectLabel"));
    auto* screen = new QZPScreen();
    const bool built = screen->createObjectsFromModel("Menu");
    // The builder is cleared before any ASSERT, so a failed check cannot leave it installed for
    // later tests.
    QZPScreen::setObjectBuilder("QZModelObjectLabel", nullptr);
    ASSERT_TRUE(built);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getParent(), screen->rootNode());
    // Exactly one update, with a step of 0, made after the label's node was already under the
    // root.
    EXPECT_EQ(text->updates, (std::vector<std::pair<float, bool>>{{0.0f, true}}));
    screen->release();
}

TEST_F(ScreenTest, LabelsTakeTheScreensStateAndStartOverWithItsAnimations)
{
    QZPScreen::setObjectBuilder("QZModelObjectLabel", [](QZModel* model, QZPScreen*) -> engine::CCNode* {
        // Labels are built here as real QZPObjectText nodes from the label model.
        return QZPObjectText::create(dynamic_cast<QZModelObjectLabel*>(model));
    });
    QZModelScreen::findOrCreate("Menu")->addScreenChild(
        QZModelController::sharedInstance()->createModel("QZModelObjectLabel"));
    auto* screen = new QZPScreen();
    const bool built = screen->createObjectsFromModel("Menu");
    QZPScreen::setObjectBuilder("QZModelObjectLabel", nullptr);
    ASSERT_TRUE(built);
    ASSERT_EQ(screen->objects().size(), 1u);
    auto* text = dynamic_cast<QZPObjectText*>(screen->objects()[0].second);
    ASSERT_NE(text, nullptr);

    text->update(2);
    // Setting the screen's state passes it on to the label and rewinds the label, so the 2 seconds
    // of life go back to 0.
    screen->setAnimationState(ScreenClock::kClosing);
    EXPECT_EQ(text->animationState(), ScreenClock::kClosing);
    // The rewind that follows every state change restarts the label's life.
    EXPECT_FLOAT_EQ(text->lifeTime(), 0);
    text->update(1);
    // An explicit rewind also resets the label's life, here after 1 second.
    screen->rewindAnimations();
    EXPECT_FLOAT_EQ(text->lifeTime(), 0);
    screen->release();
}

TEST_F(ScreenTest, LoadingAnAnimatedImageForTheScreenKeepsNothingOnceTheScreenIsGone)
{
    CachedSprites sprites;
    auto* image =
        dynamic_cast<QZModelObjectImage*>(QZModelController::sharedInstance()->createModel("QZModelObjectImage"));
    image->imageAttribute()->setContainer(sprites.container(3));
    QZModelScreen::findOrCreate("Menu")->addScreenChild(image);
    // The texture's count before the screen exists; the whole screen lifecycle must bring it back
    // to this.
    const unsigned int texturesHeld = sprites.texture()->retainCount();

    auto* screen = new QZPScreen();
    ASSERT_TRUE(screen->createObjectsFromModel("Menu"));
    EXPECT_GT(sprites.texture()->retainCount(), texturesHeld); // the image shows it
    // cleanup comes before release, in the order used when a scene is left. The pool is then
    // drained so objects autoreleased while building no longer hold the texture.
    screen->cleanup(); // as leaving its scene does
    screen->release();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(sprites.texture()->retainCount(), texturesHeld);
}
