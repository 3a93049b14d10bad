#pragma once

#include "model/catalogue/QZModelObjectButtonUrl.h"

// A button that opens a social page ("Facebook URL" and "Facebook ID").
class QZModelObjectButtonFacebook : public QZModelObjectButtonUrl {
public:
    QZModelObjectButtonFacebook();
    std::string facebookId() const;

protected:
    QZModelObjectImage* makeSameClass() const override { return new QZModelObjectButtonFacebook(); }

private:
    QZPAttributeString* m_facebookId;
};
