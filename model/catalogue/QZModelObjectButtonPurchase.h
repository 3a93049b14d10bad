#pragma once

#include "model/catalogue/QZModelObjectButton.h"

class QZPAttributeString;

// A button that buys a power-up or the removal of ads, shown on every n-th
// visit of its screen when "Interval" is set.
class QZModelObjectButtonPurchase : public QZModelObjectButton {
public:
    QZModelObjectButtonPurchase();

    // Then reads the old in-app flag and resets the visit counter.
    void loadAttributes(engine::PropertyListView dictionary) override;

    std::string powerupSelection() const { return action(); }
    std::string type() const;
    bool buyAndUse() const;
    int quantity() const;
    float price() const;
    QZModel* purchaseCompleteSound() const;
    bool isInAppPurchase() const;
    bool isRewardedVideo() const;
    bool oneTimePurchase() const;
    std::string storeIdentifier() const;
    int interval() const;

    void resetVisitCounter();
    void countVisit();
    void hideUntilNextVisit() { m_hiddenUntilNextVisit = true; }
    bool isDueThisVisit() const;
    int visitCounter() const { return m_visitCounter; }

    void refreshPowerupChoices();
    static void refreshAll();

protected:
    QZModelObjectImage* makeSameClass() const override { return new QZModelObjectButtonPurchase(); }

private:
    QZPAttributeEnum* m_type;
    QZPAttributeFloat* m_visibilityThreshold;
    QZPAttributeFloat* m_interval;
    QZPAttributeBoolean* m_buyAndUse;
    QZPAttributeFloat* m_quantity;
    QZPAttributeSound* m_purchaseComplete;
    QZPAttributeEnum* m_purchaseMethod;
    QZPAttributeFloat* m_price;
    QZPAttributeBoolean* m_oneTimePurchase;
    QZPAttributeString* m_storeIdentifier;
    QZPAttributeEnum* m_adNetwork;
    int m_visitCounter = 0;
    bool m_hiddenUntilNextVisit = false;
};
