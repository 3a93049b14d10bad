// Teleport groups in a real field: a dense group of entry portals on one
// spot sends a character on without multiplying it, and a group's live
// copies are bounded.

#include "tests/screens/field/FieldFixture.h"

#include "model/catalogue/QZModelObjectAssetTeleport.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "objects/QZPObjectAssetTeleport.h"
#include "tests/support/LogCapture.h"

using engine::CCPoint;
using testing_support::LogCapture;

namespace {

class TeleportGroup : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        QZPObjectAsset::registerKind("QZModelObjectAssetTeleport", [](QZModelObjectAsset* model, bool owns) {
            return static_cast<QZPObjectAsset*>(QZPObjectAssetTeleport::create(model, owns));
        });
        StandInCharacter::flying = true;
    }
    void TearDown() override
    {
        QZPObjectAsset::unregisterKind("QZModelObjectAssetTeleport");
        FieldFixture::TearDown();
    }

    // An entry portal that stays after sending and deletes what it sends.
    void placeEntry(QZModelLevelSection* s, const CCPoint& at, float group = 1)
    {
        auto* portal = create<QZModelObjectAssetTeleport>("QZModelObjectAssetTeleport");
        portal->attributeNamed<QZPAttributeFloat>("Group ID")->setValue(group);
        portal->attributeNamed<QZPAttributeBoolean>("Single Use")->setValue(false);
        portal->setPosition(at);
        s->addChildObject(portal);
    }

    static std::vector<QZPObjectAssetTeleport*> portals(QZPScreenScene* field)
    {
        std::vector<QZPObjectAssetTeleport*> found;
        for (engine::CCNode* node : NodeChildren::list(field->worldNode()))
            if (auto* t = dynamic_cast<QZPObjectAssetTeleport*>(node)) found.push_back(t);
        return found;
    }
};

} // namespace

TEST_F(TeleportGroup, ADenseGroupOfEntriesDoesNotMultiplyTheCharacter)
{
    QZModelLevelSection* first = section(2000, true);
    placeCharacter(first, CCPoint(300, 300));
    for (int i = 0; i < 30; ++i) placeEntry(first, CCPoint(300, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(portals(field).size(), 30u);
    int most = 0;
    for (int frame = 0; frame < 120; ++frame) {
        step(1);
        most = std::max(most, StandInCharacter::alive);
        ASSERT_LE(StandInCharacter::alive, 10 * TeleportCopies::kLimit) << "copies multiply at frame " << frame;
    }
    EXPECT_LE(most, TeleportCopies::kLimit + 1);
    // The character went through: its copies stand on the spot, alive.
    EXPECT_GE(field->inputController()->characterCount(), 1u);
    EXPECT_TRUE(field->inputController()->hasLiveCharacter());
}

TEST_F(TeleportGroup, AGroupsLiveCopiesAreBoundedAndRefusalsLogged)
{
    QZModelLevelSection* first = section(2000, true);
    placeCharacter(first, CCPoint(300, 300));
    placeEntry(first, CCPoint(900, 300), 1);
    placeEntry(first, CCPoint(1200, 300), 2);
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    StandInCharacter* hero = character(field);
    ASSERT_NE(hero, nullptr);
    const std::vector<QZPObjectAssetTeleport*> both = portals(field);
    ASSERT_EQ(both.size(), 2u);
    QZPObjectAssetTeleport* one = both[0]->group() == 1 ? both[0] : both[1];
    QZPObjectAssetTeleport* two = both[0]->group() == 1 ? both[1] : both[0];

    // Queued and made copies both count.
    for (int i = 0; i < TeleportCopies::kLimit / 2; ++i) EXPECT_TRUE(field->queueTeleport(hero, one));
    step(1);
    for (int i = TeleportCopies::kLimit / 2; i < TeleportCopies::kLimit; ++i)
        EXPECT_TRUE(field->queueTeleport(hero, one));
    {
        LogCapture log;
        EXPECT_FALSE(field->queueTeleport(hero, one));
        EXPECT_TRUE(log.contains("teleport group 1: copy of object"));
        EXPECT_TRUE(log.contains("refused"));
    }
    EXPECT_TRUE(field->queueTeleport(hero, two)) << "another group has its own bound";
    step(1);
    EXPECT_EQ(StandInCharacter::alive, 1 + TeleportCopies::kLimit + 1);

    // A copy that goes frees its place.
    StandInCharacter* copy = nullptr;
    for (engine::CCNode* node : NodeChildren::list(field->worldNode())) {
        auto* c = dynamic_cast<StandInCharacter*>(node);
        if (c && c != hero && c->getPosition().getDistance(one->getPosition()) < 1) copy = c;
    }
    ASSERT_NE(copy, nullptr);
    copy->setState(kObjectStateRemoved);
    step(1);
    EXPECT_TRUE(field->queueTeleport(hero, one));
    EXPECT_FALSE(field->queueTeleport(hero, one));
}
