#pragma once

#include "model/catalogue/QZGameplaySettingsTarget.h"

// The power-up models' way into the live gameplay settings: the nested
// snapshot and the overrides go to QZPGameplaySettings::instance().
class GameplaySettingsTarget : public QZGameplaySettingsTarget {
public:
    void save() override;
    void restore() override;
    void apply(const QZGameplayOverrides& overrides) override;
};
