/*
 * Reserves two consecutive SDL user event types on first use and posts requests of those types.
 * The mode request carries the wanted mode in its code: 1 for fullscreen, 0 for windowed.
 */
#include "desktop/PostedEvents.h"

#include <SDL.h>

namespace PostedEvents {

namespace {
std::uint32_t gFirstType = 0; // (Uint32)-1 from SDL means none left
} // namespace

bool registerTypes()
{
    // Zero means not asked yet. After a failed registration the all-ones value stays, so later
    // calls answer false without asking SDL again.
    if (gFirstType != 0) return gFirstType != static_cast<std::uint32_t>(-1);
    gFirstType = SDL_RegisterEvents(2);
    return gFirstType != static_cast<std::uint32_t>(-1);
}

std::uint32_t modeRequestType()
{
    return registerTypes() ? gFirstType : 0;
}

std::uint32_t closeRequestType()
{
    // The close type is the one right after the mode type.
    return registerTypes() ? gFirstType + 1 : 0;
}

bool postModeRequest(bool fullscreen)
{
    if (!registerTypes()) return false;
    SDL_Event event;
    SDL_zero(event);
    event.type = modeRequestType();
    event.user.code = fullscreen ? 1 : 0;
    return SDL_PushEvent(&event) == 1;
}

bool postCloseRequest()
{
    if (!registerTypes()) return false;
    SDL_Event event;
    SDL_zero(event);
    event.type = closeRequestType();
    return SDL_PushEvent(&event) == 1;
}

} // namespace PostedEvents
