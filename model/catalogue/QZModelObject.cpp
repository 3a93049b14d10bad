/*
 * Base placed object: the constructor builds a "Transform" group of position, rotation, scale,
 * hidden, locked and opacity attributes, and zDepth is a plain int saved beside them. Each "At"
 * query adds the attribute's keyed curve value for a time and state to its static value, so the
 * key frames act as offsets on top of that value. edgeStickPosition moves design coordinates onto
 * the director's visible area, so that objects near an edge stay by that edge on screens of
 * another aspect.
 */
#include "model/catalogue/QZModelObject.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "engine/platform/CCDirector.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributePoint.h"

using engine::CCDictionary;
using engine::CCPoint;
using engine::CCSize;

QZModelObject::QZModelObject(std::string_view className, std::string_view name) : QZModelCompound(className, name)
{
    m_transform = addAttributeOf<QZPAttributeGroup>("Transform", kQZPAttributeGroup);
    m_position = addAttributeOf<QZPAttributePoint>("Position", kQZPAttributePoint, 0, m_transform);
    m_rotation = addAttributeOf<QZPAttributeFloat>("Rotation", kQZPAttributeFloat, 0, m_transform);
    m_scale = addAttributeOf<QZPAttributePoint>("Scale", kQZPAttributePoint, 0, m_transform);
    // A scale of (1, 1) as value and default, so an object with no keys shows at unit scale.
    m_scale->setValueAndDefault(CCPoint(1, 1));
    m_hidden = addAttributeOf<QZPAttributeBoolean>("Hidden", kQZPAttributeBoolean, 0, m_transform);
    m_hidden->setValueAndDefault(false);
    // Hidden and locked keep a value of false but are removed from view; opacity stays visible.
    m_hidden->setVisible(false);
    m_locked = addAttributeOf<QZPAttributeBoolean>("Locked", kQZPAttributeBoolean, 0, m_transform);
    m_locked->setValueAndDefault(false);
    m_locked->setVisible(false);
    m_opacity = addAttributeOf<QZPAttributeFloat>("Opacity", kQZPAttributeFloat, 0, m_transform);
    m_opacity->setValueAndDefault(1);
}

void QZModelObject::loadAttributes(engine::PropertyListView dictionary)
{
    QZModel::loadAttributes(dictionary);
    // Unlike the attributes, zDepth is reset to 0 when the dictionary is null.
    m_zDepth = dictionary ? dictionary.valueForKey("zDepth").intValue() : 0;
}

CCDictionary* QZModelObject::attributesDictionary()
{
    CCDictionary* dictionary = QZModel::attributesDictionary();
    dictionary->setObject(engine::CCString::create(engine::formatC("%d", m_zDepth)), "zDepth");
    return dictionary;
}

QZModel* QZModelObject::duplicate()
{
    // Subclasses override this to build their own class, since a copy of this object always has
    // the class name "QZModelObject".
    return QZStoreAccess::registeredCopy(new QZModelObject("QZModelObject", "Untitled"), this);
}

void QZModelObject::copyAttributes(QZModel* source)
{
    QZModel::copyAttributes(source);
    // zDepth is not an attribute, so the base copy skips it; it is copied by hand, and only from
    // another QZModelObject.
    if (auto* object = dynamic_cast<QZModelObject*>(source)) m_zDepth = object->m_zDepth;
}

void QZModelObject::setPosition(const CCPoint& position)
{
    m_position->setValue(position);
}

void QZModelObject::addPositionKey(const CCPoint& position, float time, unsigned int state)
{
    m_position->addKeyFrame(position, time, state);
}

CCPoint QZModelObject::positionAt(float time, unsigned int state) const
{
    // A position of (100, 50) with a keyed offset of (10, -5) gives (110, 45).
    const CCPoint offset = positionOffsetAt(time, state);
    const CCPoint value = m_position->value();
    return CCPoint(value.x + offset.x, value.y + offset.y);
}

CCPoint QZModelObject::positionOffsetAt(float time, unsigned int state) const
{
    return m_position->animatedValue(time, state);
}

void QZModelObject::setScale(const CCPoint& scale)
{
    m_scale->setValue(scale);
}

