#pragma once

#include "model/catalogue/QZModelAsset.h"

class QZPAttributeAnimation;
class QZPAttributeSound;

// The asset of platforms, enemies, decorations and bullets (placed as units).
class QZModelAssetObstacle : public QZModelAsset {
public:
    explicit QZModelAssetObstacle(const std::string& name = "Obstacle");

    // A registered copy of this class with the attribute values copied.
    QZModel* duplicate() override;

    // The container that "Idle Animation" wraps, or null.
    QZModel* image() const override;

    QZModel* idleAnimation() const;
    QZModel* defeatedAnimation() const;
    QZModel* idleSound() const;
    QZModel* deathSound() const;
    QZModel* wakeUpSound() const;
    // A null animation leaves "Idle Animation" as it is.
    void setIdleAnimation(QZModel* animation);
    // Wraps the container as the idle animation and appends a box of its frame
    // size to the collision shape (a 10 x 10 box without a container).
    void setImageAndFitShape(QZModel* container);

private:
    QZPAttributeAnimation* m_idleAnimation;
    QZPAttributeAnimation* m_defeatedAnimation;
    QZPAttributeSound* m_idleSound;
    QZPAttributeSound* m_deathSound;
    QZPAttributeSound* m_wakeUpSound;
};
