/*
 * A button whose action controls are hidden and that carries a "URL" string attribute instead,
 * read back by url().
 */
#include "model/catalogue/QZModelObjectButtonUrl.h"

#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributeString.h"

QZModelObjectButtonUrl::QZModelObjectButtonUrl() : QZModelObjectButtonUrl("QZModelObjectButtonUrl", "Url Button") {}

// The public constructor passes this class's own names here; a subclass passes its names and gets
// the same setup.
QZModelObjectButtonUrl::QZModelObjectButtonUrl(const std::string& className, const std::string& name)
    : QZModelObjectButton(className, name)
{
    actionGroup()->hide();
    actionAttribute()->hide();
    m_url = addAttributeOf<QZPAttributeString>("URL", kQZPAttributeString);
}

std::string QZModelObjectButtonUrl::url() const
{
    return m_url->value();
}
