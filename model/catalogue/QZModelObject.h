#pragma once

#include "engine/base/CCGeometry.h"
#include "model/framework/QZModelCompound.h"

class QZPAttributeBoolean;
class QZPAttributeFloat;
class QZPAttributeGroup;
class QZPAttributePoint;

// Base of every model placed on a screen or in a level section: the
// "Transform" attributes with their keyed curves per object state, the
// drawing depth, and what the runtime asks of the object (image and size).
class QZModelObject : public QZModelCompound {
public:
    explicit QZModelObject(std::string_view className = "QZModelObject", std::string_view name = "Untitled");

    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCDictionary* attributesDictionary() override;
    QZModel* duplicate() override;
    void copyAttributes(QZModel* source) override;

    // Transform, keyed per object state; "time" is the object's animation clock.
    virtual void setPosition(const engine::CCPoint& position);
    virtual void addPositionKey(const engine::CCPoint& position, float time, unsigned int state);
    virtual engine::CCPoint positionAt(float time, unsigned int state) const;
    virtual engine::CCPoint positionOffsetAt(float time, unsigned int state) const;
    virtual void setScale(const engine::CCPoint& scale);
    virtual void addScaleKey(const engine::CCPoint& scale, float time, unsigned int state);
    virtual engine::CCPoint scaleAt(float time, unsigned int state) const;
    virtual engine::CCPoint scaleOffsetAt(float time, unsigned int state) const;
    virtual void setRotation(float angle);
    virtual void addRotationKey(float angle, float time, unsigned int state);
    virtual float rotationAt(float time, unsigned int state) const;
    virtual float rotationOffsetAt(float time, unsigned int state) const;
    // Not clamped: image and button runtimes clamp it themselves.
    virtual float opacityAt(float time, unsigned int state) const;
    // The offset of the normal state (0), whatever state the object is in.
    virtual float opacityOffsetAt(float time) const;
    virtual bool isSpawner() const { return false; }
    virtual float spawnInterval() const { return 0.0f; }
    // The sprite container that shows the object, or null.
    virtual QZModel* image() const { return nullptr; }
    // The frame size of the image at its current time, else 100 x 100.
    virtual engine::CCSize contentSize() const;

    bool isHidden() const;
    void setOpacity(float opacity);
    engine::CCPoint randomPosition() const;
    float randomRotation() const;
    int zDepth() const { return m_zDepth; }
    void setZDepth(int depth) { m_zDepth = depth; }
    // positionAt moved toward the nearer edge of the visible area, so objects
    // near a border keep their distance to it on windows of other aspects.
    engine::CCPoint edgeStickPosition(float time, unsigned int state, const engine::CCPoint& visibleOrigin,
                                      const engine::CCSize& visibleSize, const engine::CCSize& designSize) const;
    // The same with the director's visible area and the design size of the
    // project's orientation (landscape 1136 x 640, portrait 640 x 1136).
    engine::CCPoint edgeStickPosition(float time, unsigned int state) const;

    QZPAttributePoint* positionAttribute() const { return m_position; }
    QZPAttributeFloat* rotationAttribute() const { return m_rotation; }
    QZPAttributePoint* scaleAttribute() const { return m_scale; }
    QZPAttributeFloat* opacityAttribute() const { return m_opacity; }
    QZPAttributeBoolean* hiddenAttribute() const { return m_hidden; }
    QZPAttributeBoolean* lockedAttribute() const { return m_locked; }
    QZPAttributeGroup* transformGroup() const { return m_transform; }

protected:
    // For objects placed by position alone: rotation, scale and opacity are
    // hidden and disabled.
    void disableRotationScaleAndOpacity();

private:
    QZPAttributeGroup* m_transform;
    QZPAttributePoint* m_position;
    QZPAttributeFloat* m_rotation;
    QZPAttributePoint* m_scale;
    QZPAttributeFloat* m_opacity;
    QZPAttributeBoolean* m_hidden;
    QZPAttributeBoolean* m_locked;
    int m_zDepth = 0;
};
