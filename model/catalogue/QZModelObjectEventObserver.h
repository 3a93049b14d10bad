#pragma once

#include "model/catalogue/QZModelObject.h"

class QZPAttributeBoolean;
class QZPAttributeEnum;
class QZPAttributeFloat;

// Watches a game event (game over, a score limit, the last scene, a replay)
// and follows its output in the screen graph.
class QZModelObjectEventObserver : public QZModelObject {
public:
    QZModelObjectEventObserver();

    // Then shows "Plays Before Redirect" only for the replay event.
    void loadAttributes(engine::PropertyListView dictionary) override;
    QZModel* duplicate() override;
    engine::CCSize contentSize() const override { return engine::CCSize(60, 60); }

    std::string eventType() const;
    std::string function() const;
    float limitNumber() const;
    int playsBeforeRedirect() const;
    bool pauseCurrentWorld() const;

private:
    QZPAttributeEnum* m_eventType;
    QZPAttributeFloat* m_limitNumber;
    QZPAttributeFloat* m_playsBeforeRedirect;
    QZPAttributeEnum* m_function;
    QZPAttributeBoolean* m_pauseCurrentWorld;
};
