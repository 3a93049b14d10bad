#pragma once
// One background of a game field: an endless horizontal strip of one
// repeated image that scrolls at its own speed ("Speed") and with the
// camera, turned with the layer's rotation. Enough tiles to cover the
// screen along the layer's axis plus three tile widths go to a parallax
// scroll node, which wraps them round.

#include "objects/QZPObject.h"

class CCParallaxScrollNode;
class QZModelObjectBackground;

class QZPObjectBackgroundLayer : public QZPObject {
public:
    // A new layer with one reference for the caller (the game field keeps it
    // in its list); null for a null model.
    static QZPObjectBackgroundLayer* create(QZModelObjectBackground* model);
    ~QZPObjectBackgroundLayer() override;

    // The automatic scroll; replaces the object update.
    void update(float dt) override;
    // Scroll by the camera's movement `v` (its x plus y).
    void scrollBy(float v, float dt);
    // Back to the position after construction.
    void restart() override;
    QZModel* model() const override;
    // Distance from the model's position to the design-screen edge along the
    // layer's axis: before it for a negative direction, after it for 1 or more.
    float edgeDistance(int direction) const;

    CCParallaxScrollNode* scrollNode() const { return m_scrollNode; }
    const engine::CCPoint& startPosition() const { return m_startPosition; }

private:
    explicit QZPObjectBackgroundLayer(QZModelObjectBackground* model);
    void buildStrip();

    QZModelObjectBackground* m_model; // not retained: the scene model owns it
    CCParallaxScrollNode* m_scrollNode = nullptr; // retained
    engine::CCPoint m_startPosition;
};
