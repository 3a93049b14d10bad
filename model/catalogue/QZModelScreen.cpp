/*
 * Implements the project screen model: a list of placed objects plus attributes for ads, music and
 * animation frame counts. loadAttributes and attributesDictionary round-trip the key and frame
 * counts as text, while loadConnections and connectionsDictionary round-trip the child list as
 * model ids, so attributes and connections are stored separately. Static helpers search every
 * registered screen through the shared model controller to find a screen by key or by child, and
 * to pick an unused key. Banner decisions combine a process-wide ads-removed query with the
 * per-screen counter and frequency.
 */
#include "model/catalogue/QZModelScreen.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeSound.h"

#include <set>

using engine::CCArray;
using engine::CCDictionary;
using engine::CCString;

namespace {

// A function-local static, so every screen shares one query; it is built on first use and stays
// empty until setAdsRemovedQuery installs one.
std::function<bool()>& adsRemovedQuery()
{
    static std::function<bool()> query;
    return query;
}

// Reads an integer key only when it is present and not empty.
void readInt(engine::PropertyListView dictionary, const char* key, int& target)
{
    const engine::PropertyListText text = dictionary.valueForKey(key);
    // An absent or empty key keeps the member's earlier value, so a screen with no openFrames
    // entry keeps its default of 40.
    if (text.length() > 0) target = text.intValue();
}

} // namespace

QZModelScreen::QZModelScreen(const std::string& name) : QZModelScreen("QZModelScreen", name) {}

// Builds the attributes in a fixed order, and each enum item uses the same text as key and value.
// The background-scene choice only offers kNoBackground and is hidden.
QZModelScreen::QZModelScreen(const std::string& className, const std::string& name)
    : QZModelCompound(className, name), m_children(new CCArray())
{
    m_adInterstitial = addAttributeOf<QZPAttributeEnum>("Ad Interstitial", kQZPAttributeEnum);
    for (const char* key : {"kNoAds", "kCustom", "kAdMob", "kAppLovin", "kChartboost", "kFacebook", "kHeyzap",
                            "kLeadBolt", "kRevMob", "kVungle"}) {
        m_adInterstitial->addItem(key, key);
    }
    m_adBanner = addAttributeOf<QZPAttributeEnum>("Ad Banner", kQZPAttributeEnum);
    for (const char* key : {"kNoAds", "kAdMob", "kFacebook", "kHeyzap", "kRevMob"}) m_adBanner->addItem(key, key);
    m_adInterstitialFrequency = addAttributeOf<QZPAttributeFloat>("Ad Interstitials Freq.", kQZPAttributeFloat);
    // Frequencies default to 1, and with shouldShowBanner's test that lets a banner through on
    // every check, even with the counter at 0.
    m_adInterstitialFrequency->setValueAndDefault(1);
    m_adBannerFrequency = addAttributeOf<QZPAttributeFloat>("Ad Banner Freq.", kQZPAttributeFloat);
    m_adBannerFrequency->setValueAndDefault(1);
    m_music = addAttributeOf<QZPAttributeSound>("Music", kQZPAttributeSound);
    m_loopMusic = addAttributeOf<QZPAttributeBoolean>("Loop Music", kQZPAttributeBoolean);
    m_loopMusic->setValueAndDefault(true);
    m_backgroundScene = addAttributeOf<QZPAttributeEnum>("Background Scene", kQZPAttributeEnum);
    m_backgroundScene->addItem("None", "kNoBackground");
    m_backgroundScene->setVisible(false);
}

// Releases the child list the constructor allocated; the screen holds that list for its whole
// life, so m_children is never null in between.
QZModelScreen::~QZModelScreen()
{
    m_children->release();
}

