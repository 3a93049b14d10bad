#pragma once

#include "model/catalogue/QZModelComponent.h"

class QZPAttributeEnum;
class QZPAttributeFloat;

// When a unit wakes up and falls asleep again.
class QZModelComponentWakeup : public QZModelComponent {
public:
    QZModelComponentWakeup();

    // Then shows the distances that the selected kinds use.
    void loadAttributes(engine::PropertyListView dictionary) override;

    std::string wakeUpType() const;
    float wakeupDistance() const;
    std::string sleepType() const;
    float sleepDistance() const;

protected:
    QZModelComponent* makeSameClass() const override { return new QZModelComponentWakeup(); }

private:
    QZPAttributeEnum* m_wakeUp;
    QZPAttributeFloat* m_wakeupDistance;
    QZPAttributeEnum* m_sleep;
    QZPAttributeFloat* m_sleepDistance;
};
