/*
 * Forwards the services' window requests to PostedEvents and logs any request that cannot be
 * queued; nothing is retried.
 */
#include "desktop/PostedWindowRequests.h"

#include "engine/base/Log.h"
#include "desktop/PostedEvents.h"

void PostedWindowRequests::postFullscreen(bool fullscreen)
{
    if (!PostedEvents::postModeRequest(fullscreen)) debugLog("[Window] could not post the mode request");
}

void PostedWindowRequests::postClose()
{
    if (!PostedEvents::postCloseRequest()) debugLog("[Window] could not post the close request");
}
