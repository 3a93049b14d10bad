#pragma once
// The social-page button: opens its model's page by address and id (nothing
// is shown on this platform). It calls no target.

#include "screens/QZPObjectButton.h"

class QZPObjectButtonFacebook : public QZPObjectButton {
public:
    static QZPObjectButtonFacebook* create(engine::CCNode* normal, engine::CCNode* selected, engine::CCNode* disabled);

protected:
    void onActivate() override;

private:
    QZPObjectButtonFacebook() = default;
};
