// The mouse as the finger of the touch controls in a real X11 window: a drag
// on a joystick steers the characters, a quick stroke on a swipe area sends
// one swipe to the subscribers. The mouse is moved by xdotool while the
// engine's loop runs.
#include "engine/base/CCPoolManager.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/input/MouseTouchInput.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/scene/CCScene.h"
#include "engine/window/CCEGLView.h"
#include "engine/window/SDLDirectorBackend.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectManipulator.h"
#include "model/catalogue/QZModelObjectSwipeControl.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "objects/gameplay/QZPCharacterHandle.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputController.h"
#include "screens/controls/QZPObjectButtonJoystick.h"
#include "screens/controls/QZPObjectSwipeControl.h"
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

constexpr const char* kTitle = "controls by mouse";

// Records the directions the hub gives it.
class Character : public CCObject, public QZPCharacterHandle {
public:
    // Hands the input controller this object; every other member does nothing or returns a fixed
    // value, as the test only watches directions.
    CCObject* characterObject() override { return this; }
    int characterState() const override { return 0; }
    void setCharacterState(int) override {}
    void setInvulnerable(bool) override {}
    void jump() override {}
    void releaseJump() override {}
    void pressRotateLeft() override {}
    void releaseRotateLeft() override {}
    void pressRotateRight() override {}
    void releaseRotateRight() override {}
    void setShooting(bool) override {}
    // Each direction the hub sets is kept in order, so the test can look for a rightward one and
    // check the last.
    void setMovementDirection(const CCPoint& d) override { directions.push_back(d); }
    void drive(float, float) override {}
    void setAnalogInputX(float) override {}
    void setAnalogInputY(float) override {}
    bool isFixedPosition() const override { return false; }
    CCPoint anchorPosition() const override { return CCPoint(0, 0); }
    void setAnchorPosition(const CCPoint&) override {}
    CCPoint nodePosition() const override { return CCPoint(0, 0); }
    void setBodyPosition(const CCPoint&) override {}
    void updateNow(float) override {}
    int characterZOrder() const override { return 0; }
    bool physicsAABB(CCPoint&, CCPoint&) const override { return false; }
    QZModel* characterAssetModel() const override { return nullptr; }

    std::vector<CCPoint> directions;
};

class Swipes : public CCObject {
public:
    // Subscribed for swipes to the right; counts each call.
    void heard(CCObject*) { ++count; }
    int count = 0;
};

// Ends the loop a few frames after the mouse script has finished.
class Stopper : public CCNode {
public:
    Stopper(const std::atomic<bool>& done, std::atomic<int>& frames) : m_done(done), m_frames(frames) {}
    void update(float) override
    {
        // Every frame goes into the counter the script thread polls. The && lets m_after fall only
        // once done is set, so the loop runs ten more frames after the script; 20000 frames end it
        // even if done never comes.
        if (++m_frames > 20000 || (m_done && --m_after == 0)) CCDirector::sharedDirector()->end();
    }

private:
    const std::atomic<bool>& m_done;
    std::atomic<int>& m_frames;
    int m_after = 10;
};

template <class T> T* model(const std::string& className)
{
    return dynamic_cast<T*>(QZModelController::sharedInstance()->createModel(className));
}

class ControlsApp : public CCApplication {
public:
    ControlsApp(const std::atomic<bool>& done, std::atomic<int>& frames) : m_done(done), m_frames(frames) {}

    bool applicationDidFinishLaunching() override
    {
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        if (!view->createWindow(kTitle, 1136, 640)) return false;
        // The window is created at the design size, so the script's window pixels and design
        // points differ only in that y runs down: design y 200 is window y 640 - 200 = 440.
        view->setDesignResolutionSize(1136, 640, kResolutionShowAll);
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(view);
        backend = std::make_shared<SDLDirectorBackend>(view);
        director->setBackend(backend);
        // Kept in the app so the test can reset it before the app is destroyed.
        mouse = std::make_unique<MouseTouchInput>(view);

        CCScene* scene = CCScene::create();
        auto* joystickModel = model<QZModelObjectManipulator>("QZModelObjectManipulator");
        joystickModel->attributeNamed<QZPAttributeFloat>("Sensitivity")->setValue(2);
        joystickModel->attributeNamed<QZPAttributeEnum>("Control Style")->setValue("kControlStyleRelative");
        // The joystick at design (200, 200), scaled 2, is where the script presses and drags 50
        // pixels to the right.
        joystickModel->setPosition(CCPoint(200, 200));
        joystickModel->setScale(CCPoint(2, 2));
        joystick = QZPObjectButtonJoystick::create(joystickModel);
        scene->addChild(joystick);
        auto* swipeModel = model<QZModelObjectSwipeControl>("QZModelObjectSwipeControl");
        // The swipe area at (800, 320), scaled 4, takes the stroke; the drag happens far from it
        // at (200, 200), so the test expects exactly one swipe.
        swipeModel->setPosition(CCPoint(800, 320));
        swipeModel->setScale(CCPoint(4, 4));
        swipe = QZPObjectSwipeControl::create(swipeModel);
        scene->addChild(swipe);
        // After autorelease, the scene's addChild is what keeps the Stopper; scheduleUpdate makes
        // its update run each frame.
        auto* stopper = new Stopper(m_done, m_frames);
        stopper->autorelease();
        stopper->scheduleUpdate();
        scene->addChild(stopper);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    std::shared_ptr<SDLDirectorBackend> backend;
    std::unique_ptr<MouseTouchInput> mouse;
    QZPObjectButtonJoystick* joystick = nullptr;
    QZPObjectSwipeControl* swipe = nullptr;

private:
    const std::atomic<bool>& m_done;
    std::atomic<int>& m_frames;
};

// Runs xdotool against the test's window (window-relative pixels).
bool mouse(const std::string& window, const std::string& steps)
{
    // True only when xdotool exits with 0 and a window id was found; the id is already inside
    // `steps`.
    return std::system(("xdotool " + steps).c_str()) == 0 && !window.empty();
}

} // namespace