void QZModelScreen::loadAttributes(engine::PropertyListView dictionary)
{
    QZModelCompound::loadAttributes(dictionary);
    if (!dictionary) return;
    // A missing key leaves m_key empty, and a screen stored with the loading-screen key is mapped
    // to the start-screen key.
    m_key = dictionary.valueForKey("key").view();
    if (m_key == "QZPScreenLoading") m_key = "QZPScreenStart";
    readInt(dictionary, "openFrames", m_openFrames);
    readInt(dictionary, "idleFrames", m_idleFrames);
    readInt(dictionary, "closeFrames", m_closeFrames);
    // Any non-empty text, even "0", turns looping on. attributesDictionary writes "1" only when
    // looping is set, so false round-trips as an absent key.
    if (dictionary.valueForKey("loopIdleAnimation").length() > 0) m_loopIdleAnimation = true;
}

CCDictionary* QZModelScreen::attributesDictionary()
{
    CCDictionary* dictionary = QZModelCompound::attributesDictionary();
    dictionary->setObject(CCString::create(m_key), "key");
    // Frame counts are written as decimal text, for example 40 becomes "40", which readInt parses
    // back with intValue.
    dictionary->setObject(CCString::create(engine::formatC("%d", m_openFrames)), "openFrames");
    dictionary->setObject(CCString::create(engine::formatC("%d", m_idleFrames)), "idleFrames");
    dictionary->setObject(CCString::create(engine::formatC("%d", m_closeFrames)), "closeFrames");
    if (m_loopIdleAnimation) dictionary->setObject(CCString::create("1"), "loopIdleAnimation");
    return dictionary;
}

void QZModelScreen::loadConnections(engine::PropertyListView dictionary)
{
    QZModelCompound::loadConnections(dictionary);
    if (!dictionary) return;
    const engine::PropertyListView children = dictionary.arrayForKey("children");
    if (!children) {
        debugLog("[QZModelScreen] warning no children for restore connection");
        return;
    }
    // The list retains its children: only placed objects belong on a screen, so
    // the screen itself or another screen listed here would form a cycle.
    for (int id : QZStoreAccess::idsOf(children)) {
        // Ids that modelAs does not resolve to a placed object are skipped, so the list never
        // holds null entries.
        auto* child =
            QZStoreAccess::modelAs<QZModelObject>(static_cast<unsigned int>(id), "QZModelScreen", "placed object");
        if (child) m_children->addObject(child);
    }
}

CCDictionary* QZModelScreen::connectionsDictionary()
{
    CCDictionary* dictionary = QZModelCompound::connectionsDictionary();
    // Children are saved as ids in list order, which is the order loadConnections reads them back
    // in.
    dictionary->setObject(QZStoreAccess::idArrayOf(m_children), "children");
    return dictionary;
}

QZModel* QZModelScreen::duplicate()
{
    return QZStoreAccess::registeredCopy(new QZModelScreen("Untitled"), this);
}

void QZModelScreen::copyAttributes(QZModel* source)
{
    QZModelCompound::copyAttributes(source);
    auto* screen = dynamic_cast<QZModelScreen*>(source);
    if (!screen) return;
    m_loopIdleAnimation = screen->m_loopIdleAnimation;
    m_openFrames = screen->m_openFrames;
    m_idleFrames = screen->m_idleFrames;
    m_closeFrames = screen->m_closeFrames;
    // Each child is duplicated rather than shared, so the copy and the source hold separate placed
    // objects. The copy then takes the first free UI key, for example "QZPScreenUi 2", instead of
    // the source's key.
    for (QZModel* child : screen->screenChildren()) m_children->addObject(child->duplicate());
    m_key = nextFreeUiKey();
}

std::vector<QZModel*> QZModelScreen::childrenOfClasses(std::initializer_list<std::string_view> classNames) const
{
    std::vector<QZModel*> result;
    // Keeps the child list's order and only filters it.
    for (engine::CCObject* object : *m_children) {
        auto* child = static_cast<QZModel*>(object);
        if (child->isAnyClass(classNames)) result.push_back(child);
    }
    return result;
}

int QZModelScreen::childCount() const
{
    return static_cast<int>(m_children->count());
}

std::vector<QZModel*> QZModelScreen::screenChildren() const
{
    std::vector<QZModel*> result;
    for (engine::CCObject* object : *m_children) result.push_back(static_cast<QZModel*>(object));
    return result;
}

