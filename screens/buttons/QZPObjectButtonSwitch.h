#pragma once
// The switch: each press toggles it and sends the component action "switch
// on" (11) or "switch off" (12) to the input subscribers, with the switch as
// sender. Its state lives in the global switch states under its model, so a
// switch built again for the same model keeps it until the next scene. A new
// switch is on: its first press switches it off.

#include "screens/QZPObjectButton.h"

class QZPObjectButtonSwitch : public QZPObjectButton {
public:
    static QZPObjectButtonSwitch* create(engine::CCNode* normal, engine::CCNode* selected, engine::CCNode* disabled);

    void setModel(QZModelObjectButton* model) override;
    void selected() override;
    void unselected() override;

    bool isOn() const { return m_on; }

protected:
    void onActivate() override {}

private:
    QZPObjectButtonSwitch() = default;

    bool m_on = true;
};
