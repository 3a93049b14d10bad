#pragma once

#include "model/catalogue/QZPlayerServices.h"

// What the unlocker and label models ask of the running player: the shared
// navigator's sections, the progress store's unlocks and save, the global
// lock states.
class NavigatorPlayerServices : public QZPlayerServices {
public:
    int destinationSectionId() const override;
    int nextSectionId(int sectionId) const override;
    // A negative index names no character and changes nothing.
    void unlockCharacter(int index) override;
    void saveProgress() override;
    bool& lockStateRef(const std::string& key) override;
};
