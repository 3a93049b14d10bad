#pragma once

#include "engine/base/CCObject.h"

namespace engine {

// Passed along with touches; carries nothing on this platform.
class CCEvent : public CCObject {};

} // namespace engine
