#pragma once

#include "model/catalogue/QZModelComponent.h"

class QZPAttributeAnimation;

// The character selector's icons of a character.
class QZModelComponentCharacterIcon : public QZModelComponent {
public:
    QZModelComponentCharacterIcon();

    QZModel* regularIcon() const;
    QZModel* lockedIcon() const;
    QZModel* selectedIcon() const;
    // A null animation leaves the icon as it is.
    void setRegularIcon(QZModel* animation);
    void setLockedIcon(QZModel* animation);

protected:
    QZModelComponent* makeSameClass() const override { return new QZModelComponentCharacterIcon(); }

private:
    QZPAttributeAnimation* m_regular;
    QZPAttributeAnimation* m_locked;
    QZPAttributeAnimation* m_selected;
};
