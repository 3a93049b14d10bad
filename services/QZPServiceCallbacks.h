#pragma once

#include <string>

namespace engine {
class CCObject;
}

// Completion handlers of the platform services, called on their target.
using QZRewardedVideoCallback = void (engine::CCObject::*)();
using QZPurchaseCallback = void (engine::CCObject::*)(const std::string& productId);
using QZAlertCallback = void (engine::CCObject::*)(bool answer);
