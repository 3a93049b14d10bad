/*
 * Models a social-page button built on the URL button. It hides the inherited action group and
 * action enum, renames the URL attribute to Facebook URL, and adds a Facebook ID string that
 * facebookId reads back.
 */
#include "model/catalogue/QZModelObjectButtonFacebook.h"

#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributeString.h"

QZModelObjectButtonFacebook::QZModelObjectButtonFacebook()
    : QZModelObjectButtonUrl("QZModelObjectButtonFacebook", "Facebook Button")
{
    actionGroup()->hide();
    actionAttribute()->hide();
    urlAttribute()->setName("Facebook URL");
    m_facebookId = addAttributeOf<QZPAttributeString>("Facebook ID", kQZPAttributeString);
}

std::string QZModelObjectButtonFacebook::facebookId() const
{
    return m_facebookId->value();
}
