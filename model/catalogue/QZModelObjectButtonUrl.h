/*
 * Declares the web-address button; the protected constructor and urlAttribute let subclasses reuse
 * its setup and reach the URL attribute directly.
 */
#pragma once

#include "model/catalogue/QZModelObjectButton.h"

class QZPAttributeString;

// A button that opens a web address.
class QZModelObjectButtonUrl : public QZModelObjectButton {
public:
    QZModelObjectButtonUrl();
    std::string url() const;

protected:
    QZModelObjectButtonUrl(const std::string& className, const std::string& name);
    // Always creates this exact class, so a subclass must override it for its copies to keep their
    // own type.
    QZModelObjectImage* makeSameClass() const override { return new QZModelObjectButtonUrl(); }
    QZPAttributeString* urlAttribute() const { return m_url; }

private:
    QZPAttributeString* m_url;
};
