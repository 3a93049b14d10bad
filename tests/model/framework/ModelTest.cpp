/*
 * Tests QZModel and QZModelCompound through the shared FrameworkTest fixture. Each model is made
 * with new and passed through registered(), then checked for attribute order, the dictionaries it
 * writes, loading from dictionaries, duplication and unregistering. FakeComponent stands in for a
 * component that keeps its parent compound and, unless detachFromOld is cleared, asks its old
 * compound to drop it when it is given a different one. The compound tests rely on that to see a
 * child move between lists. InsertChild is a parameterised suite checking where insertChild puts a
 * fourth child for each position, and LogCapture checks the lines logged when an entry is skipped
 * or rejected.
 */
#include "FrameworkTestSupport.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeString.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

using namespace framework_test;
using engine::CCDictionary;

namespace {

// A component model that keeps its parent, as the catalogue's does.
class FakeComponent : public QZModel {
public:
    // The class name is what childByClass and the component checks see; tests pass another one,
    // such as QZModelComponentHealth, where they need two classes.
    explicit FakeComponent(const std::string& className = "QZModelComponentMove") : QZModel(className, "") {}
    QZModelCompound* parentCompound() const override { return m_parent; }
    void setParentCompound(QZModelCompound* parent) override
    {
        // The call is skipped when the new parent is the compound it already has, so adding a
        // child twice to one compound does not take it out of that list.
        if (detachFromOld && m_parent && m_parent != parent) m_parent->removeChild(this);
        m_parent = parent;
    }
    // Public so a test can turn detaching off and leave one child listed in two compounds at once.
    bool detachFromOld = true;

private:
    QZModelCompound* m_parent = nullptr;
};

// Adds nothing to FrameworkTest; it only gives these tests their own suite name.
class ModelTest : public FrameworkTest {};

TEST_F(ModelTest, NameComesFirstAndDictionariesCarryIdAndClass)
{
    QZModel* model = registered(new QZModel("QZModelSound", "Boom"));
    // The name attribute is created with the model and always sits at index 0 before any added
    // attribute.
    EXPECT_EQ(model->attributeAt(0), model->nameAttribute());
    EXPECT_EQ(model->name(), "Boom");
    auto* speed = model->addAttributeOf<QZPAttributeFloat>("Speed", kQZPAttributeFloat);
    speed->setValueAndDefault(1);

    CCDictionary* values = model->attributesDictionary();
    EXPECT_EQ(values->valueForKey("id")->uintValue(), model->id());
    EXPECT_EQ(values->valueForKey("className")->string(), "QZModelSound");
    EXPECT_NE(values->objectForKey("Name"), nullptr);
    EXPECT_EQ(values->objectForKey("Speed"), nullptr); // at its default: empty, left out

    CCDictionary* links = model->connectionsDictionary();
    // A plain model with no links writes only its id into the connections dictionary.
    EXPECT_EQ(links->keys(), (std::vector<std::string>{"id"}));
}

TEST_F(ModelTest, LoadingWalksAttributesAndRekeysTheId)
{
    QZModel* model = registered(new QZModel("QZModelSound", "Boom"));
    auto* speed = model->addAttributeOf<QZPAttributeFloat>("Speed", kQZPAttributeFloat);
    speed->setValueAndDefault(4);
    const unsigned int oldId = model->id();

    testing_support::LogCapture log;
    // The file dict has no id, an unknown key, a proper Name entry, and (next line) a Speed entry
    // that is a string rather than a dict.
    CCDictionary* file = with(dict({{"Unknown", "x"}}), "Name", dict({{"value", "Bang"}}));
    with(file, "Speed", engine::CCString::create("not a dictionary"));
    model->loadAttributes(file); // no "id": the model becomes 0
    EXPECT_EQ(model->id(), 0u);
    // Re-keying also moves the store's lookup: the model is found under 0 and no longer under its
    // old id.
    EXPECT_EQ(store()->modelById(0), model);
    EXPECT_EQ(store()->modelById(oldId), nullptr);
    EXPECT_EQ(model->name(), "Bang");
    // Speed keeps its earlier value 4 because its malformed entry was skipped, and the skip is
    // logged.
    EXPECT_FLOAT_EQ(speed->value(), 4);
    EXPECT_TRUE(log.contains("skipped entry 'Speed'"));
}

TEST_F(ModelTest, IsClassHasNoInheritance)
{
    QZModel* unit = registered(new QZModelCompound("QZModelObjectAssetUnit", ""));
    EXPECT_TRUE(unit->isClass("QZModelObjectAssetUnit"));
    // Only the exact class name matches; a name that looks like a parent class does not.
    EXPECT_FALSE(unit->isClass("QZModelObject"));
}

TEST_F(ModelTest, MoveAttributeAndLookups)
{
    QZModel* model = registered(new QZModel("QZModelSound", ""));
    QZPAttribute* a = model->addAttribute("A", kQZPAttributeFloat);
    QZPAttribute* b = model->addAttribute("B", kQZPAttributeFloat);
    // The order was Name, A, B; moving B to slot 0 gives B, Name, A, so A is now at index 2.
    model->moveAttribute(b, 0);
    EXPECT_EQ(model->attributeAt(0), b);
    EXPECT_EQ(model->indexOfAttribute(a), 2);
    // Both a negative index and one past the last of three give null.
    EXPECT_EQ(model->attributeAt(-1), nullptr);
    EXPECT_EQ(model->attributeAt(3), nullptr);
    EXPECT_EQ(model->attributeByName("none"), nullptr);
}

// Reading a file's dict skips names by their key bits, which follow every
// attribute through moves and renames, past the few dozen a model holds
// inside itself.
TEST_F(ModelTest, EveryAttributeReadsItsEntryAfterMovesAndRenames)
{
    QZModel* model = registered(new QZModel("QZModelSound", ""));
    std::vector<QZPAttributeFloat*> floats;
    for (int i = 0; i < 60; ++i)
        floats.push_back(model->addAttributeOf<QZPAttributeFloat>("Value " + std::to_string(i), kQZPAttributeFloat));
    // With the name attribute first there are 61 attributes; these moves carry attributes across
    // the point the existing comment describes.
    model->moveAttribute(floats[55], 2);  // from the heap part to the front
    model->moveAttribute(floats[3], 50);  // and back
    model->moveAttribute(floats[10], 0);
    floats[20]->setName("Renamed, longer than before");
    // Each entry is keyed by the attribute's current name, so entry i holds i + 100 under whatever
    // name floats[i] has after the moves and the rename.
    CCDictionary* values = dict({{"id", std::to_string(model->id()).c_str()}});
    for (int i = 0; i < 60; ++i)
        with(values, floats[static_cast<size_t>(i)]->nameRef().c_str(),
             dict({{"value", std::to_string(i + 100).c_str()}}));
    // Writing the dict out as plist text and parsing it back makes loadAttributes read from a
    // parsed document's root.
    const auto document = engine::PropertyList::parseDocument(plistText(values));
    ASSERT_TRUE(document);
    model->loadAttributes(document->root());
    for (int i = 0; i < 60; ++i) EXPECT_FLOAT_EQ(floats[static_cast<size_t>(i)]->value(), i + 100.0f) << i;
}

TEST_F(ModelTest, DuplicateCopiesValuesUnderAFreshId)
{
    QZModel* model = registered(new QZModel("QZModelSound", "Boom"));
    auto* speed = model->addAttributeOf<QZPAttributeFloat>("Speed", kQZPAttributeFloat);
    speed->setValue(7);
    QZModel* copy = model->duplicate();
    ASSERT_NE(copy, model);
    EXPECT_TRUE(store()->isRegistered(copy));
    EXPECT_NE(copy->id(), model->id());
    EXPECT_EQ(copy->name(), "Boom");
    // The copy is appended at the end of its class's list in the store.
    EXPECT_EQ(store()->modelsOfClass("QZModelSound").back(), copy);
}

// insertChild slots for a list of three children, named by their positions.
struct InsertCase {
    // The position handed to insertChild, which may be negative or larger than the list.
    int position;
    // Where the new child must end up among the four children afterwards.
    int expectedIndex;
};

class InsertChild : public FrameworkTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertChild, TakesThePositionModuloCountPlusOne)
{
    // Three FakeComponents are added first, so insertChild sees a list of three.
    auto* compound = registered(new QZModelCompound("QZModelAssetCharacter", ""));
    std::vector<QZModel*> existing;
    for (int i = 0; i < 3; ++i) {
        existing.push_back(registered(new FakeComponent()));
        compound->addChild(existing.back());
    }
    QZModel* inserted = registered(new FakeComponent());
    compound->insertChild(inserted, GetParam().position);
    const std::vector<QZModel*> children = compound->children();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[static_cast<size_t>(GetParam().expectedIndex)], inserted) << GetParam().position;
    // insertChild sets the inserted child's parent as well as its place.
    EXPECT_EQ(inserted->parentCompound(), compound);
}