void QZModelObject::addScaleKey(const CCPoint& scale, float time, unsigned int state)
{
    m_scale->addKeyFrame(scale, time, state);
}

CCPoint QZModelObject::scaleAt(float time, unsigned int state) const
{
    const CCPoint offset = scaleOffsetAt(time, state);
    const CCPoint value = m_scale->value();
    // Scale offsets are added, not multiplied: (1, 1) plus (0.5, 0) gives (1.5, 1).
    return CCPoint(value.x + offset.x, value.y + offset.y);
}

CCPoint QZModelObject::scaleOffsetAt(float time, unsigned int state) const
{
    return m_scale->animatedValue(time, state);
}

void QZModelObject::setRotation(float angle)
{
    m_rotation->setValue(angle);
}

void QZModelObject::addRotationKey(float angle, float time, unsigned int state)
{
    m_rotation->addKeyFrame(angle, time, state);
}

float QZModelObject::rotationAt(float time, unsigned int state) const
{
    return m_rotation->value() + rotationOffsetAt(time, state);
}

float QZModelObject::rotationOffsetAt(float time, unsigned int state) const
{
    return m_rotation->animatedValue(time, state);
}

void QZModelObject::disableRotationScaleAndOpacity()
{
    // The casts give the braced list one common element type, so the loop can go over three
    // attributes of different classes.
    for (QZPAttribute* unused : {static_cast<QZPAttribute*>(m_rotation), static_cast<QZPAttribute*>(m_scale),
                                 static_cast<QZPAttribute*>(m_opacity)}) {
        unused->setVisible(false);
        unused->setEnabled(false);
    }
}

float QZModelObject::opacityAt(float time, unsigned int state) const
{
    // An opacity of 1 with an offset of -0.3 gives 0.7.
    return m_opacity->value() + m_opacity->animatedValue(time, state);
}

float QZModelObject::opacityOffsetAt(float time) const
{
    return m_opacity->animatedValue(time, 0);
}

CCSize QZModelObject::contentSize() const
{
    if (auto* container = dynamic_cast<QZModelSpriteContainer*>(image())) return container->frameSize();
    // Any image that is not a sprite container, or no image at all, gets 100 x 100.
    return CCSize(100, 100);
}

bool QZModelObject::isHidden() const
{
    return m_hidden->value();
}

void QZModelObject::setOpacity(float opacity)
{
    m_opacity->setValue(opacity);
}

CCPoint QZModelObject::randomPosition() const
{
    return m_position->randomValue();
}

float QZModelObject::randomRotation() const
{
    return m_rotation->randomValue();
}

CCPoint QZModelObject::edgeStickPosition(float time, unsigned int state, const CCPoint& visibleOrigin,
                                         const CCSize& visibleSize, const CCSize& designSize) const
{
    CCPoint p = positionAt(time, state);
    const double dw = designSize.width;
    const double dh = designSize.height;
    // Only the outer 30% bands move. With a design width of 1136, a visible width of 1000 and an
    // origin x of 68, x = 1100 keeps its 36 to the right edge: 1000 + 68 - 36 = 1032; x = 100
    // becomes 168; x from 340.8 to 795.2 stays as it is.
    if (p.x > 0.7 * dw) {
        p.x = visibleSize.width + visibleOrigin.x - (designSize.width - p.x);
    } else if (p.x < 0.3 * dw) {
        p.x = p.x + visibleOrigin.x;
    }
    if (p.y > 0.7 * dh) {
        p.y = visibleSize.height + visibleOrigin.y - (designSize.height - p.y);
    } else if (p.y < 0.3 * dh) {
        p.y = p.y + visibleOrigin.y;
    }
    return p;
}

CCPoint QZModelObject::edgeStickPosition(float time, unsigned int state) const
{
    const QZModelGeneralSettings* settings = QZModelGeneralSettings::instance();
    // Orientation 0 is taken as landscape; with no settings instance the portrait size is used.
    const bool landscape = settings && settings->orientation() == 0;
    const CCSize design = landscape ? CCSize(1136, 640) : CCSize(640, 1136);
    const engine::CCDirector* director = engine::CCDirector::sharedDirector();
    return edgeStickPosition(time, state, director->getVisibleOrigin(), director->getVisibleSize(), design);
}
