#pragma once

#include "model/framework/QZPAttribute.h"

// A reference to an animation model ("QZModelAnimation"); it can also wrap a
// single sprite container as a one-image animation.
class QZPAttributeAnimation : public QZPAttribute {
public:
    QZPAttributeAnimation(QZModel* model, int option);

    QZModel* value() const { return m_animation; }
    QZModel* animation() const { return m_animation; }
    bool looped() const { return m_looped; }
    void setAnimation(QZModel* animation);
    void setLooped(bool looped);
    void setSprite(QZModel* container);
    // The wrapped container while the animation has at least one child.
    QZModel* sprite() const;

    void loadLinks(engine::PropertyListView entry) override;
    engine::CCDictionary* linksDictionary() const override;
    void unlinkAll() override;
    void copyFrom(const QZPAttribute* source) override;

private:
    QZModel* m_animation = nullptr;
    QZModel* m_sprite = nullptr;
    bool m_looped = true;
};
