#pragma once
// The power-up button: gives a power-up from the stored inventory (the
// screen's press handler does the giving), shows the amount left and the
// time to the next refill, and shows itself on a game field only once the
// play went far enough.

#include "screens/QZPObjectButton.h"
#include "screens/QZPShopButtons.h"

#include <string>

class QZModelObjectButtonPowerup;
namespace engine {
class CCLabelBMFont;
}

class QZPObjectButtonPowerup : public QZPObjectButton, public QZPPowerupButtonHandle {
public:
    static QZPObjectButtonPowerup* create(engine::CCNode* normal, engine::CCNode* selected, engine::CCNode* disabled);

    void setModel(QZModelObjectButton* model) override;
    void update(float dt) override;
    void selected() override;

    // QZPPowerupButtonHandle
    QZModelAssetPowerup* powerupAsset() const override { return m_asset; }
    void registerRefill() override;

    engine::CCLabelBMFont* countLabel() const { return m_countLabel; }
    engine::CCLabelBMFont* refillLabel() const { return m_refillLabel; }

    // "hh:mm:ss" of a time left in seconds.
    static std::string refillText(int secondsLeft);

protected:
    void onActivate() override;

private:
    QZPObjectButtonPowerup() = default;
    engine::CCLabelBMFont* addLabel(float raise);
    bool forcesActionOnPress() const;

    QZModelObjectButtonPowerup* m_powerupModel = nullptr; // not retained: the user object holds it
    QZModelAssetPowerup* m_asset = nullptr;               // the store holds it
    engine::CCLabelBMFont* m_countLabel = nullptr;        // a child
    engine::CCLabelBMFont* m_refillLabel = nullptr;       // a child
};