// Three children give four slots, so the position is taken modulo 4 with a result from 0 to 3: 4
// gives 0, 9 gives 1, -1 gives 3, -2 gives 2, -4 gives 0 and -5 gives 3.
INSTANTIATE_TEST_SUITE_P(Slots, InsertChild,
                         ::testing::Values(InsertCase{0, 0}, InsertCase{1, 1}, InsertCase{3, 3}, InsertCase{4, 0},
                                           InsertCase{9, 1}, InsertCase{-1, 3}, InsertCase{-2, 2}, InsertCase{-4, 0},
                                           InsertCase{-5, 3}));

TEST_F(ModelTest, CompoundChildrenAndTheirParentLinks)
{
    auto* first = registered(new QZModelCompound("QZModelAssetCharacter", ""));
    auto* second = registered(new QZModelCompound("QZModelAssetCharacter", ""));
    auto* a = registered(new FakeComponent());
    auto* b = registered(new FakeComponent("QZModelComponentHealth"));
    // With no children the connections dictionary has no components key at all.
    EXPECT_EQ(first->connectionsDictionary()->objectForKey("components"), nullptr);

    first->addChild(a);
    first->addChild(b);
    first->addChild(a); // already there: nothing, not even its place
    EXPECT_EQ(first->children(), (std::vector<QZModel*>{a, b}));
    EXPECT_EQ(first->childByClass("QZModelComponentHealth"), b);

    // Moving a child to another compound takes it out of the first.
    second->addChild(a);
    EXPECT_EQ(first->children(), (std::vector<QZModel*>{b}));
    EXPECT_EQ(a->parentCompound(), second);

    // Removing a child whose parent is another compound leaves its parent alone.
    second->removeChild(a);
    EXPECT_EQ(a->parentCompound(), nullptr);
    // With detaching off, the next addChild on second leaves a in first's list too.
    a->detachFromOld = false;
    first->addChild(a);
    second->addChild(a); // now in both lists, parent second
    first->removeChild(a);
    EXPECT_EQ(first->children(), (std::vector<QZModel*>{b}));
    EXPECT_EQ(a->parentCompound(), second);

    CCDictionary* links = second->connectionsDictionary();
    ASSERT_NE(links->arrayForKey("components"), nullptr);
    // second lists a once, since it was removed and then added back a single time.
    EXPECT_EQ(links->arrayForKey("components")->count(), 1u);
}

