#pragma once
// A label on a screen or in the game field: a fixed text, a live score or
// the loading progress in a bitmap font, its transform animated from its
// model (optionally stuck to the nearer window edge), and a single 2-second
// fade-out once it has lived "Autohide" seconds.

#include "objects/QZPObject.h"

class QZModelObjectLabel;

class QZPObjectText : public QZPObject {
public:
    // The tag of the label node among the object's children.
    static constexpr int kLabelTag = 123;

    // A new autoreleased text object; null for a null model.
    static QZPObjectText* create(QZModelObjectLabel* model);

    void update(float dt) override;
    // The life time starts over; a fade that began is not undone.
    void restart() override;
    QZModel* model() const override;
    // The object state whose curves animate the label.
    virtual void setAnimationState(int state) { m_animationState = state; }

    float lifeTime() const { return m_lifeTime; }
    bool isFading() const { return m_fading; }
    int animationState() const { return m_animationState; }

private:
    explicit QZPObjectText(QZModelObjectLabel* model);

    QZModelObjectLabel* m_model; // not retained: the screen or section model owns it
    float m_lifeTime = 0;
    bool m_fading = false;
    int m_animationState = 0;
};
