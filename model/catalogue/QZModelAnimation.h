#pragma once

#include "model/framework/QZModel.h"
#include "model/framework/QZModelLinks.h"

namespace engine {
class CCArray;
}

// A layered animation: placed object models (each with its own image and
// keyed transform) drawn in depth order, with a duration, a speed and a
// looped flag.
class QZModelAnimation : public QZModel, public QZAnimationModelLink {
public:
    explicit QZModelAnimation(const std::string& name = std::string());
    ~QZModelAnimation() override;

    // Forwarded to the children only.
    void update(float dt) override;
    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCDictionary* attributesDictionary() override;
    engine::CCDictionary* connectionsDictionary() override;
    void loadConnections(engine::PropertyListView dictionary) override;
    // Unregisters the children, then the animation.
    void unregister() override;
    QZModel* duplicate() override;

    // QZAnimationModelLink
    bool isLooped() const override { return m_looped; }
    void setLooped(bool looped) override { m_looped = looped; }
    void setDuration(float seconds) override { m_duration = seconds; }
    unsigned int childCount() const override;
    void addAnimationChild(QZModel* child) override { addChild(child); }
    void removeAllChildren() override;

    QZModel* childAt(int index) const;
    // Appends and keeps the children sorted by depth.
    void addChild(QZModel* child);
    float duration() const { return m_duration; }
    float animationSpeed() const { return m_animationSpeed; }
    void setAnimationSpeed(float speed) { m_animationSpeed = speed; }

private:
    void sortChildren();

    float m_animationSpeed = 1;
    float m_duration = 0;
    engine::CCArray* m_children;
    bool m_looped = true;
};
