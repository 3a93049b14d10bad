/*
 * Tests the graph nodes QZNodeScene, QZNodeUI and QZNodeUIStart. It checks their fixed inputs and
 * outputs, how a UI node builds outputs from the screen model it points to, how outputs and their
 * links are read from a connections entry, and how duplicate and unregister treat that screen.
 * FakeScreen and FakeButton implement the link interfaces the nodes query. The screen answers
 * childrenOfClasses from its objects list and records refreshButtonChoices calls, and each button
 * reports whether it navigates. screenWithObjects builds one screen holding navigating and
 * non-navigating buttons, a lock button, a jump and two observers, one sharing a button's name.
 */
#include "FrameworkTestSupport.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZModelLinks.h"
#include "model/framework/QZNodeScene.h"
#include "model/framework/QZNodeUI.h"
#include "model/framework/QZNodeUIStart.h"
#include "model/framework/QZPAttributeAction.h"

#include <string>
#include <vector>

using namespace framework_test;
using engine::CCDictionary;

namespace {

// Stand-ins for the catalogue's screen and button models.
class FakeScreen : public QZModelCompound, public QZScreenModelLink {
public:
    FakeScreen() : QZModelCompound("QZModelScreen", "Untitled") {}
    // The screen's objects as the node sees them; a plain list, not the compound's children.
    std::vector<QZModel*> objects;
    // Every node passed to refreshButtonChoices, in call order, so a test can see which UI nodes
    // were visited.
    std::vector<QZNodeUI*> refreshedFor;
    std::vector<QZModel*> childrenOfClasses(std::initializer_list<std::string_view> classNames) const override
    {
        // Keeps the objects whose class is any of the names asked for, in the order of objects,
        // not of the names.
        std::vector<QZModel*> result;
        for (QZModel* object : objects)
            if (object->isAnyClass(classNames)) result.push_back(object);
        return result;
    }
    void refreshButtonChoices(QZNodeUI* node) override { refreshedFor.push_back(node); }
    QZModel* duplicate() override
    {
        // The copy is registered through addModel and shares the same object pointers, so the
        // duplicated node's screen offers the same outputs.
        auto* copy = new FakeScreen();
        QZModelController::sharedInstance()->addModel(copy, -1);
        copy->objects = objects;
        return copy;
    }
};

class FakeButton : public QZModelCompound, public QZNavigationButtonLink {
public:
    FakeButton(const char* className, const char* name, bool navigates)
        : QZModelCompound(className, name), m_navigates(navigates)
    {
    }
    // Set per button in the constructor; screenWithObjects makes the Sound button the one that
    // does not navigate.
    bool isNavigationButton() const override { return m_navigates; }

private:
    bool m_navigates;
};

class NodeTest : public FrameworkTest {
protected:
    FakeScreen* screenWithObjects()
    {
        auto* screen = registered(new FakeScreen());
        // Play and Sound are plain buttons, Locked is a lock button, and the observer named Play
        // repeats a button's name.
        screen->objects = {registered(new FakeButton("QZModelObjectButton", "Play", true)),
                           registered(new FakeButton("QZModelObjectButton", "Sound", false)),
                           registered(new FakeButton("QZModelObjectLockButton", "Locked", true)),
                           registered(new QZModelCompound("QZModelObjectAssetScreenJump", "Jump")),
                           registered(new QZModelCompound("QZModelObjectEventObserver", "Play")),
                           registered(new QZModelCompound("QZModelObjectEventObserver", "kGameOver"))};
        return screen;
    }
    static std::vector<std::string> outputNames(const QZNode* node)
    {
        std::vector<std::string> names;
        // Keeps only output action attributes, in attribute order, so the input and any other
        // attributes are left out.
        for (int i = 0; i < node->attributeCount(); ++i) {
            auto* action = dynamic_cast<QZPAttributeAction*>(node->attributeAt(i));
            if (action && action->isOutput()) names.push_back(action->name());
        }
        return names;
    }
};

TEST_F(NodeTest, FreshNodesHaveTheirInputsAndOutputs)
{
    auto* scene = registered(new QZNodeScene());
    // A fresh node's name is its class name.
    EXPECT_EQ(scene->name(), "QZNodeScene");
    EXPECT_EQ(scene->inputAttribute()->name(), "Load");
    EXPECT_EQ(outputNames(scene), (std::vector<std::string>{"UI"}));
    auto* ui = registered(new QZNodeUI());
    EXPECT_EQ(ui->inputAttribute()->name(), "Load");
    EXPECT_TRUE(outputNames(ui).empty());
    auto* start = registered(new QZNodeUIStart());
    EXPECT_EQ(start->inputAttribute()->name(), "---");
    EXPECT_EQ(outputNames(start), (std::vector<std::string>{"Load"}));

    // Nothing links to the start node's input.
    scene->uiOutput()->link(start->inputAttribute());
    // The link is refused, so the scene's UI output stays unconnected.
    EXPECT_EQ(scene->uiOutput()->target(), nullptr);
    start->loadOutput()->link(ui->inputAttribute());
    EXPECT_EQ(start->loadOutput()->target(), ui->inputAttribute());
}

TEST_F(NodeTest, OutputsComeFromTheScreensNavigatingObjects)
{
    auto* node = registered(new QZNodeUI());
    FakeScreen* screen = screenWithObjects();
    const std::string screenId = std::to_string(screen->id());
    // The screen is found by the id given under modelId.
    node->loadConnections(dict({{"modelId", screenId.c_str()}}));
    EXPECT_EQ(node->screenModel(), screen);
    // Navigating buttons, then lock buttons, jumps and observers; one output per name.
    EXPECT_EQ(outputNames(node), (std::vector<std::string>{"Play", "Locked", "Jump", "kGameOver"}));
    node->rebuildOutputs();
    // Rebuilding keeps the same four outputs rather than adding a second set.
    EXPECT_EQ(outputNames(node).size(), 4u);

    CCDictionary* written = node->connectionsDictionary();
    EXPECT_EQ(written->valueForKey("modelId")->string(), screenId);
    // attributesCount is written as the node's whole attribute count, not only its outputs.
    EXPECT_EQ(written->valueForKey("attributesCount")->intValue(), node->attributeCount());
}

TEST_F(NodeTest, WithoutAScreenNoOutputsAreAdded)
{
    auto* node = registered(new QZNodeUI());
    node->loadConnections(dict({{"modelId", "0"}}));
    EXPECT_EQ(node->screenModel(), nullptr);
    node->rebuildOutputs();
    EXPECT_TRUE(outputNames(node).empty());
    // With no screen, modelId is left out of the written dictionary.
    EXPECT_EQ(node->connectionsDictionary()->objectForKey("modelId"), nullptr);
}

TEST_F(NodeTest, OutputsNamedInTheEntryAreCreatedWithTheirLinks)
{
    auto* node = registered(new QZNodeUI());
    auto* next = registered(new QZNodeScene());
    const std::string nextId = std::to_string(next->id());
    CCDictionary* linkEntry = dict({{"connectedModelId", nextId.c_str()}, {"attributeName", "Load"}, {"isAction", "true"}});
    // 9 differs from the new node's attribute count, so the named entries below are read; the
    // second node shows that a matching count skips them.
    CCDictionary* entry = dict({{"attributesCount", "9"}});
    entry->setObject(linkEntry, "Go");
    entry->setObject(dict({{"connectedModelId", nextId.c_str()}}), "NoAction");
    entry->setObject(dict({{"isAction", ""}}), "EmptyAction");
    node->loadConnections(entry);
    // Only Go is made: NoAction has no isAction key and EmptyAction has an empty one.
    EXPECT_EQ(outputNames(node), (std::vector<std::string>{"Go"}));
    // Go is linked to the input named in attributeName on the model given by connectedModelId.
    EXPECT_EQ(node->outputNamed("Go")->target(), next->inputAttribute());

    // A matching "attributesCount" creates nothing from the entry.
    auto* other = registered(new QZNodeUI());
    CCDictionary* same = dict({{"attributesCount", std::to_string(other->attributeCount()).c_str()}});
    same->setObject(linkEntry, "Go");
    other->loadConnections(same);
    EXPECT_TRUE(outputNames(other).empty());
}

TEST_F(NodeTest, RefreshAllButtonChoicesVisitsUiNodesWithScreens)
{
    auto* node = registered(new QZNodeUI());
    FakeScreen* screen = screenWithObjects();
    node->setScreenModel(screen);
    registered(new QZNodeUI()); // no screen: skipped
    QZNodeUI::refreshAllButtonChoices();
    EXPECT_EQ(screen->refreshedFor, (std::vector<QZNodeUI*>{node}));
    // Once auto refresh is turned off, no further calls reach the screen, so the count stays at
    // one.
    store()->setAutoRefresh(false, false);
    QZNodeUI::refreshAllButtonChoices();
    EXPECT_EQ(screen->refreshedFor.size(), 1u);
}

TEST_F(NodeTest, DuplicateCopiesTheScreenAndItsOutputs)
{
    auto* node = registered(new QZNodeUI());
    FakeScreen* screen = screenWithObjects();
    node->setScreenModel(screen);
    node->rebuildOutputs();
    auto* target = registered(new QZNodeScene());
    node->outputNamed("Play")->link(target->inputAttribute());

    auto* copy = dynamic_cast<QZNodeUI*>(node->duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(store()->isRegistered(copy));
    // The copy gets the screen's duplicate, not the original screen.
    EXPECT_NE(copy->screenModel(), screen);
    EXPECT_EQ(outputNames(copy), outputNames(node));
    EXPECT_EQ(copy->outputNamed("Play")->target(), target->inputAttribute());
    // The copy's Play output links to the same target, so the target's input now holds two links.
    EXPECT_EQ(target->inputAttribute()->links().size(), 2u);
}

TEST_F(NodeTest, UnregisterTakesTheScreenAlong)
{
    auto* node = registered(new QZNodeUI());
    FakeScreen* screen = screenWithObjects();
    node->setScreenModel(screen);
    node->unregister();
    EXPECT_FALSE(store()->isRegistered(node));
    // Unregistering the node also takes its screen out of the store.
    EXPECT_FALSE(store()->isRegistered(screen));
    // Each release balances a reference that unregister leaves in place.
    node->release();
    screen->release();
}

} // namespace
