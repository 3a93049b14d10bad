#pragma once

#include "engine/scene/CCNode.h"

#include <memory>

class EventObserverContext;
class QZModelObjectEventObserver;

// Watches for its model's event (game over, a score limit, the last level
// section of a world, a repeated showing of its screen) and then sends the
// current UI layer through the output that carries the model's name.
class QZPObjectEventObserver : public engine::CCNode {
public:
    // A null context reads the shared navigator, progress store and scores.
    static QZPObjectEventObserver* create(QZModelObjectEventObserver* model,
                                          std::shared_ptr<EventObserverContext> context = nullptr);

    virtual void setModel(QZModelObjectEventObserver* model) { m_model = model; }
    QZModelObjectEventObserver* model() const { return m_model; }
    // False once a once-only event has been tested.
    bool armed() const { return m_armed; }

    void update(float dt) override;

private:
    QZPObjectEventObserver() = default;
    // True when the section is the last one of its world in store order.
    bool isLastSection(int sectionId) const;
    void redirect();

    QZModelObjectEventObserver* m_model = nullptr; // not retained: the screen model owns it
    bool m_armed = true;
    std::shared_ptr<EventObserverContext> m_context;
};
