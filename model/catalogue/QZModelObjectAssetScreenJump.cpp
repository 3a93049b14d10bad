/*
 * Builds the Menu Jump effect with a polygon shape on a 60 box, a Function enum and a Pause
 * Current World flag that starts off and defaults to off. The getters read them back.
 */
#include "model/catalogue/QZModelObjectAssetScreenJump.h"

#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"

QZModelObjectAssetScreenJump::QZModelObjectAssetScreenJump()
    : QZModelObjectAssetEffect("QZModelObjectAssetScreenJump", "Menu Jump", OwnShape::Polygon, 60)
{
    addAttribute("Properties", kQZPAttributeGroup);
    m_function = addAttributeOf<QZPAttributeEnum>("Function", kQZPAttributeEnum);
    // The second string is the stored key: kNoAction for Default, kStartCheckpointJump for Start
    // Checkpoint.
    m_function->addItem("Default", "kNoAction");
    m_function->addItem("Start Checkpoint", "kStartCheckpointJump");
    m_pauseCurrentWorld = addAttributeOf<QZPAttributeBoolean>("Pause Current World", kQZPAttributeBoolean);
    m_pauseCurrentWorld->setValueAndDefault(false);
}

// Returns the stored key, not the label.
std::string QZModelObjectAssetScreenJump::function() const { return m_function->value(); }
bool QZModelObjectAssetScreenJump::pauseCurrentWorld() const { return m_pauseCurrentWorld->value(); }
