/*
 * Checks that a group object, when updated, restacks the layer children that belong to its model's
 * group. It sorts them by the chosen axis and order, then renumbers their z orders one after
 * another, starting from the lowest member z order and capped at 10000. The fixture builds one
 * group model with auto depth sorting on and a retained layer. Its helpers place members and the
 * group in that layer. Each test sets axis and order, then calls update on the group.
 */
#include "objects/QZPObjectGroup.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectGroup.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::CCNode;
using engine::CCPoint;

namespace {

// A placed object of a given model and kind.
class Member : public QZPObject {
public:
    // Returns an autoreleased object, so the test holds no reference of its own. The layer keeps
    // it once it is added as a child, and the pool drain in TearDown frees whatever is left.
    static Member* make(QZModel* model, int flags, const CCPoint& position)
    {
        auto* member = new Member(model);
        member->autorelease();
        member->setTypeFlags(flags);
        member->setPosition(position);
        return member;
    }
    // The group recognises members through this model, so a member whose model is not in the group
    // keeps its z order (see the outsider below).
    QZModel* model() const override { return m_model; }

private:
    explicit Member(QZModel* model) : m_model(model) {}
    QZModel* m_model;
};

class GroupObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Models are made from class-name strings further down, so the catalogue must be installed
        // before any createModel call.
        QZCatalogue::install();
        // Starts from an empty store so that models made by an earlier test cannot become members
        // here.
        store()->clean();
        layer = CCNode::create();
        // Retained to pair with the release in TearDown, so the layer outlives the pool drain and
        // stays valid for the whole test.
        layer->retain();
        model = dynamic_cast<QZModelObjectGroup*>(store()->createModel("QZModelObjectGroup"));
        // Sorting is on by default; the last test switches it off to check that update then does
        // nothing.
        model->attributeNamed<QZPAttributeBoolean>("Auto Depth Sorting")->setValue(true);
    }

    void TearDown() override
    {
        layer->release();
        // Draining after the release frees the layer and the members it held before the store's
        // models are cleaned.
        engine::CCPoolManager::sharedPoolManager()->finalize();
        store()->clean();
        engine::CCDirector::purgeDirector();
    }

    static QZModelController* store() { return QZModelController::sharedInstance(); }

    // A member placed in the layer at that z order, its model in the group.
    Member* add(const CCPoint& position, int z, bool inGroup = true, int flags = kObjectTypeUnit)
    {
        // Each member gets its own unit model. Passing inGroup false leaves it out of the group,
        // which the tests use for outsiders and for characters that join by kind.
        QZModel* placed = store()->createModel("QZModelObjectAssetUnit");
        if (inGroup) model->addObject(placed);
        Member* member = Member::make(placed, flags, position);
        layer->addChild(member, z);
        return member;
    }

    QZPObjectGroup* group()
    {
        QZPObjectGroup* group = QZPObjectGroup::create(model);
        layer->addChild(group, 0);
        // Without setLayer the group has no children to sort; the last test shows update then
        // changes nothing.
        group->setLayer(layer);
        return group;
    }

    void sortBy(const std::string& direction, const std::string& order)
    {
        model->attributeNamed<QZPAttributeEnum>("Sort Direction")->setValue(direction);
        model->attributeNamed<QZPAttributeEnum>("Sort Order")->setValue(order);
    }

    CCNode* layer = nullptr;
    QZModelObjectGroup* model = nullptr;
};

} // namespace

TEST_F(GroupObjectTest, MembersAreRenumberedFromTheirLowestZOrderCappedAt10000)
{
    sortBy("gAxisX", "gSortDesc");
    // Lowest member z is 12000, above the cap, so numbering starts at 10000.
    Member* right = add(CCPoint(300, 0), 12000);
    Member* left = add(CCPoint(100, 0), 13000);
    Member* outsider = add(CCPoint(0, 0), 50, false);
    QZPObjectGroup* sorter = group();
    EXPECT_EQ(sorter->typeFlags(), kObjectTypeGroup);
    EXPECT_EQ(sorter->model(), model);
    // One update is enough: left (x 100) before right (x 300) gives 10000 and 10001.
    sorter->update(0);
    // Descending along x: the smaller x comes first.
    EXPECT_EQ(left->getZOrder(), 10000);
    EXPECT_EQ(right->getZOrder(), 10001);
    // Its model is not in the group, so its z order is untouched.
    EXPECT_EQ(outsider->getZOrder(), 50);
}

