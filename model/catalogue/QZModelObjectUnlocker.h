#pragma once

#include "model/catalogue/QZModelObject.h"

class QZPAttributeEnum;

// Placed on a screen: unlocks a character or a lock button whenever that
// screen is built.
class QZModelObjectUnlocker : public QZModelObject {
public:
    QZModelObjectUnlocker();

    // Then refreshes both choice lists.
    void loadConnections(engine::PropertyListView dictionary) override;
    QZModel* duplicate() override;
    engine::CCSize contentSize() const override { return engine::CCSize(60, 60); }

    std::string unlockType() const;
    std::string object() const;

    // Unlocks every character asset named "Object" (by its index among the
    // character assets) and saves the progress.
    void applyCharacterUnlock() const;
    // Unlocks the lock button named "Object", or the lock buttons of the
    // destination (or next) section.
    void applyButtonUnlock() const;

    void refreshCharacterChoices();
    void refreshButtonChoices();
    static void refreshAllButtonChoices();
    static void refreshAllCharacterChoices();

private:
    QZPAttributeEnum* m_unlockType;
    QZPAttributeEnum* m_object;
};
