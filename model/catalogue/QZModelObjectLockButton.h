#pragma once

#include "model/catalogue/QZModelObjectButton.h"

class QZPAttributeString;

// A navigating button that stays locked until the player pays for it or an
// unlocker opens it. Its lock state lives in the global lock states under
// the model's name.
class QZModelObjectLockButton : public QZModelObjectButton {
public:
    QZModelObjectLockButton();

    bool isNavigationButton() const override { return true; }

    QZModel* lockedImage() const;
    QZModel* lockedImageSelected() const;
    std::string unlockMethod() const;
    int price() const;
    std::string storeIdentifier() const;
    std::string destination() const;
    std::string world() const;
    std::string scene() const;
    bool autoFollow() const;
    bool autoLock() const;

protected:
    QZModelObjectImage* makeSameClass() const override { return new QZModelObjectLockButton(); }

private:
    QZPAttributeSprite* m_lockedImage;
    QZPAttributeSprite* m_lockedImageSelected;
    QZPAttributeEnum* m_unlock;
    QZPAttributeFloat* m_price;
    QZPAttributeString* m_storeIdentifier;
    QZPAttributeEnum* m_destination;
    QZPAttributeEnum* m_world;
    QZPAttributeEnum* m_scene;
    QZPAttributeBoolean* m_autoFollow;
    QZPAttributeBoolean* m_autoLock;
};
