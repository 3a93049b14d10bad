#pragma once

#include "services/QZPProjectFacts.h"

// The project facts read from the shared model store by class and attribute
// names, so that they answer whatever catalogue classes are registered.
class QZPModelStoreFacts : public QZPProjectFacts {
public:
    std::string projectVersion() const override;
    std::string scoreType() const override;
    std::vector<std::string> characterPurchaseMethods() const override;
    std::vector<PowerupRefill> powerupRefills() const override;
    std::vector<ScreenAds> screenAds() const override;
    std::vector<engine::CCPoint> initialCharacterPositions() const override;
};
