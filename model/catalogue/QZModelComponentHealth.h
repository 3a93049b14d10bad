#pragma once

#include "model/catalogue/QZModelComponent.h"

class QZPAttributeAnimation;
class QZPAttributeFloat;
class QZPAttributeSound;

// Health and lives of a character; `livesLeft` is the running lives counter.
class QZModelComponentHealth : public QZModelComponent {
public:
    QZModelComponentHealth();

    // Then resets the lives counter to "Lives".
    void loadAttributes(engine::PropertyListView dictionary) override;

    int health() const;
    int lives() const;
    float deathDelay() const;
    QZModel* takingDamageAnimation() const;
    QZModel* takingDamageSound() const;
    int livesLeft() const { return m_livesLeft; }
    void setLivesLeft(int lives) { m_livesLeft = lives; }

protected:
    QZModelComponent* makeSameClass() const override { return new QZModelComponentHealth(); }

private:
    QZPAttributeAnimation* m_takingDamageAnimation;
    QZPAttributeSound* m_takingDamageSound;
    QZPAttributeFloat* m_deathDelay;
    QZPAttributeFloat* m_health;
    QZPAttributeFloat* m_lives;
    int m_livesLeft = 1;
};
