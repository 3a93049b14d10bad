#pragma once
// The web-link button: opens its model's address (nothing is shown on this
// platform). It calls no target.

#include "screens/QZPObjectButton.h"

class QZPObjectButtonUrl : public QZPObjectButton {
public:
    static QZPObjectButtonUrl* create(engine::CCNode* normal, engine::CCNode* selected, engine::CCNode* disabled);

protected:
    void onActivate() override;

private:
    QZPObjectButtonUrl() = default;
};
