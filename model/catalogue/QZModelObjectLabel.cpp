/*
 * Describes a bitmap-font label whose Action enum picks what it shows: user text, a score, or the
 * start scene's name. The Action value decides which attributes are visible through
 * updateAttributeVisibility, which loading calls, and how createLabel fills the string. Font and
 * world choices are read from the model controller's fonts and scene nodes. m_calculatedSize is
 * shared state: contentSize resets it to 100 x 100 whenever the label isn't user text with a font
 * and text, and attributesDictionary saves it only when it differs from that default.
 */
#include "model/catalogue/QZModelObjectLabel.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "engine/scene/CCLabelBMFont.h"
#include "model/catalogue/QZModelFont.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/catalogue/QZPlayerServices.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZNode.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeString.h"

using engine::CCDictionary;
using engine::CCSize;

// The score, world and alignment attributes start hidden until updateAttributeVisibility shows the
// ones the action needs. Font choices are filled here, and world choices too when auto refresh is
// on.
QZModelObjectLabel::QZModelObjectLabel() : QZModelObject("QZModelObjectLabel", "Untitled")
{
    m_action = addAttributeOf<QZPAttributeEnum>("Action", kQZPAttributeEnum);
    m_action->addItem("User Text", "kCustomVector");
    m_action->addItem("Score", "kScoreVector");
    m_action->addItem("Start Scene Name", "kStartSceneName");
    m_world = addAttributeOf<QZPAttributeEnum>("World", kQZPAttributeEnum);
    m_world->setVisible(false);
    m_scoreType = addAttributeOf<QZPAttributeEnum>("Score Type", kQZPAttributeEnum);
    m_scoreType->addItem("Distance", "kScoreDistance");
    m_scoreType->addItem("Points", "kScorePoints");
    m_scoreType->addItem("Coins", "kScoreCoins");
    m_scoreType->setVisible(false);
    m_amount = addAttributeOf<QZPAttributeEnum>("Amount", kQZPAttributeEnum);
    m_amount->addItem("Best", "kScoreBest");
    m_amount->addItem("Current", "kScoreCurrent");
    m_amount->addItem("Total", "kScoreTotal");
    m_amount->setVisible(false);
    m_alignment = addAttributeOf<QZPAttributeEnum>("Alignment", kQZPAttributeEnum);
    m_alignment->addItem("Left", "kCCTextAlignmentLeft");
    m_alignment->addItem("Center", "kCCTextAlignmentCenter");
    m_alignment->addItem("Right", "kCCTextAlignmentRight");
    m_alignment->setVisible(false);
    m_text = addAttributeOf<QZPAttributeString>("Text", kQZPAttributeString);
    m_font = addAttributeOf<QZPAttributeEnum>("Font", kQZPAttributeEnum);
    m_tracking = addAttributeOf<QZPAttributeFloat>("Tracking", kQZPAttributeFloat);
    m_stickToEdge = addAttributeOf<QZPAttributeBoolean>("Stick To Edge", kQZPAttributeBoolean);
    m_autohide = addAttributeOf<QZPAttributeFloat>("Autohide", kQZPAttributeFloat);
    refreshFontChoices();
    refreshWorldChoices();
}

void QZModelObjectLabel::loadAttributes(engine::PropertyListView dictionary)
{
    QZModelObject::loadAttributes(dictionary);
    // Visibility is updated before the null check, so a load without a dictionary still shows the
    // attributes that suit the default action.
    updateAttributeVisibility();
    if (!dictionary) return;
    const engine::PropertyListText size = dictionary.valueForKey("calculatedSize");
    // A missing or empty "calculatedSize" keeps the current size, which is 100 x 100 on a fresh
    // label.
    if (size.length() > 0) m_calculatedSize = size.sizeValue();
}

CCDictionary* QZModelObjectLabel::attributesDictionary()
{
    CCDictionary* dictionary = QZModelObject::attributesDictionary();
    // The size is stored only for non-empty user text whose size is not the default. For example,
    // 240 x 32 is saved as "{240.000,32.000}", while 100 x 100 is left out and comes back as the
    // member's default on load.
    if (m_action->valueRef() == "kCustomVector" && !m_text->valueRef().empty() &&
        (m_calculatedSize.width != 100 || m_calculatedSize.height != 100)) {
        dictionary->setObject(engine::CCString::create(engine::formatC("{%.3f,%.3f}", m_calculatedSize.width,
                                                                       m_calculatedSize.height)),
                              "calculatedSize");
    }
    return dictionary;
}

void QZModelObjectLabel::loadConnections(engine::PropertyListView dictionary)
{
    QZModelObject::loadConnections(dictionary);
    // Fonts are offered only after the base connections have loaded.
    refreshFontChoices();
}

QZModel* QZModelObjectLabel::duplicate()
{
    return QZStoreAccess::registeredCopy(new QZModelObjectLabel(), this);
}

CCSize QZModelObjectLabel::contentSize() const
{
    // The Font value is the font's decimal id as a string, parsed back with intValue; an id that
    // doesn't resolve to a QZModelFont counts as no font.
    const bool hasFont = dynamic_cast<QZModelFont*>(QZModelController::sharedInstance()->modelById(
                             static_cast<unsigned int>(engine::CCString(m_font->value()).intValue()))) != nullptr;
    if (!hasFont || m_action->valueRef() != "kCustomVector" || m_text->valueRef().empty()) {
        // m_calculatedSize is mutable so that this const method can reset it. Otherwise the last
        // loaded size is returned; nothing is measured here.
        m_calculatedSize = CCSize(100, 100);
    }
    return m_calculatedSize;
}

