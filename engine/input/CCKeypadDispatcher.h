#pragma once

#include "engine/base/CCObject.h"

#include <memory>
#include <vector>

namespace engine {

class CCKeypadDelegate;

enum ccKeypadMSGType {
    kTypeBackClicked = 1,
    kTypeMenuClicked,
};

// Hands keypad events to every registered delegate, in the order they were
// added. Delegates may add or remove delegates while an event is delivered:
// a removed delegate hears nothing more, an added one starts with the next
// event. A delegate that is a CCObject is retained while it is registered.
class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher();
    ~CCKeypadDispatcher() override;

    void addDelegate(CCKeypadDelegate* delegate);
    void removeDelegate(CCKeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const CCKeypadDelegate* delegate) const;

    bool dispatchKeypadMSG(ccKeypadMSGType type);
    bool dispatchKeyDown(int keyCode);
    bool dispatchKeyUp(int keyCode);

private:
    struct Handler;
    using HandlerPtr = std::shared_ptr<Handler>;

    template <class Call> bool dispatch(Call call);

    std::vector<HandlerPtr> m_handlers;
};

} // namespace engine
