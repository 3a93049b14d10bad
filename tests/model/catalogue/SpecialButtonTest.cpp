/*
 * Exercises unlockers, lock buttons and several special buttons through a fake player-services
 * object that the fixture installs for each test. The fake returns fixed destination and next
 * section ids, records unlocked character indices and save calls, and keeps a map of lock states.
 * lockStateRef inserts a locked entry (true) the first time a key is asked for, and the models
 * unlock by writing false through the returned reference. The helpers build unlockers from an
 * unlock type and an object choice, and lock buttons from a name, a destination kind and a scene.
 * The tests cover matching by name and by section, attribute order, keeping an action across
 * duplicate and copyAttributes, social URL keys, and refreshing choices.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelObjectButtonControl.h"
#include "model/catalogue/QZModelObjectButtonFacebook.h"
#include "model/catalogue/QZModelObjectButtonSoundControl.h"
#include "model/catalogue/QZModelObjectLockButton.h"
#include "model/catalogue/QZModelObjectUnlocker.h"
#include "model/catalogue/QZPlayerServices.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeString.h"

#include <map>
#include <string>
#include <vector>

namespace {

class FakeServices : public QZPlayerServices {
public:
    int destinationSectionId() const override { return destination; }
    int nextSectionId(int) const override { return next; }
    void unlockCharacter(int index) override { unlocked.push_back(index); }
    void saveProgress() override { ++saves; }
    // emplace leaves an existing entry alone, so a key that was unlocked stays false; every key
    // ever asked about adds one entry to locks.
    bool& lockStateRef(const std::string& key) override { return locks.emplace(key, true).first->second; }

    int destination = 0;
    int next = 0;
    std::vector<int> unlocked;
    int saves = 0;
    std::map<std::string, bool> locks;
};

class SpecialButtonTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // The fake is a fixture member, so it is installed per test and cleared before the base
        // teardown, so no later code reaches a destroyed object.
        QZPlayerServices::install(&services);
    }
    void TearDown() override
    {
        QZPlayerServices::install(nullptr);
        CatalogueTest::TearDown();
    }

    QZModelObjectUnlocker* unlocker(const char* type, const char* object)
    {
        auto* model = create<QZModelObjectUnlocker>("QZModelObjectUnlocker");
        // Both choices are set by their string values: the unlock kind, then either a special
        // choice or an object's name.
        model->attributeNamed<QZPAttributeEnum>("Unlock Type")->setValue(type);
        model->attributeNamed<QZPAttributeEnum>("Object")->setValue(object);
        return model;
    }

    QZModelObjectLockButton* lock(const char* name, const char* destination, const char* scene)
    {
        auto* model = create<QZModelObjectLockButton>("QZModelObjectLockButton");
        model->nameAttribute()->setValue(name);
        model->attributeNamed<QZPAttributeEnum>("Destination")->setValue(destination);
        model->attributeNamed<QZPAttributeEnum>("Scene")->setValue(scene);
        return model;
    }

    FakeServices services;
};

TEST_F(SpecialButtonTest, CharacterUnlockByNameSavesEvenWithoutAMatch)
{
    // Characters are matched by name in creation order, so the two named Hero are indices 0 and 2.
    for (const char* name : {"Hero", "Other", "Hero"}) {
        store()->createModel("QZModelAssetCharacter")->nameAttribute()->setValue(name);
    }
    unlocker("kCharacterUnlock", "Hero")->applyCharacterUnlock();
    EXPECT_EQ(services.unlocked, (std::vector<int>{0, 2}));
    // Each character unlock saves progress once. The second call matches no name and still saves,
    // which raises the count to 2.
    EXPECT_EQ(services.saves, 1);
    unlocker("kCharacterUnlock", "Nobody")->applyCharacterUnlock();
    EXPECT_EQ(services.saves, 2);
}

TEST_F(SpecialButtonTest, ButtonUnlockByNameOrBySection)
{
    lock("Gate A", "kSceneDestination", "0");
    lock("Gate B", "kSceneDestination", "5");
    lock("Menu Lock", "kNodesDestination", "0");
    // destination 5 is the current section and next 0 the next one. kUnlockNext matches only Gate
    // A, a scene lock on scene 0. Menu Lock also has scene 0 but a nodes destination, and it is
    // not even asked about, which the single map entry confirms.
    services.destination = 5;
    services.next = 0;
    unlocker("kButtonUnlock", "kUnlockNext")->applyButtonUnlock();
    EXPECT_EQ(services.locks.size(), 1u);
    EXPECT_FALSE(services.locks["Gate A"]);
    // kUnlockCurrent uses the destination section 5 and so unlocks Gate B.
    unlocker("kButtonUnlock", "kUnlockCurrent")->applyButtonUnlock();
    EXPECT_FALSE(services.locks["Gate B"]);
    // Any other object value is taken as a lock button's name.
    unlocker("kButtonUnlock", "Menu Lock")->applyButtonUnlock();
    EXPECT_FALSE(services.locks["Menu Lock"]);
    // Unlocking buttons never saves progress, unlike unlocking characters.
    EXPECT_EQ(services.saves, 0);
    // A name never seen counts as locked.
    EXPECT_TRUE(services.lockStateRef("Never Seen"));
}

TEST_F(SpecialButtonTest, LockButtonOrderAndNavigation)
{
    // The order is checked relative to Image Selected, so any attributes before it do not matter;
    // Action and Unlock are each expected twice in a row.
    QZModelObjectLockButton* button = lock("L", "kNodesDestination", "");
    const std::vector<std::string> expected = {"Image Selected", "Locked Image", "Locked Image Selected", "Image",
                                               "Autohide", "Stick To Edge", "Action", "Action", "Unlock", "Unlock",
                                               "Price", "Store Identifier", "Destination", "World", "Scene",
                                               "Auto Follow", "Auto Lock", "Back To"};
    const int first = button->indexOfAttribute(button->attributeByName("Image Selected"));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(button->attributeAt(first + static_cast<int>(i))->name(), expected[i]) << i;
    }
    // An exit action makes the lock button count as a navigation button.
    button->actionAttribute()->setValue("kExitButton");
    EXPECT_TRUE(button->isNavigationButton());
}

TEST_F(SpecialButtonTest, SoundControlKeepsItsActionOnlyFromItsOwnKind)
{
    auto* sound = create<QZModelObjectButtonSoundControl>("QZModelObjectButtonSoundControl");
    // A sound-control button starts with the mute-all action, has a Sound is ON attribute and no
    // Image attribute.
    EXPECT_EQ(sound->action(), "kMuteAllSound");
    EXPECT_NE(sound->attributeByName("Sound is ON"), nullptr);
    EXPECT_EQ(sound->attributeByName("Image"), nullptr);
    sound->actionAttribute()->setValue("kMuteSoundEffects");
    // duplicate keeps the changed action. copyAttributes from a plain button does not carry that
    // button's action over, and the action goes back to kMuteAllSound.
    auto* copy = dynamic_cast<QZModelObjectButtonSoundControl*>(sound->duplicate());
    EXPECT_EQ(copy->action(), "kMuteSoundEffects");

    auto* plain = create<QZModelObjectButton>("QZModelObjectButton");
    copy->copyAttributes(plain);
    EXPECT_EQ(copy->action(), "kMuteAllSound");
}

TEST_F(SpecialButtonTest, SocialPageKeys)
{
    auto* facebook = create<QZModelObjectButtonFacebook>("QZModelObjectButtonFacebook");
    // The URL is stored under its own Facebook key. The attributes dictionary has Facebook URL and
    // Facebook ID but no generic URL key, and url() reads the Facebook value.
    facebook->attributeNamed<QZPAttributeString>("Facebook URL")->setValue("https://example.org");
    engine::CCDictionary* values = facebook->attributesDictionary();
    EXPECT_NE(values->objectForKey("Facebook URL"), nullptr);
    EXPECT_NE(values->objectForKey("Facebook ID"), nullptr);
    EXPECT_EQ(values->objectForKey("URL"), nullptr);
    EXPECT_EQ(facebook->url(), "https://example.org");
    EXPECT_EQ(facebook->name(), "Facebook Button");
}

TEST_F(SpecialButtonTest, UnlockerChoicesKeepTheirSelection)
{
    // The unlocker names Gate A before any lock of that name exists; refreshing all choices once
    // the lock exists must keep that selection.
    QZModelObjectUnlocker* model = unlocker("kButtonUnlock", "Gate A");
    lock("Gate A", "kSceneDestination", "1");
    QZModelObjectUnlocker::refreshAllButtonChoices();
    EXPECT_EQ(model->object(), "Gate A");
    // An empty choice stays empty after the unlocker's own refresh and is not replaced by a
    // default.
    model->attributeNamed<QZPAttributeEnum>("Object")->setValue("");
    model->refreshButtonChoices();
    EXPECT_EQ(model->object(), "");
    auto* control = create<QZModelObjectButtonControl>("QZModelObjectButtonControl");
    // A control button defaults to no action and to the name Character Button.
    EXPECT_EQ(control->action(), "kNoAction");
    EXPECT_EQ(control->name(), "Character Button");
}

} // namespace
