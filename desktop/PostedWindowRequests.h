#pragma once

#include "services/QZPWindowRequests.h"

// Window requests of the services as events posted to the window hook.
class PostedWindowRequests : public QZPWindowRequests {
public:
    void postFullscreen(bool fullscreen) override;
    void postClose() override;
};
