#include "host/services/QZPModelStoreFacts.h"

// Filled from the model store once the general settings and the screen,
// character and button classes are read here.
std::string QZPModelStoreFacts::projectVersion() const { return std::string(); }
std::string QZPModelStoreFacts::scoreType() const { return std::string(); }
std::vector<std::string> QZPModelStoreFacts::characterPurchaseMethods() const { return {}; }
std::vector<QZPProjectFacts::PowerupRefill> QZPModelStoreFacts::powerupRefills() const { return {}; }
std::vector<QZPProjectFacts::ScreenAds> QZPModelStoreFacts::screenAds() const { return {}; }
std::vector<engine::CCPoint> QZPModelStoreFacts::initialCharacterPositions() const { return {}; }
