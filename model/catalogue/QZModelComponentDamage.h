#pragma once

#include "model/catalogue/QZModelComponent.h"

class QZPAttributeFloat;

// The damage a shot or an enemy deals, and the invulnerability it gives.
class QZModelComponentDamage : public QZModelComponent {
public:
    QZModelComponentDamage();

    int damage() const;
    float damageDelay() const;
    void setDamage(int damage);
    void setDamageDelay(float seconds);

protected:
    QZModelComponent* makeSameClass() const override { return new QZModelComponentDamage(); }

private:
    QZPAttributeFloat* m_damage;
    QZPAttributeFloat* m_damageDelay;
};
