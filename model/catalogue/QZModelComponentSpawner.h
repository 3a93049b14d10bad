#pragma once

#include "model/catalogue/QZModelComponent.h"

class QZPAttributeEnum;
class QZPAttributeFloat;

// How often and when a unit spawns copies of itself.
class QZModelComponentSpawner : public QZModelComponent {
public:
    QZModelComponentSpawner();

    // A random sample: the value plus a random share of the variance.
    float spawnRate() const;
    std::string spawnAction() const;
    void setSpawnRate(float seconds);
    void setSpawnAction(const std::string& key);

protected:
    QZModelComponent* makeSameClass() const override { return new QZModelComponentSpawner(); }

private:
    QZPAttributeFloat* m_spawnRate;
    QZPAttributeEnum* m_spawnAction;
};
