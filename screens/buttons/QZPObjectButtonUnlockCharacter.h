#pragma once
// The character-unlock button: shows one character's icon in its locked,
// unlocked or selected look. Pressed while locked it buys the character by
// its purchase method; pressed while unlocked it selects it.

#include "screens/QZPObjectButton.h"

#include <string>

class QZModel;
class QZModelObjectButtonCharacterUnlock;
class QZPAnimationObject;

class QZPObjectButtonUnlockCharacter : public QZPObjectButton {
public:
    enum Look { kNoLook = 0, kUnlocked = 1, kLocked = 2, kSelected = 3 };

    static QZPObjectButtonUnlockCharacter* create();
    ~QZPObjectButtonUnlockCharacter() override;

    void setModel(QZModelObjectButton* model) override;
    void update(float dt) override;

    void buy(int index);
    void unlockSelected();
    void setLook(int look);

    int look() const { return m_look; }
    int characterIndex() const { return m_characterIndex; }
    QZPAnimationObject* regularIcon() const { return m_regularIcon; }
    QZPAnimationObject* lockedIcon() const { return m_lockedIcon; }
    QZPAnimationObject* selectedIcon() const { return m_selectedIcon; }

protected:
    void onActivate() override;

private:
    QZPObjectButtonUnlockCharacter() = default;
    QZPAnimationObject* makeIcon(QZModel* animation);
    float modelOpacity() const;
    void purchaseFinished(const std::string&) { unlockSelected(); }

    QZModelObjectButtonCharacterUnlock* m_unlockModel = nullptr; // not retained: the user object holds it
    QZPAnimationObject* m_regularIcon = nullptr;                 // children, or null
    QZPAnimationObject* m_lockedIcon = nullptr;
    QZPAnimationObject* m_selectedIcon = nullptr;
    int m_look = kNoLook;
    int m_characterIndex = 0;
    bool m_pendingUnlock = false;
    int m_pendingCountdown = 0;
};
