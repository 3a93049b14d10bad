#pragma once

#include <string>

// What the unlocker and label models need from the higher layers: the
// navigator's destination section, the progress store's character unlocks
// and save, and the global lock states. The host installs an implementation
// at start-up; without one the queries answer "none" and the changes are
// dropped.
class QZPlayerServices {
public:
    virtual ~QZPlayerServices() = default;
    // The level section the navigator is heading for (0 for none).
    virtual int destinationSectionId() const = 0;
    // The section after `sectionId` in its group (0 for none).
    virtual int nextSectionId(int sectionId) const = 0;
    virtual void unlockCharacter(int index) = 0;
    virtual void saveProgress() = 0;
    // The lock state of a key; a key never seen counts as locked (and is
    // entered as such).
    virtual bool& lockStateRef(const std::string& key) = 0;

    // Not owned; null until installed.
    static QZPlayerServices* current();
    static void install(QZPlayerServices* services);
};
