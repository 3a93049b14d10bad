/*
 * Runs the power-up button. It shows the power-up's inventory count and a refill countdown as
 * labels, starts refills in the progress store, and fires its action either on press or on
 * release. setModel finds the asset from the model's selection text, adds the labels the model
 * asks for and primes the display. Every update then recomputes visibility, the enabled state and
 * both labels from the progress store and the current score record.
 */
#include "screens/buttons/QZPObjectButtonPowerup.h"

#include "screens/buttons/MakeButton.h"
#include "engine/scene/CCLabelBMFont.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelObjectButtonPowerup.h"
#include "model/framework/QZPAttributeFloat.h"
#include "screens/QZPScreen.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/buttons/StoreLookup.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"

#include <cstdio>

QZPObjectButtonPowerup* QZPObjectButtonPowerup::create(engine::CCNode* normal, engine::CCNode* selected,
                                                       engine::CCNode* disabled)
{
    return makeButton(new QZPObjectButtonPowerup(), normal, selected, disabled);
}

std::string QZPObjectButtonPowerup::refillText(int secondsLeft)
{
    char text[48];
    // Hours, minutes and seconds from a second count: 3725 becomes "01:02:05".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", secondsLeft / 3600, secondsLeft % 3600 / 60, secondsLeft % 60);
    return text;
}

engine::CCLabelBMFont* QZPObjectButtonPowerup::addLabel(float raise)
{
    engine::CCLabelBMFont* label = StoreLookup::labelOfFirstFont();
    // Null when no font can supply a label; callers keep the null and skip that label from then
    // on.
    if (!label) return nullptr;
    const engine::CCPoint offset = m_powerupModel->labelOffset();
    const engine::CCSize size = getContentSize();
    label->setAnchorPoint(engine::CCPoint(0.5f, 0));
    label->setScale(m_powerupModel->labelScale());
    // Anchored at its bottom centre and placed at the button's centre plus the model's offset,
    // lifted by raise: 0 for the count label, 30 for the refill label above it.
    label->setPosition(engine::CCPoint(size.width / 2 + offset.x, size.height / 2 + offset.y + raise));
    addChild(label);
    return label;
}

void QZPObjectButtonPowerup::setModel(QZModelObjectButton* model)
{
    QZPObjectButton::setModel(model);
    m_powerupModel = dynamic_cast<QZModelObjectButtonPowerup*>(model);
    if (!m_powerupModel) return;
    QZPSettingsController* progress = QZPSettingsController::shared();
    if (!m_powerupModel->unlimitedUse()) m_countLabel = addLabel(0);
    m_asset = StoreLookup::powerupByIdText(m_powerupModel->powerupSelection());
    if (m_asset && m_countLabel)
        m_countLabel->setString(std::to_string(progress->inventoryAmount(m_asset)).c_str());
    if (m_powerupModel->refillTimeout() > 0) {
        m_refillLabel = addLabel(30);
        // A refill starts only while the amount is below the model's maximum.
        if (m_asset && progress->inventoryAmount(m_asset) < m_powerupModel->maxRefill())
            progress->startRefill(m_asset->id(), m_powerupModel->refillTimeout(), m_powerupModel->maxRefill());
    }
    update(0);
}

void QZPObjectButtonPowerup::registerRefill()
{
    if (!m_powerupModel || !m_asset || m_powerupModel->refillTimeout() <= 0) return;
    QZPSettingsController::shared()->startRefill(m_asset->id(), m_powerupModel->refillTimeout(),
                                                 m_powerupModel->maxRefill());
}

bool QZPObjectButtonPowerup::forcesActionOnPress() const
{
    return m_powerupModel && m_powerupModel->forceActionOnPress();
}

void QZPObjectButtonPowerup::selected()
{
    QZPObjectButton::selected();
    // With force-on-press the action fires on selection and onActivate below skips it, so one
    // press fires it once.
    if (forcesActionOnPress()) QZPObjectButton::onActivate();
}

void QZPObjectButtonPowerup::onActivate()
{
    if (!forcesActionOnPress()) QZPObjectButton::onActivate();
}

void QZPObjectButtonPowerup::update(float dt)
{
    QZPObjectButton::update(dt);
    if (!m_powerupModel) return;

    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    const auto* threshold = m_powerupModel->attributeNamed<QZPAttributeFloat>("Visibility Threshold");
    const float t = threshold ? threshold->value() : 0;
    if (t > 0 && navigator->gameField()) {
        const QZPScoreValue<float>& distance = currentScoreRecord().distance;
        // The threshold is a percentage of the best distance: with 50 and a best of 200, the
        // button shows from a session distance of 100.
        setVisible(distance.session >= t / 100 * distance.best);
        if (!isVisible()) return;
    } else {
        setVisible(true);
    }

    if (!m_asset) return;
    QZPSettingsController* progress = QZPSettingsController::shared();
    const int amount = progress->inventoryAmount(m_asset);
    // An empty limited power-up is disabled. Otherwise it is enabled, unless the current UI layer
    // is a QZPScreen whose buttons are off; then its state is left as it was.
    if (amount <= 0 && !m_powerupModel->unlimitedUse()) {
        setEnabled(false);
    } else {
        const auto* layer = dynamic_cast<QZPScreen*>(navigator->currentUiLayer());
        if (!layer || layer->buttonsEnabled()) setEnabled(true);
    }
    if (m_countLabel) m_countLabel->setString(std::to_string(amount).c_str());
    if (m_refillLabel) {
        // The countdown shows only while the amount is below the refill maximum.
        const bool refilling = amount < m_powerupModel->maxRefill();
        m_refillLabel->setVisible(refilling);
        if (refilling) m_refillLabel->setString(refillText(progress->refillSecondsLeft(m_asset->id())).c_str());
    }
}