TEST(ControlsMouse, ADragSteersThroughTheJoystickAndAStrokeSwipes)
{
    // Both xdotool and the window need an X server.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    QZCatalogue::install();
    QZModelController::sharedInstance()->clean();
    Character character;
    Swipes swipes;
    // The character and the swipe listener live on this stack frame and are registered with the
    // shared input controller before the loop runs.
    QZPInputController::shared()->addCharacter(&character);
    QZPInputController::shared()->subscribe({kInputSwipeRight, &swipes, qzp_input_selector(Swipes::heard), 0});

    std::atomic<bool> done{false};
    std::atomic<int> frames{0};
    bool scripted = false;
    {
        ControlsApp app(done, frames);
        // The script runs on its own thread while app.run() drives the engine loop on this one;
        // frames and done are atomics shared with the Stopper.
        std::thread script([&] {
            // The window shows and the loop runs before the mouse moves.
            for (int i = 0; i < 200 && frames < 10; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::string window;
            // Waits up to 10 s (100 tries of 100 ms) for xdotool to find the window by its exact
            // title; only the first id found is kept.
            for (int i = 0; i < 100 && window.empty(); ++i) {
                window = shell_player::commandOutput(std::string("xdotool search --name '^") + kTitle + "$' | head -1");
                window = window.substr(0, window.find('\n'));
                if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            // --sync makes xdotool wait until the pointer has moved; each pause is a separate
            // xdotool sleep step of 0.1 s.
            const std::string at = "mousemove --window " + window + " --sync ";
            const std::string pause = " sleep 0.1 ";
            // The joystick stands at (200, 200) of the design, 440 from the window's top.
            scripted = mouse(window, at + "200 440" + pause + "mousedown 1" + pause + at + "250 440" + pause +
                                         "mouseup 1" + pause) &&
                       // The swipe area at (800, 320): a stroke 60 to the right, well within half a second.
                       mouse(window, at + "800 320" + pause + "mousedown 1 " + at + "860 320 mouseup 1");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Setting done starts the Stopper's ten-frame countdown, 200 ms after the last mouse
            // step.
            done = true;
        });
        // run() returns only after the Stopper ends the director.
        EXPECT_EQ(app.run(), 0);
        script.join();
        // The joystick and the swipe control leave the touch dispatcher while the app and its
        // scene still exist.
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(app.joystick);
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(app.swipe);
        app.mouse.reset();
    }
    // Read after join, so the script thread's write is visible here.
    EXPECT_TRUE(scripted);
    bool steered = false;
    // Steered means some recorded direction lies within 0.05 of (1, 0), the drag to the right.
    for (const CCPoint& d : character.directions) steered = steered || (std::fabs(d.x - 1) < 0.05f && std::fabs(d.y) < 0.05f);
    EXPECT_TRUE(steered) << character.directions.size() << " directions";
    ASSERT_FALSE(character.directions.empty());
    // After the button went up the last direction set is zero.
    EXPECT_EQ(character.directions.back(), CCPoint(0, 0)); // released
    EXPECT_EQ(swipes.count, 1);

    // Unsubscribed and removed before swipes and character leave scope, then the shared singletons
    // are purged so that a later test starts from fresh ones.
    QZPInputController::shared()->unsubscribeTarget(&swipes);
    QZPInputController::shared()->removeCharacter(&character);
    QZPInputController::purgeAll();
    CCDirector::purgeDirector();
    CCEGLView::purgeSharedOpenGLView();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    QZModelController::sharedInstance()->clean();
    CCPoolManager::sharedPoolManager()->finalize();
    MatrixStack::reset();
}
