/*
 * Holds the process-wide input services: the touch and keypad dispatchers are built on first
 * request and kept in reference-counted slots, the accelerometer is a plain static object, and the
 * director's three getters forward to them.
 */
#include "engine/input/InputServices.h"

#include "engine/base/RefPtr.h"
#include "engine/input/CCAccelerometer.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/platform/CCDirector.h"

namespace engine {

namespace {
RefPtr<CCTouchDispatcher> g_touchDispatcher;
RefPtr<CCKeypadDispatcher> g_keypadDispatcher;
CCAccelerometer g_accelerometer;

// Builds only while the slot is empty, so every caller gets the same instance until purge resets
// the slot.
template <class T> T* made(RefPtr<T>& slot)
{
    if (!slot) {
        auto* created = new T();
        slot.reset(created);
        created->release(); // the slot holds the one reference
    }
    return slot.get();
}
} // namespace

namespace InputServices {

CCTouchDispatcher* touchDispatcher() { return made(g_touchDispatcher); }
CCKeypadDispatcher* keypadDispatcher() { return made(g_keypadDispatcher); }
CCAccelerometer* accelerometer() { return &g_accelerometer; }

void purge()
{
    // Delegates are dropped before the slots, so a caller still holding a dispatcher after the
    // reset finds it with no registrations.
    if (g_touchDispatcher) g_touchDispatcher->removeAllDelegates();
    if (g_keypadDispatcher) g_keypadDispatcher->removeAllDelegates();
    g_touchDispatcher.reset();
    g_keypadDispatcher.reset();
    g_accelerometer.setDelegate(nullptr);
}

} // namespace InputServices

CCTouchDispatcher* CCDirector::getTouchDispatcher() { return InputServices::touchDispatcher(); }
CCKeypadDispatcher* CCDirector::getKeypadDispatcher() { return InputServices::keypadDispatcher(); }
CCAccelerometer* CCDirector::getAccelerometer() { return InputServices::accelerometer(); }

} // namespace engine
