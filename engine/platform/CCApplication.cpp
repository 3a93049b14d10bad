/*
 * Tracks the one live application in a global and runs the frame loop: launch, then each pass
 * polls the backend, turns a close request into a director end, and runs one frame.
 */
#include "engine/platform/CCApplication.h"

#include "engine/platform/CCDirector.h"
#include "engine/platform/DirectorBackend.h"

namespace engine {

namespace {
CCApplication* g_application = nullptr;
}

CCApplication::CCApplication()
{
    g_application = this;
}

CCApplication::~CCApplication()
{
    // Cleared only when no newer application has taken the global.
    if (g_application == this) g_application = nullptr;
}

CCApplication* CCApplication::sharedApplication()
{
    return g_application;
}

int CCApplication::run()
{
    if (!applicationDidFinishLaunching()) return 0;
    CCDirector* director = CCDirector::sharedDirector();
    while (!director->isEnded()) {
        DirectorBackend* backend = director->getBackend();
        backend->pollEvents();
        // The mainLoop call below handles this request and sets isEnded, so the loop stops after
        // this pass.
        if (backend->shouldClose()) director->end();
        const float dt = backend->nextFrameDelta(director->getAnimationInterval());
        director->mainLoop(dt);
    }
    return 0;
}

} // namespace engine
