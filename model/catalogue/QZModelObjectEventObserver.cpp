/*
 * Describes a game-event observer. The constructor sets the default name, turns off rotation,
 * scale and opacity, and fills the event type and function enums. "Limit Number" and "Plays Before
 * Redirect" start hidden. After each load, loadAttributes shows "Plays Before Redirect" only when
 * the event type is "kSecondPlay". The getters return the raw enum keys and the numeric settings.
 */
#include "model/catalogue/QZModelObjectEventObserver.h"

#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeString.h"

QZModelObjectEventObserver::QZModelObjectEventObserver() : QZModelObject("QZModelObjectEventObserver", "Untitled")
{
    nameAttribute()->setValue("Event Observer");
    disableRotationScaleAndOpacity();
    addAttribute("Properties", kQZPAttributeGroup);
    m_eventType = addAttributeOf<QZPAttributeEnum>("Event Type", kQZPAttributeEnum);
    // Each row is written key first and label second.
    const char* const items[][2] = {{"kGameOver", "Game Over"},
                                    {"kScoreSessionDistance", "Session Distance"},
                                    {"kScoreSessionPoints", "Session Points"},
                                    {"kScoreSessionCoins", "Session Coins"},
                                    {"kScoreTotalDistance", "Total Distance"},
                                    {"kScoreTotalPoints", "Total Points"},
                                    {"kScoreTotalCoins", "Total Coins"},
                                    {"kScoreBestDistance", "Best Distance"},
                                    {"kScoreBestPoints", "Best Points"},
                                    {"kScoreBestCoins", "Best Coins"},
                                    {"kLastScene", "Last Scene"},
                                    {"kSecondPlay", "Redirect"}};
    // addItem takes the label first, so the loop swaps the two columns of each row.
    for (const auto& item : items) m_eventType->addItem(item[1], item[0]);
    m_limitNumber = addAttributeOf<QZPAttributeFloat>("Limit Number", kQZPAttributeFloat);
    m_limitNumber->setValueAndDefault(1000);
    m_limitNumber->setVisible(false);
    m_playsBeforeRedirect = addAttributeOf<QZPAttributeFloat>("Plays Before Redirect", kQZPAttributeFloat);
    m_playsBeforeRedirect->setValueAndDefault(1);
    // Whether this field shows is decided again by loadAttributes after every load.
    m_playsBeforeRedirect->setVisible(false);
    addAttribute("Function", kQZPAttributeGroup);
    m_function = addAttributeOf<QZPAttributeEnum>("Function", kQZPAttributeEnum);
    m_function->addItem("Default", "kNoAction");
    m_function->addItem("Start Checkpoint", "kStartCheckpointEvent");
    m_pauseCurrentWorld = addAttributeOf<QZPAttributeBoolean>("Pause Current World", kQZPAttributeBoolean);
    // New observers pause the current world unless the editor turns it off.
    m_pauseCurrentWorld->setValueAndDefault(true);
}

void QZModelObjectEventObserver::loadAttributes(engine::PropertyListView dictionary)
{
    QZModelObject::loadAttributes(dictionary);
    // A file saved with "kSecondPlay" shows the field, and any other event hides it. Changing the
    // event later does not pass through this method.
    m_playsBeforeRedirect->setVisible(m_eventType->valueRef() == "kSecondPlay");
}

QZModel* QZModelObjectEventObserver::duplicate()
{
    return QZStoreAccess::registeredCopy(new QZModelObjectEventObserver(), this);
}

std::string QZModelObjectEventObserver::eventType() const { return m_eventType->value(); }
std::string QZModelObjectEventObserver::function() const { return m_function->value(); }
float QZModelObjectEventObserver::limitNumber() const { return m_limitNumber->value(); }
// Stored as a float attribute and handed out as a whole number.
int QZModelObjectEventObserver::playsBeforeRedirect() const { return m_playsBeforeRedirect->intValue(); }
bool QZModelObjectEventObserver::pauseCurrentWorld() const { return m_pauseCurrentWorld->value(); }
