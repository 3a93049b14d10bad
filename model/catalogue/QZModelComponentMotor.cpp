/*
 * Sets up a motor's linear and angular velocity, a trigger event, two hidden multipliers and a
 * hidden affected-asset choice as attributes. The getters read those attributes. refreshOptions
 * adds one affected-asset item for each obstacle asset that the shared model controller knows,
 * keyed by the asset's id.
 */
#include "model/catalogue/QZModelComponentMotor.h"

#include "engine/base/CLocale.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"

using engine::CCPoint;

QZModelComponentMotor::QZModelComponentMotor() : QZModelComponent("QZModelComponentMotor")
{
    // Both velocities pass an extra argument of 1 to addAttributeOf, which the other attributes
    // here leave out.
    m_linearVelocity = addAttributeOf<QZPAttributePoint>("Linear Velocity", kQZPAttributePoint, 1);
    m_angularVelocity = addAttributeOf<QZPAttributeFloat>("Angular Velocity", kQZPAttributeFloat, 1);
    // The event list is fixed here as None, Button and Collision, and refreshOptions does not
    // change it.
    m_event = addAttributeOf<QZPAttributeEnum>("Event", kQZPAttributeEnum);
    m_event->addItem("None", "kEventNone");
    m_event->addItem("Button", "kEventButton");
    m_event->addItem("Collision", "kEventCollision");
    // The multipliers default to identity, (1, 1) and 1, and are hidden from editing.
    m_linearMultiplier = addAttributeOf<QZPAttributePoint>("Linear Multiplier", kQZPAttributePoint);
    m_linearMultiplier->setValueAndDefault(CCPoint(1, 1));
    m_linearMultiplier->setVisible(false);
    m_angularMultiplier = addAttributeOf<QZPAttributeFloat>("Angular Multiplier", kQZPAttributeFloat);
    m_angularMultiplier->setValueAndDefault(1);
    m_angularMultiplier->setVisible(false);
    // Hidden, with None as its only item until refreshOptions runs.
    m_affectedAsset = addAttributeOf<QZPAttributeEnum>("Affected asset", kQZPAttributeEnum);
    m_affectedAsset->addItem("None", "None");
    m_affectedAsset->setVisible(false);
}

void QZModelComponentMotor::refreshOptions()
{
    m_affectedAsset->addItem("None", "None");
    // Each obstacle becomes an item labelled with its name and keyed by its id as an unsigned
    // decimal string; for example, id 12 gives the key "12". None is added first, and the current
    // selection is neither cleared nor set back.
    for (QZModel* asset : QZModelController::sharedInstance()->modelsOfClass("QZModelAssetObstacle")) {
        m_affectedAsset->addItem(asset->name(), engine::formatC("%u", asset->id()));
    }
}

CCPoint QZModelComponentMotor::linearVelocity() const { return m_linearVelocity->value(); }
float QZModelComponentMotor::angularVelocity() const { return m_angularVelocity->value(); }
std::string QZModelComponentMotor::event() const { return m_event->value(); }
CCPoint QZModelComponentMotor::linearMultiplier() const { return m_linearMultiplier->value(); }
float QZModelComponentMotor::angularMultiplier() const { return m_angularMultiplier->value(); }
std::string QZModelComponentMotor::affectedAsset() const { return m_affectedAsset->value(); }
