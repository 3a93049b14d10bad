/*
 * Holds a character's regular, locked and selected icons as three animation attributes. The
 * getters return each attribute's animation, and setters exist only for the regular and locked
 * icons.
 */
#include "model/catalogue/QZModelComponentCharacterIcon.h"

#include "model/framework/QZPAttributeAnimation.h"

QZModelComponentCharacterIcon::QZModelComponentCharacterIcon() : QZModelComponent("QZModelComponentCharacterIcon")
{
    m_regular = addAttributeOf<QZPAttributeAnimation>("Regular Icon", kQZPAttributeAnimation);
    m_locked = addAttributeOf<QZPAttributeAnimation>("Locked Icon", kQZPAttributeAnimation);
    m_selected = addAttributeOf<QZPAttributeAnimation>("Selected Icon", kQZPAttributeAnimation);
}

QZModel* QZModelComponentCharacterIcon::regularIcon() const { return m_regular->animation(); }
QZModel* QZModelComponentCharacterIcon::lockedIcon() const { return m_locked->animation(); }
// The selected icon has no setter here, so it changes only through its attribute.
QZModel* QZModelComponentCharacterIcon::selectedIcon() const { return m_selected->animation(); }
void QZModelComponentCharacterIcon::setRegularIcon(QZModel* animation) { m_regular->setAnimation(animation); }
void QZModelComponentCharacterIcon::setLockedIcon(QZModel* animation) { m_locked->setAnimation(animation); }