TEST_F(ModelTest, ComponentsFromFilesMustNameComponents)
{
    auto* compound = registered(new QZModelCompound("QZModelAssetCharacter", ""));
    auto* component = registered(new FakeComponent());
    QZModel* sound = registered(new QZModel("QZModelSound", ""));
    const std::string componentId = std::to_string(component->id());
    const std::string soundId = std::to_string(sound->id());
    testing_support::LogCapture log;
    CCDictionary* entry = with(CCDictionary::create(), "components",
                               array({soundId.c_str(), "98765", componentId.c_str()}));
    compound->loadConnections(entry);
    // Only the FakeComponent is kept; the sound is logged as not a component.
    EXPECT_EQ(compound->children(), (std::vector<QZModel*>{component}));
    EXPECT_TRUE(log.contains("is not a component"));

    // A components value that is a string instead of an array is logged and leaves the one child
    // in place.
    compound->loadConnections(with(CCDictionary::create(), "components", engine::CCString::create("1")));
    EXPECT_TRUE(log.contains("not an array"));
    EXPECT_EQ(compound->childCount(), 1);
}

TEST_F(ModelTest, UnregisterLeavesTheStoreAndItsLinks)
{
    QZModel* model = registered(new QZModel("QZModelSound", ""));
    // The extra reference keeps the model alive after unregister so the checks below can still use
    // it.
    engine::RefPtr<QZModel> keep(model);
    model->unregister();
    EXPECT_FALSE(store()->isRegistered(model));
    EXPECT_TRUE(store()->modelsOfClass("QZModelSound").empty());
    model->release(); // the store's reference, which unregister does not drop
}

} // namespace
