#include "desktop/DesktopShell.h"

#include "engine/base/CCPoolManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCScheduler.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/input/MouseTouchInput.h"
#include "engine/render/PictureUploads.h"
#include "engine/window/CCEGLView.h"
#include "engine/window/SDLDirectorBackend.h"
#include "desktop/CaptureObject.h"
#include "desktop/CompositionRoot.h"
#include "desktop/DesktopInputSink.h"
#include "desktop/EventHandler.h"
#include "desktop/MemorySettings.h"
#include "desktop/OisInput.h"
#include "desktop/PostedEvents.h"
#include "desktop/QZPAppDelegate.h"
#include "desktop/SdlWindowPort.h"
#include "desktop/StartRefusal.h"
#include "desktop/StartupCheck.h"
#include "desktop/WindowEventHook.h"
#include "desktop/WindowIcon.h"
#include "desktop/WindowSizeController.h"
#include "desktop/X11KeyEvents.h"
#include "services/QZPAlertDialog.h"
#include "services/QZPSettingsController.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "screens/QZPScreen.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScenePresenter.h"
#include "screens/controls/QZPObjectAccelerometer.h"

#include <SDL.h>

#include <memory>
#include <utility>

namespace DesktopShell {

namespace {

// The seams stay wired for the whole run, whichever way it ends.
class WiredSeams {
public:
    explicit WiredSeams(CompositionRoot::ProgramParts parts) { CompositionRoot::wire(std::move(parts)); }
    ~WiredSeams() { CompositionRoot::unwire(); }
    WiredSeams(const WiredSeams&) = delete;
    WiredSeams& operator=(const WiredSeams&) = delete;
};

} // namespace

int run()
{
    MemorySettings::whileLoading();
    QZPAppDelegate application;
    WiredSeams seams({[&application] { application.loadGameData(); }});

    // 1-2. The store, with the general settings alone.
    QZModelController* store = QZModelController::sharedInstance();
    store->clean();
    const StartupCheck::Result check = StartupCheck::loadGeneralSettings(*store);
    auto* settings = dynamic_cast<QZModelGeneralSettings*>(store->firstModelOfClass("QZModelGeneralSettings"));
    if (!check.ok || !settings) {
        StartRefusal::tell(check.lines, QZPAlertDialog::current());
        store->clean();
        return 1;
    }

    // Games in folders of the same name keep their progress apart by their own name.
    engine::CCUserDefault::setGameIdentity(settings->applicationName());

    // 3. The progress store gives the stored window mode.
    QZPSettingsController::shared()->load();
    const bool fullscreen = QZPSettingsController::shared()->isFullscreen();

    // 4. The window.
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    if (!view->createWindow("Player", 1152, 648, false)) {
        debugLog("ERROR! The window could not be opened");
        store->clean();
        return 1;
    }
    view->setViewName("Player");
    if (!WindowIcon::apply(view->getWindowHandle()))
        debugLog("[DesktopShell] The window icon could not be set: %s", SDL_GetError());
    PostedEvents::registerTypes();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->setBackend(std::make_shared<engine::SDLDirectorBackend>(view));

    // 5. The stored mode; switches and resizes keep the orientation's design size.
    SdlWindowPort port(*view, [] { QZPSettingsController::shared()->save(); });
    WindowSizeController windowSize(port, WindowGeometry::designSizeFor(settings->orientation()));
    windowSize.setWindowMode(fullscreen, true);
    X11KeyEvents::leaveKeysToOis(view->getWindowHandle());

    // 6. The window hook, and the services' way to reach it.
    DesktopInputSink sink([]() -> const QZPScreenHandle* { return QZPScreen::topScreen(); },
                          [] { return QZPScreenNavigator::shared()->currentGameField() != nullptr; });
    EventHandler handler(sink, sink);
    WindowEventHook::Actions actions;
    actions.closing = [] { QZPSettingsController::saveBeforeExit(); };
    actions.endRun = [view] { view->end(); };
    actions.focusLost = [&handler] { handler.keyboardLost(); };
    WindowEventHook hook(windowSize, port, std::move(actions));
    view->setWndProc([&hook](const SDL_Event& event, bool& processed) {
        if (hook.handle(event)) processed = true;
    });

    // 7-9. Keyboard and gamepad on the window.
    OisInput input;
    if (input.create(view->getX11WindowId(), &handler, &handler)) handler.setKeyboard(input.keyboard());
    // The mouse is the one touch; it listens to the view, so it goes before the view does.
    auto mouseTouch = std::make_unique<engine::MouseTouchInput>(view);
    mouseTouch->setPressFilter([] { return !ScenePresenter::waiting(); });

    // 10. Input capture every frame, before everything else of the frame.
    engine::RefPtr<CaptureObject> capture(new CaptureObject(input));
    capture->release(); // the holder keeps the one reference
    director->getScheduler()->scheduleUpdateForTarget(capture.get(), 0, false);

    // 11. The engine's loop; the delegate's launch runs inside it.
    const int result = application.run();

    // 12. Tidy up in reverse order; the picture decoder's worker is joined first.
    engine::PictureUploads::purge();
    ScenePresenter::purge();
    director->getScheduler()->unscheduleUpdateForTarget(capture.get());
    view->setWndProc(nullptr);
    mouseTouch.reset();
    QZPScreenNavigator::purgeShared();
    QZPObjectAccelerometer::purge();
    store->clean();
    engine::CCDirector::purgeDirector();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    engine::CCEGLView::purgeSharedOpenGLView();
    if (result != 0) return result;
    if (QZPSettingsController::lastSaveFailed()) {
        debugLog("ERROR! The progress could not be saved");
        return 1;
    }
    return application.exitStatus();
}

} // namespace DesktopShell