std::string QZModelObjectLabel::action() const { return m_action->value(); }
std::string QZModelObjectLabel::world() const { return m_world->value(); }
std::string QZModelObjectLabel::scoreType() const { return m_scoreType->value(); }
std::string QZModelObjectLabel::amount() const { return m_amount->value(); }
std::string QZModelObjectLabel::text() const { return m_text->value(); }
float QZModelObjectLabel::autohide() const { return m_autohide->value(); }
bool QZModelObjectLabel::stickToEdge() const { return m_stickToEdge->value(); }

int QZModelObjectLabel::alignmentIndex() const
{
    // User text is always centred, whatever Alignment holds. A value matching neither left nor
    // right, including centre or empty, also gives 1.
    if (m_action->valueRef() == "kCustomVector") return 1;
    const std::string& alignment = m_alignment->valueRef();
    if (alignment == "kCCTextAlignmentLeft") return 0;
    if (alignment == "kCCTextAlignmentRight") return 2;
    return 1;
}

engine::CCLabelBMFont* QZModelObjectLabel::createLabel() const
{
    const int fontId = engine::CCString(m_font->value()).intValue();
    auto* font = QZStoreAccess::modelAs<QZModelFont>(static_cast<unsigned int>(fontId), "QZModelObjectLabel",
                                                     "QZModelFont");
    // Null comes back when the font id names no font model or the font yields no label; callers
    // must check.
    if (!font) return nullptr;
    engine::CCLabelBMFont* label = font->createLabel();
    if (!label) return nullptr;
    static const float kAnchorX[] = {0.0f, 0.5f, 1.0f};
    // The alignment index selects the anchor's x: 0 gives 0.0, 1 gives 0.5, 2 gives 1.0. y is
    // always centred.
    label->setAnchorPoint(engine::CCPoint(kAnchorX[alignmentIndex()], 0.5f));
    // The float Tracking attribute is passed as its integer value.
    label->setTracking(m_tracking->intValue());
    // Score actions leave the font's default string; only user text and the start scene name are
    // set here.
    if (m_action->valueRef() == "kCustomVector") {
        label->setString(m_text->valueRef().c_str());
    } else if (m_action->valueRef() == "kStartSceneName") {
        const QZPlayerServices* services = QZPlayerServices::current();
        // With no current player services the id is 0, and only ids above 0 are looked up. If no
        // model has that id, the label keeps its default string.
        const int id = services ? services->destinationSectionId() : 0;
        debugLog(" secene ID: %d", id);
        QZModel* section = id > 0 ? QZModelController::sharedInstance()->modelById(static_cast<unsigned int>(id)) : nullptr;
        if (section) {
            debugLog(" secene NAME: %s", section->name().c_str());
            label->setString(section->name().c_str());
        }
    }
    return label;
}

void QZModelObjectLabel::updateAttributeVisibility()
{
    const std::string& action = m_action->valueRef();
    QZPAttribute* const text = m_text;
    QZPAttribute* const tracking = m_tracking;
    QZPAttribute* const alignment = m_alignment;
    QZPAttribute* const score[] = {m_world, m_scoreType, m_amount};
    auto set = [](QZPAttribute* attribute, bool shown) {
        if (shown) {
            attribute->show();
        } else {
            attribute->hide();
        }
    };
    // The action falls into one of four classes. Any action other than user text, scene name or
    // "kLoadingCounter" counts as a score label and shows World, Score Type and Amount.
    const bool custom = action == "kCustomVector";
    const bool sceneName = action == "kStartSceneName";
    const bool counter = action == "kLoadingCounter";
    const bool scoreLabel = !custom && !sceneName && !counter;
    set(text, custom);
    set(tracking, custom);
    set(alignment, !custom);
    for (QZPAttribute* attribute : score) set(attribute, scoreLabel);
    // Autohide is hidden only for the loading counter and is never re-shown by this method.
    if (counter) set(m_autohide, false);
}

void QZModelObjectLabel::refreshFontChoices()
{
    for (QZModel* font : QZModelController::sharedInstance()->modelsOfClass("QZModelFont")) {
        // Each font's title is its name and its value is its decimal id, the form createLabel
        // parses back.
        m_font->addItem(font->name(), engine::formatC("%d", static_cast<int>(font->id())));
    }
}

void QZModelObjectLabel::refreshWorldChoices()
{
    // With auto refresh off the list is left untouched, including in the constructor.
    if (!QZModelController::isAutoRefreshOn()) return;
    const std::string saved = m_world->value();
    // The current choice is saved and the value cleared before items are re-added, then restored
    // at the end so the user's selection survives the rebuild.
    m_world->setValue(std::string());
    m_world->addItem("All", "kGlobal");
    m_world->addItem("Current World", "kCurrentWorld");
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZNodeScene")) {
        auto* node = dynamic_cast<QZNode*>(model);
        // Only scene nodes whose screen model is a QZModelScreen are offered, keyed by that
        // screen's key; the first two entries are fixed.
        auto* screen = node ? dynamic_cast<QZModelScreen*>(node->screenModel()) : nullptr;
        if (screen) m_world->addItem(node->name(), screen->key());
    }
    m_world->setValue(saved);
}

void QZModelObjectLabel::refreshAll()
{
    if (!QZModelController::isAutoRefreshOn()) return;
    // Rebuilds the world list of every label model the controller holds.
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectLabel")) {
        if (auto* label = dynamic_cast<QZModelObjectLabel*>(model)) label->refreshWorldChoices();
    }
}
