/*
 * Keeps delegates in registration order as shared Handler records, each retaining the delegate's
 * CCObject side while it lives. Removal marks a handler before dropping it, and dispatch walks a
 * copy of the list, so a delegate removed during an event is skipped but stays alive until the
 * walk ends.
 */
#include "engine/input/CCKeypadDispatcher.h"

#include "engine/input/CCKeypadDelegate.h"

#include <algorithm>

namespace engine {

struct CCKeypadDispatcher::Handler {
    // A delegate that is not a CCObject gets a null object, and nothing is retained for it.
    explicit Handler(CCKeypadDelegate* d) : delegate(d), object(dynamic_cast<CCObject*>(d)) { safeRetain(object); }
    ~Handler() { safeRelease(object); }
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    CCKeypadDelegate* delegate;
    CCObject* object;
    bool removed = false;
};

CCKeypadDispatcher::CCKeypadDispatcher() = default;

CCKeypadDispatcher::~CCKeypadDispatcher() { removeAllDelegates(); }

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate)
{
    // Null and already registered delegates are ignored, so each delegate appears at most once.
    if (delegate && !isRegistered(delegate)) m_handlers.push_back(std::make_shared<Handler>(delegate));
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate)
{
    auto it = std::find_if(m_handlers.begin(), m_handlers.end(),
                           [delegate](const HandlerPtr& h) { return h->delegate == delegate; });
    if (it == m_handlers.end()) return;
    (*it)->removed = true;
    m_handlers.erase(it);
}

void CCKeypadDispatcher::removeAllDelegates()
{
    std::vector<HandlerPtr> all;
    // The list is emptied before the flags are set, and each handler releases its delegate when
    // the last copy of it goes.
    all.swap(m_handlers);
    for (auto& handler : all) handler->removed = true;
}

bool CCKeypadDispatcher::isRegistered(const CCKeypadDelegate* delegate) const
{
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [delegate](const HandlerPtr& h) { return h->delegate == delegate; });
}

template <class Call> bool CCKeypadDispatcher::dispatch(Call call)
{
    const std::vector<HandlerPtr> snapshot = m_handlers; // keeps removed delegates alive until we are done
    for (const HandlerPtr& handler : snapshot)
        if (!handler->removed) call(handler->delegate);
    // True whenever any delegate was registered when the event began, even if all of them were
    // removed along the way.
    return !snapshot.empty();
}

bool CCKeypadDispatcher::dispatchKeypadMSG(ccKeypadMSGType type)
{
    return dispatch([type](CCKeypadDelegate* d) {
        // Any type other than kTypeBackClicked is delivered as keyMenuClicked.
        if (type == kTypeBackClicked)
            d->keyBackClicked();
        else
            d->keyMenuClicked();
    });
}

bool CCKeypadDispatcher::dispatchKeyDown(int keyCode)
{
    return dispatch([keyCode](CCKeypadDelegate* d) { d->onKeyDown(keyCode); });
}

bool CCKeypadDispatcher::dispatchKeyUp(int keyCode)
{
    return dispatch([keyCode](CCKeypadDelegate* d) { d->onKeyUp(keyCode); });
}

} // namespace engine
