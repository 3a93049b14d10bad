/*
 * Tests screen and screen-scene models. It covers how they read their attribute dictionary, when
 * an ad banner shows, how a free UI key is picked, scene frame and edge data, and the
 * deletion-threshold and forced-movement components a scene gains on loadConnections. It also
 * covers scene duplication and which linked ids a screen keeps as children. The ScreenTest helpers
 * write attribute entries by hand, and setProjectVersion stores a project version in a
 * general-settings model before a scene is made. BannerTest swaps in a static ads-removed query
 * and resets it to null at the end.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "model/catalogue/QZModelComponentDeletionThreshold.h"
#include "model/catalogue/QZModelComponentForcedMovement.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/catalogue/QZModelScreenScene.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "tests/support/LogCapture.h"

using engine::CCArray;
using engine::CCDictionary;
using engine::CCString;

namespace {

class ScreenTest : public CatalogueTest {
protected:
    // Stores one attribute as a nested dictionary, such as {"Back Deletion Threshold": {"value":
    // "301"}}, the form read by loadAttributes in the threshold test.
    static void setValue(CCDictionary* values, const char* attribute, const char* key, const char* value)
    {
        CCDictionary* entry = CCDictionary::create();
        entry->setObject(CCString::create(value), key);
        values->setObject(entry, attribute);
    }
    void setProjectVersion(const char* version)
    {
        QZModel* settings = store()->createModel("QZModelGeneralSettings");
        CCDictionary* values = settings->attributesDictionary();
        // The version goes under _jwVersion in the settings' own dictionary and is loaded back
        // into the settings model.
        values->setObject(CCString::create(version), "_jwVersion");
        settings->loadAttributes(values);
    }
};

TEST_F(ScreenTest, KeysAndFramesFromTheFile)
{
    auto* screen = create<QZModelScreen>("QZModelScreen");
    CCDictionary* values = screen->attributesDictionary();
    // A fresh screen leaves loopIdleAnimation out of its dictionary but writes openFrames as "40".
    EXPECT_EQ(values->objectForKey("loopIdleAnimation"), nullptr);
    EXPECT_EQ(values->valueForKey("openFrames")->m_sString, "40");
    values->setObject(CCString::create("QZPScreenLoading"), "key");
    values->setObject(CCString::create("0"), "loopIdleAnimation");
    values->setObject(CCString::create("12"), "closeFrames");
    screen->loadAttributes(values);
    // The file's QZPScreenLoading is read back as QZPScreenStart, and loopIdleAnimation stays true
    // although the file says "0". Only closeFrames is taken as written.
    EXPECT_EQ(screen->key(), "QZPScreenStart");
    EXPECT_TRUE(screen->loopIdleAnimation());
    EXPECT_EQ(screen->closeFrames(), 12);
    values->removeObjectForKey("key");
    screen->loadAttributes(values);
    // With no key entry at all, the key becomes empty instead of keeping the previous one.
    EXPECT_EQ(screen->key(), "");
}

// One banner case: the banner frequency, the screen's banner counter, the ad network name, whether
// ads are removed, and the expected answer.
struct BannerCase {
    float frequency;
    int counter;
    const char* banner;
    bool removed;
    bool shows;
};

class BannerTest : public ScreenTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, FollowsFrequencyNetworkAndRemoval)
{
    const BannerCase& c = GetParam();
    auto* screen = create<QZModelScreen>("QZModelScreen");
    screen->attributeNamed<QZPAttributeFloat>("Ad Banner Freq.")->setValue(c.frequency);
    screen->attributeNamed<QZPAttributeEnum>("Ad Banner")->setValue(c.banner);
    screen->setBannerCounter(c.counter);
    // The lambda captures c by reference, so the query is reset below before c can go away.
    QZModelScreen::setAdsRemovedQuery([&] { return c.removed; });
    EXPECT_EQ(screen->shouldShowBanner(), c.shows);
    QZModelScreen::setAdsRemovedQuery(nullptr);
}

// At frequency 3, a counter of 0 shows no banner and a counter of 2 shows one. Removed ads or
// kNoAds hide the banner even at counter 2. At frequency 0 or 1, counter 0 already shows it.
INSTANTIATE_TEST_SUITE_P(Cases, BannerTest,
                         ::testing::Values(BannerCase{3, 0, "kAdMob", false, false},
                                           BannerCase{3, 2, "kAdMob", false, true},
                                           BannerCase{3, 2, "kAdMob", true, false},
                                           BannerCase{3, 2, "kNoAds", false, false},
                                           BannerCase{0, 0, "kAdMob", false, true},
                                           BannerCase{1, 0, "kAdMob", false, true}));

TEST_F(ScreenTest, FreeUiKeyFillsTheFirstGap)
{
    // Keys 1 and 3 are taken, so an empty key gets the first free number, 2.
    QZModelScreen::findOrCreate("QZPScreenUi 1");
    QZModelScreen::findOrCreate("QZPScreenUi 3");
    QZModelScreen* made = QZModelScreen::findOrCreate("");
    EXPECT_EQ(made->key(), "QZPScreenUi 2");
    // Asking for an existing key returns that screen instead of making another, so three screens
    // exist in all.
    EXPECT_EQ(QZModelScreen::findOrCreate("QZPScreenUi 3")->key(), "QZPScreenUi 3");
    EXPECT_EQ(store()->modelsOfClass("QZModelScreen").size(), 3u);
}

TEST_F(ScreenTest, SceneEdgeStatesAndFrame)
{
    auto* scene = create<QZModelScreenScene>("QZModelScreenScene");
    CCDictionary* values = scene->attributesDictionary();
    // A new scene writes its frame as the unit rect with four decimals and leaves Music out.
    EXPECT_EQ(values->valueForKey("objectFrameRect")->m_sString, "{{0.0000,0.0000},{1.0000,1.0000}}");
    EXPECT_EQ(values->objectForKey("Music"), nullptr);
    values->setObject(CCString::create("2"), "objectFrameEdgeState_3");
    values->setObject(CCString::create("{{0.1,0.2},{0.5,0.6}}"), "objectFrameRect");
    scene->loadAttributes(values);
    EXPECT_EQ(scene->objectFrameEdgeState(3), 2);
    // An unset index such as 4 and a negative index both read as 0.
    EXPECT_EQ(scene->objectFrameEdgeState(4), 0);
    EXPECT_EQ(scene->objectFrameEdgeState(-1), 0);
    // The rect is parsed from its string form, so a width of 0.5 comes back as 0.5.
    EXPECT_FLOAT_EQ(scene->objectFrameRect().size.width, 0.5f);
}

TEST_F(ScreenTest, DeletionThresholdsMoveIntoAComponentWhenChanged)
{
    auto* unchanged = create<QZModelScreenScene>("QZModelScreenScene");
    // Loading connections on an unchanged scene adds neither component.
    unchanged->loadConnections(unchanged->connectionsDictionary());
    EXPECT_EQ(unchanged->deletionThreshold(), nullptr);
    EXPECT_EQ(unchanged->forcedMovement(), nullptr);

    auto* scene = create<QZModelScreenScene>("QZModelScreenScene");
    CCDictionary* values = scene->attributesDictionary();
    // Moving the back threshold to 301 is what makes loadConnections create a deletion-threshold
    // component.
    setValue(values, "Back Deletion Threshold", "value", "301");
    scene->loadAttributes(values);
    scene->loadConnections(scene->connectionsDictionary());
    ASSERT_NE(scene->deletionThreshold(), nullptr);
    EXPECT_EQ(scene->deletionThreshold()->backDeletionThreshold(), 301);
    // The sides value was not in the file; the test expects 550 from the new component.
    EXPECT_EQ(scene->deletionThreshold()->sidesDeletionThreshold(), 550);
    scene->deletionThreshold()->setBackDeletionThreshold(400);
    // Once the component exists, the scene's value follows it, and the old attribute is hidden.
    EXPECT_EQ(scene->backDeletionThreshold(), 400);
    EXPECT_FALSE(scene->attributeByName("Back Deletion Threshold")->isVisible());
}

TEST_F(ScreenTest, VersionOneScenesGainForcedMovement)
{
    // Version 1.4 is stored before the scene is made, and the loadConnections call below then adds
    // forced movement.
    setProjectVersion("1.4");
    auto* scene = create<QZModelScreenScene>("QZModelScreenScene");
    // Before the component exists the maximum speed reads 10; after forceMax is set to 12, it
    // reads 12.
    EXPECT_FLOAT_EQ(scene->gameSpeedMax(), 10);
    scene->loadConnections(scene->connectionsDictionary());
    ASSERT_NE(scene->forcedMovement(), nullptr);
    EXPECT_FLOAT_EQ(scene->forcedMovement()->forceMin(), 3);
    EXPECT_FLOAT_EQ(scene->forcedMovement()->forceIncrease(), 0.1f);
    scene->forcedMovement()->setForceMax(12);
    EXPECT_FLOAT_EQ(scene->gameSpeedMax(), 12);
    scene->loadConnections(scene->connectionsDictionary()); // already has one: no second
    // The second load adds nothing, so the scene has exactly one child.
    EXPECT_EQ(scene->childrenRef().size(), 1u);
}

TEST_F(ScreenTest, SceneCopyDuplicatesItsSections)
{
    auto* scene = create<QZModelScreenScene>("QZModelScreenScene");
    scene->setKey("QZPScreenScene 1");
    auto* section = create<QZModelLevelSection>("QZModelLevelSection");
    section->setParentScreenId(static_cast<int>(scene->id()));
    section->addChildObject(create<QZModelObject>("QZModelObject"));
    auto* copy = dynamic_cast<QZModelScreenScene*>(scene->duplicate());
    ASSERT_NE(copy, nullptr);
    // The copy takes the next free scene key, 2, since 1 is held by the original.
    EXPECT_EQ(copy->key(), "QZPScreenScene 2");
    const auto sections = QZModelLevelSection::sectionsOfScreen(static_cast<int>(copy->id()));
    ASSERT_EQ(sections.size(), 1u);
    // The copy's section is a new model, not the original section re-parented.
    EXPECT_NE(sections[0], section);
    // The object in the copied section is counted among the copy's children.
    EXPECT_EQ(copy->childrenOfClass("QZModelObject").size(), 1u);
}

// The screen retains its children: itself, another screen or any model that is
// not a placed object would be kept alive by the list (a cycle for the first two).
TEST_F(ScreenTest, ChildrenAreOnlyPlacedObjects)
{
    for (const char* className : {"QZModelScreen", "QZModelScreenScene"}) {
        // Failures carry the class being looped over.
        SCOPED_TRACE(className);
        auto* screen = create<QZModelScreen>(className);
        ASSERT_NE(screen, nullptr);
        QZModel* object = store()->createModel("QZModelObject");
        QZModel* label = store()->createModel("QZModelObjectLabel");
        QZModel* other = store()->createModel("QZModelScreen");
        QZModel* sound = store()->createModel("QZModelSound");
        CCArray* children = CCArray::create();
        // The list holds ids as strings, including the screen's own id, another screen and a
        // sound.
        for (const QZModel* child : std::vector<const QZModel*>{object, screen, other, sound, label}) {
            children->addObject(CCString::createWithFormat("%u", child->id()));
        }
        // This extra id is not among the ones logged as skipped: only the screen itself, the other
        // screen and the sound are, which gives the count of three.
        children->addObject(CCString::create("4242"));
        CCDictionary* connections = CCDictionary::create();
        connections->setObject(children, "children");
        testing_support::LogCapture log;
        screen->loadConnections(connections);
        EXPECT_EQ(screen->screenChildren(), (std::vector<QZModel*>{object, label}));
        EXPECT_EQ(log.count("link skipped"), 3);
        // The message names the skipped screen's own id and its class name.
        EXPECT_TRUE(log.contains(engine::formatC("[QZModelScreen] - model %u is a %s, not a placed object: link skipped",
                                                 screen->id(), className)));
        // Cleaning the store means the next class starts with no models left from this one.
        store()->clean();
    }
}

} // namespace
