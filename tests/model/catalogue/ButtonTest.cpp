/*
 * Tests the button models: attribute order and defaults, which actions count as navigation, and
 * the touch emulation threshold with key frames. It also covers the "Back To" choices, which are
 * worked out by walking node links backwards from a UI node, plus visit counting on purchase
 * buttons and powerup selection refresh. The fixture helpers create nodes that each own a screen
 * model. They also link a button's output on one UI node to another node's input, which builds the
 * graphs that the back-to walk follows.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObjectButtonPowerup.h"
#include "model/catalogue/QZModelObjectButtonPurchase.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/catalogue/QZModelScreenScene.h"
#include "model/framework/QZNodeScene.h"
#include "model/framework/QZNodeUI.h"
#include "model/framework/QZPAttributeAction.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeString.h"

#include <string>
#include <vector>

using engine::CCDictionary;
using engine::CCString;

namespace {

class ButtonTest : public CatalogueTest {
protected:
    // Puts a fresh one-key entry under the attribute in the model's own attributes dictionary. It
    // returns the whole dictionary, ready for loadAttributes.
    static CCDictionary* withEntry(QZModel* model, const char* attribute, const char* key, const char* value)
    {
        CCDictionary* values = model->attributesDictionary();
        CCDictionary* entry = CCDictionary::create();
        entry->setObject(CCString::create(value), key);
        values->setObject(entry, attribute);
        return values;
    }

    // A node with its own screen model of that key.
    template <class Node> Node* node(const char* nodeClass, const char* screenClass, const char* key, const char* name)
    {
        auto* made = dynamic_cast<Node*>(store()->createModel(nodeClass));
        auto* screen = dynamic_cast<QZModelScreen*>(store()->createModel(screenClass));
        screen->setKey(key);
        made->setScreenModel(screen);
        made->nameAttribute()->setValue(name);
        return made;
    }

    // A navigating button on `from`'s screen whose output leads into `to`.
    QZModelObjectButton* leadFromUi(QZNodeUI* from, QZNode* to, const char* buttonName)
    {
        auto* button = create<QZModelObjectButton>("QZModelObjectButton");
        button->nameAttribute()->setValue(buttonName);
        // The button must be on from's screen before rebuildOutputs, so that an output named after
        // the button exists. That output is then linked into to's input; the null guard keeps a
        // failed lookup from dereferencing.
        static_cast<QZModelScreen*>(from->screenModel())->addScreenChild(button);
        from->rebuildOutputs();
        QZPAttributeAction* output = from->outputNamed(buttonName);
        EXPECT_NE(output, nullptr);
        if (output) output->link(to->inputAttribute());
        return button;
    }
};

TEST_F(ButtonTest, AttributeOrderAndDefaults)
{
    auto* button = create<QZModelObjectButton>("QZModelObjectButton");
    EXPECT_EQ(button->name(), "Navigation Button");
    const int image = button->indexOfAttribute(button->attributeByName("Image"));
    // "Image Selected" sits directly before "Image".
    EXPECT_EQ(button->attributeAt(image - 1)->name(), "Image Selected");
    EXPECT_EQ(button->action(), "kNoAction");
    EXPECT_EQ(button->keyboardKey(), -1);
    EXPECT_TRUE(button->blockTouch());
    // The enum's entry is the one written under the shared name "Action".
    button->actionAttribute()->setValue("kPauseButton");
    EXPECT_EQ(button->attributesDictionary()->dictionaryForKey("Action")->valueForKey("selectedStringValue")->m_sString,
              "kPauseButton");

    auto* powerup = create<QZModelObjectButtonPowerup>("QZModelObjectButtonPowerup");
    const int selection = powerup->indexOfAttribute(powerup->attributeByName("Powerup Selection"));
    // These check positions relative to "Powerup Selection": "Force Action on Press" right after
    // it, and "Visibility Threshold" three slots on.
    EXPECT_EQ(powerup->attributeAt(selection + 1)->name(), "Force Action on Press");
    EXPECT_EQ(powerup->attributeAt(selection + 3)->name(), "Visibility Threshold");
    EXPECT_EQ(powerup->maxRefill(), 3);
    EXPECT_TRUE(powerup->isAboveCharacter());
}

TEST_F(ButtonTest, NavigatingActions)
{
    auto* button = create<QZModelObjectButton>("QZModelObjectButton");
    // Only the back-to and exit actions are treated as non-navigating.
    for (const auto& [key, navigating] :
         std::vector<std::pair<const char*, bool>>{{"kNoAction", true}, {"kStartButton", true},
                                                    {"kStartCheckpointButton", true}, {"kPauseButton", true},
                                                    {"kBackToButton", false}, {"kExitButton", false}}) {
        button->actionAttribute()->setValue(key);
        EXPECT_EQ(button->isNavigationButton(), navigating) << key;
    }
}

TEST_F(ButtonTest, TouchEmulationThreshold)
{
    auto* button = create<QZModelObjectButton>("QZModelObjectButton");
    auto* emulation = button->attributeNamed<QZPAttributeFloat>("Touch Emulation");
    emulation->setValue(0.5f);
    // The threshold includes 0.5 itself: 0.5 emulates a touch and 0.49 does not.
    EXPECT_TRUE(button->isTouchEmulatedAt(0, 0));
    emulation->setValue(0.49f);
    EXPECT_FALSE(button->isTouchEmulatedAt(0, 0));
    emulation->setValue(0.4f);
    emulation->addKeyFrame(0.1f, 0, 2);
    EXPECT_TRUE(button->isTouchEmulatedAt(0, 2));
    EXPECT_FALSE(button->isTouchEmulatedAt(0, 0));
}

TEST_F(ButtonTest, BackToThroughAnOverlayReachedFromTwoScenes)
{
    auto* scene1 = node<QZNodeScene>("QZNodeScene", "QZModelScreenScene", "QZPScreenScene 1", "World 1");
    auto* scene2 = node<QZNodeScene>("QZNodeScene", "QZModelScreenScene", "QZPScreenScene 2", "World 2");
    auto* overlay = node<QZNodeUI>("QZNodeUI", "QZModelScreen", "QZPScreenOverlay", "Overlay");
    auto* pause = node<QZNodeUI>("QZNodeUI", "QZModelScreen", "QZPScreenPause", "Pause");
    // Both scenes link their UI output into the same overlay.
    scene1->uiOutput()->link(overlay->inputAttribute());
    scene2->uiOutput()->link(overlay->inputAttribute());
    scene2->uiOutput(); // both scenes lead to the overlay
    leadFromUi(overlay, pause, "To Pause");
    leadFromUi(pause, overlay, "Back Loop"); // a cycle ends at the visited set

    auto* back = create<QZModelObjectButton>("QZModelObjectButton");
    static_cast<QZModelScreen*>(pause->screenModel())->addScreenChild(back);
    CCDictionary* values = withEntry(back, "Back To", "selectedStringValue", "QZPScreenOverlay");
    back->loadAttributes(values); // the file makes "Back To" visible
    back->attributeNamed<QZPAttributeEnum>("Back To World")->setValue("QZPScreenScene 2");

    // Walking back from the pause screen reaches the overlay from both scenes, so two scene
    // entries are found. Because the target is the overlay, "Back To World" shows and the chosen
    // world key becomes the destination.
    back->refreshBackToChoices(pause);
    EXPECT_EQ(back->backToScenes().size(), 2u);
    EXPECT_EQ(back->backToTarget(), "QZPScreenOverlay");
    EXPECT_TRUE(back->attributeByName("Back To World")->isVisible());
    EXPECT_EQ(back->backToDestination(), "QZPScreenScene 2");
}

TEST_F(ButtonTest, BackToAScreenReachedFromTheStart)
{
    auto* start = dynamic_cast<QZNode*>(store()->createModel("QZNodeUIStart"));
    auto* menu = node<QZNodeUI>("QZNodeUI", "QZModelScreen", "QZPScreenMainMenu", "Menu");
    auto* options = node<QZNodeUI>("QZNodeUI", "QZModelScreen", "QZPScreenOptions", "Options");
    start->outputNamed("Load")->link(menu->inputAttribute());
    leadFromUi(menu, options, "Options");
    auto* back = create<QZModelObjectButton>("QZModelObjectButton");
    back->attributeNamed<QZPAttributeEnum>("Back To")->setValue("QZPScreenMainMenu");
    back->refreshBackToChoices(options);
    ASSERT_EQ(back->backToScenes().size(), 1u);
    // The menu is reached from the start node, not from a scene, so its single entry has a null
    // scene. The destination is then empty and "Back To World" is hidden.
    EXPECT_EQ(back->backToScenes()[0].second, nullptr);
    EXPECT_EQ(back->backToTarget(), "QZPScreenMainMenu");
    EXPECT_EQ(back->backToDestination(), "");
    EXPECT_FALSE(back->attributeByName("Back To World")->isVisible());

    // A key that names a scene is no key of the table: the key itself is the destination.
    back->attributeNamed<QZPAttributeEnum>("Back To")->setValue("QZPScreenScene 1");
    EXPECT_EQ(back->backToTarget(), "");
    EXPECT_EQ(back->backToDestination(), "QZPScreenScene 1");

    // Nothing linked into a node: "Back To" stays empty.
    auto* lonely = node<QZNodeUI>("QZNodeUI", "QZModelScreen", "QZPScreenLonely", "Lonely");
    back->refreshBackToChoices(lonely);
    EXPECT_EQ(back->attributeNamed<QZPAttributeEnum>("Back To")->value(), "");
}

// An interval, and for each build in order whether the purchase button is due.
struct VisitCase {
    int interval;
    std::vector<bool> due; // on the builds 1, 2, 3, ...
};

class PurchaseVisitTest : public ButtonTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(PurchaseVisitTest, DueOnEveryNthBuild)
{
    auto* purchase = create<QZModelObjectButtonPurchase>("QZModelObjectButtonPurchase");
    purchase->attributeNamed<QZPAttributeFloat>("Interval")->setValue(static_cast<float>(GetParam().interval));
    // The counter is reset first so the builds count from 1 in every case.
    purchase->resetVisitCounter();
    for (size_t build = 0; build < GetParam().due.size(); ++build) {
        purchase->countVisit();
        EXPECT_EQ(purchase->isDueThisVisit(), GetParam().due[build]) << "build " << build + 1;
    }
    purchase->hideUntilNextVisit();
    // After hideUntilNextVisit the button is not due, whatever the count.
    EXPECT_FALSE(purchase->isDueThisVisit());
}

INSTANTIATE_TEST_SUITE_P(Intervals, PurchaseVisitTest,
                         ::testing::Values(VisitCase{0, {true, true, true}}, VisitCase{1, {true, true, true}},
                                           VisitCase{3, {false, true, false, false, true, false, false, true}}));

TEST_F(ButtonTest, PurchaseMigrationAndPowerupChoices)
{
    auto* purchase = create<QZModelObjectButtonPurchase>("QZModelObjectButtonPurchase");
    purchase->loadAttributes(withEntry(purchase, "In App Purchase", "value", "1"));
    // The old "In App Purchase" value 1 loads as an in-app purchase.
    EXPECT_TRUE(purchase->isInAppPurchase());

    QZModel* powerup = store()->createModel("QZModelAssetPowerup");
    auto* button = create<QZModelObjectButtonPowerup>("QZModelObjectButtonPowerup");
    button->actionAttribute()->setValue("");
    button->refreshPowerupChoices();
    // An empty action gives an empty selection.
    EXPECT_EQ(button->powerupSelection(), "");
    button->actionAttribute()->setValue("77");
    QZModelObjectButtonPowerup::refreshAll();
    // A non-empty action value still holds after refreshAll, with a powerup model present in the
    // store.
    EXPECT_EQ(button->powerupSelection(), "77");
    EXPECT_NE(powerup, nullptr);
}

TEST_F(ButtonTest, OnlyPlainButtonsCopyTheBackToTable)
{
    auto* start = dynamic_cast<QZNode*>(store()->createModel("QZNodeUIStart"));
    auto* menu = node<QZNodeUI>("QZNodeUI", "QZModelScreen", "QZPScreenMainMenu", "Menu");
    auto* options = node<QZNodeUI>("QZNodeUI", "QZModelScreen", "QZPScreenOptions", "Options");
    start->outputNamed("Load")->link(menu->inputAttribute());
    leadFromUi(menu, options, "Options");
    auto* back = create<QZModelObjectButton>("QZModelObjectButton");
    back->refreshBackToChoices(options);
    ASSERT_EQ(back->backToScenes().size(), 1u);
    auto* copy = dynamic_cast<QZModelObjectButton*>(back->duplicate());
    // The copy keeps the single back-to entry found for the original.
    EXPECT_EQ(copy->backToScenes().size(), 1u);
}

} // namespace