void QZModelScreen::addScreenChild(QZModel* child)
{
    if (child) m_children->addObject(child);
}

std::string QZModelScreen::adInterstitial() const { return m_adInterstitial->value(); }
std::string QZModelScreen::adBanner() const { return m_adBanner->value(); }
int QZModelScreen::adInterstitialFrequency() const { return m_adInterstitialFrequency->intValue(); }
int QZModelScreen::adBannerFrequency() const { return m_adBannerFrequency->intValue(); }
QZModel* QZModelScreen::music() const { return m_music->sound(); }
bool QZModelScreen::loopMusic() const { return m_loopMusic->value(); }

bool QZModelScreen::shouldShowBanner() const
{
    // An installed query that answers true blocks banners before any other test. With no query
    // installed, ads count as not removed.
    if (adsRemovedQuery() && adsRemovedQuery()()) return false;
    // The widening cast keeps counter + 1 from overflowing at INT_MAX. With frequency 3, counters
    // 0 and 1 give 1 and 2, which are below 3, so no banner shows; counter 2 gives 3 and passes.
    if (static_cast<long long>(m_bannerCounter) + 1 < adBannerFrequency()) return false;
    // A screen whose banner network is kNoAds never shows one, whatever its counter.
    if (m_adBanner->valueRef() == "kNoAds") return false;
    debugLog("[QZPScreen] banner will show for: %s", m_key.c_str());
    return true;
}

void QZModelScreen::setAdsRemovedQuery(std::function<bool()> query)
{
    adsRemovedQuery() = std::move(query);
}

bool QZModelScreen::hasAdsRemovedQuery() { return static_cast<bool>(adsRemovedQuery()); }

QZModelScreen* QZModelScreen::screenContaining(const QZModel* model)
{
    // Returns the first registered screen whose child list holds the model, compared by pointer,
    // or nullptr when none does.
    for (QZModel* candidate : QZModelController::sharedInstance()->modelsOfClass("QZModelScreen")) {
        auto* screen = dynamic_cast<QZModelScreen*>(candidate);
        if (screen && screen->m_children->containsObject(model)) return screen;
    }
    return nullptr;
}

QZModelScreen* QZModelScreen::findOrCreate(const std::string& key)
{
    for (QZModel* candidate : QZModelController::sharedInstance()->modelsOfClass("QZModelScreen")) {
        auto* screen = dynamic_cast<QZModelScreen*>(candidate);
        // An empty key can still match an existing screen whose key is empty before any new screen
        // is made.
        if (screen && screen->m_key == key) return screen;
    }
    // When nothing matches, a new registered screen is made, and an empty key is replaced by the
    // first free UI key.
    auto* screen = QZStoreAccess::registerNew(new QZModelScreen("Untitled"));
    screen->m_key = key.empty() ? nextFreeUiKey() : key;
    return screen;
}

std::string QZModelScreen::nextFreeUiKey()
{
    std::set<std::string> used;
    // Collects every key in use, then tries "QZPScreenUi 1", "QZPScreenUi 2" and so on. With keys
    // 1 and 3 taken it returns "QZPScreenUi 2", and the loop ends because the set is finite.
    for (QZModel* candidate : QZModelController::sharedInstance()->modelsOfClass("QZModelScreen")) {
        if (auto* screen = dynamic_cast<QZModelScreen*>(candidate)) used.insert(screen->m_key);
    }
    for (int n = 1;; ++n) {
        std::string key = engine::formatC("QZPScreenUi %d", n);
        if (!used.count(key)) return key;
    }
}

void QZModelScreen::refreshButtonChoices(QZNodeUI* node)
{
    // Does nothing while the controller's auto-refresh is off; otherwise each button child
    // recomputes its back-to choices from the node.
    if (!QZModelController::isAutoRefreshOn()) return;
    for (QZModel* child : childrenOfClass("QZModelObjectButton")) {
        if (auto* button = dynamic_cast<QZModelObjectButton*>(child)) button->refreshBackToChoices(node);
    }
}