TEST_F(GroupObjectTest, SortDirectionAndOrderPickTheFirstMember)
{
    struct Case {
        const char* direction;
        const char* order;
        int firstIndex; // of the members below
    };
    // Members: (0, 100), (50, 300), (100, 200).
    const Case cases[] = {
        {"gAxisY", "gSortAsc", 1},  // the greatest y gets the lowest z order
        {"gAxisY", "gSortDesc", 0},
        {"gAxisX", "gSortAsc", 2},
        {"gAxisX", "gSortDesc", 0},
    };
    for (const Case& c : cases) {
        // Clears the previous case's members and group from the layer, so each case sorts only its
        // three new members.
        layer->removeAllChildren();
        sortBy(c.direction, c.order);
        std::vector<Member*> members{add(CCPoint(0, 100), 5), add(CCPoint(50, 300), 6), add(CCPoint(100, 200), 7)};
        group()->update(0);
        // The three members hold z 5, 6 and 7, so whichever comes first after sorting takes 5, the
        // lowest.
        EXPECT_EQ(members[c.firstIndex]->getZOrder(), 5) << c.direction << " " << c.order;
    }
}

TEST_F(GroupObjectTest, EqualCoordinatesKeepTheLayersOrder)
{
    sortBy("gAxisY", "gSortAsc");
    Member* a = add(CCPoint(0, 10), 3);
    Member* b = add(CCPoint(9, 10), 1);
    Member* c = add(CCPoint(5, 10), 2);
    QZPObjectGroup* sorter = group();
    // The layer keeps its children in z order: b, c, a; frame after frame.
    for (int frame = 0; frame < 3; ++frame) {
        // All y values are equal, so the order comes from the layer alone; repeating the update
        // must not shuffle them.
        sorter->update(0);
        EXPECT_EQ(b->getZOrder(), 1);
        EXPECT_EQ(c->getZOrder(), 2);
        EXPECT_EQ(a->getZOrder(), 3);
    }
}

TEST_F(GroupObjectTest, CharactersJoinByKind)
{
    sortBy("gAxisX", "gSortDesc");
    // A character model in the group lets members flagged exactly as characters join, even though
    // their own models are not in the group.
    model->addObject(store()->createModel("QZModelObjectAssetCharacter"));
    Member* unit = add(CCPoint(100, 0), 40);
    // The selected character, made from another model at run time.
    Member* character = add(CCPoint(10, 0), 60, false, kObjectTypeCharacter);
    // A spawned character copy is not exactly a character.
    Member* spawned = add(CCPoint(0, 0), 70, false, kObjectTypeCharacter | kObjectTypeSpawned);
    group()->update(0);
    // Lowest member z is 40. Descending x puts the character (x 10) before the unit (x 100),
    // giving 40 and 41.
    EXPECT_EQ(character->getZOrder(), 40);
    EXPECT_EQ(unit->getZOrder(), 41);
    // Its flags are not exactly kObjectTypeCharacter, so it stays out and keeps 70.
    EXPECT_EQ(spawned->getZOrder(), 70);
}

TEST_F(GroupObjectTest, NothingHappensWhenOffEmptyOrWithoutALayer)
{
    Member* member = add(CCPoint(0, 0), 12000);
    add(CCPoint(5, 0), 13000);

    model->attributeNamed<QZPAttributeBoolean>("Auto Depth Sorting")->setValue(false);
    // Sorting off: the members keep 12000.
    group()->update(0);
    EXPECT_EQ(member->getZOrder(), 12000);

    model->attributeNamed<QZPAttributeBoolean>("Auto Depth Sorting")->setValue(true);
    // Never added to a layer nor given one, so update has nothing to sort.
    QZPObjectGroup* unplaced = QZPObjectGroup::create(model);
    unplaced->update(0);
    EXPECT_EQ(member->getZOrder(), 12000);

    // A group model with no members, placed in the same layer, must leave the other group's
    // members alone.
    auto* empty = dynamic_cast<QZModelObjectGroup*>(store()->createModel("QZModelObjectGroup"));
    empty->attributeNamed<QZPAttributeBoolean>("Auto Depth Sorting")->setValue(true);
    QZPObjectGroup* none = QZPObjectGroup::create(empty);
    layer->addChild(none);
    none->setLayer(layer);
    none->update(0);
    EXPECT_EQ(member->getZOrder(), 12000);
    EXPECT_EQ(QZPObjectGroup::create(nullptr), nullptr);
}
