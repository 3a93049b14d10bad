// The demo's characters shoot, its cannon fires, and it holds a power-up of
// every kind its field can show: built from the bundled project with real
// bodies.
#include "tests/objects/characters/PlayFixture.h"
#include "tests/support/ProjectSteps.h"

#include "model/catalogue/QZModelLevelSection.h"
#include "objects/gameplay/QZPInputAction.h"

#include <set>

using engine::CCPoint;
using play_testing::PlayFixture;

namespace {

class DemoArsenalTest : public PlayFixture {
protected:
    bool loadDemo() { return testing_support::loadProject(store(), testing_support::demoData()); }

    QZModelLevelSection* section(const std::string& name) { return testing_support::levelSection(store(), name); }

    // Placed models made here; they outlive the objects (freed in TearDown).
    std::vector<engine::RefPtr<QZModelObjectAssetCharacter>> keep;
};

TEST_F(DemoArsenalTest, BothCharactersShootWhileShootIsHeld)
{
    ASSERT_TRUE(loadDemo());
    settings()->setCurrentGameSpeed(0);
    settings()->setVelocityScale(1);
    const std::vector<QZModel*> assets = store()->modelsOfClass("QZModelAssetCharacter");
    ASSERT_EQ(assets.size(), 2u);
    for (QZModel* asset : assets) {
        engine::RefPtr<QZModelObjectAssetCharacter> placed(new QZModelObjectAssetCharacter());
        placed->release(); // the one reference is the RefPtr's
        placed->setAsset(asset);
        placed->setPosition(CCPoint(300, 200));
        keep.push_back(placed);
        QZPObjectAssetCharacter* character = place(placed.get());
        ASSERT_NE(character->shooter(), nullptr) << asset->name();
        const size_t before = field->spawned.size();
        hub->actionBegin(kCharacterShootButton);
        for (int i = 0; i < 20; ++i) frame();
        hub->actionEnd(kCharacterShootButton);
        EXPECT_EQ(field->spawned.size(), before + 2) << asset->name();
        character->setState(kObjectStateRemoved);
    }
}

TEST_F(DemoArsenalTest, TheCannonFiresBallsThatFlyTowardTheStart)
{
    ASSERT_TRUE(loadDemo());
    settings()->setVelocityScale(1);
    QZModelLevelSection* cannon = section("Cannon");
    ASSERT_NE(cannon, nullptr);
    QZPObjectAssetUnit* source = nullptr;
    for (QZModelObject* child : cannon->children()) {
        auto* unit = dynamic_cast<QZModelObjectAssetUnit*>(child);
        if (!unit || !unit->isSpawner()) continue;
        // As the field places it: a spawner before its body and first update.
        source = static_cast<QZPObjectAssetUnit*>(QZPObjectAssetUnit::make(unit, false));
        source->setSpawner(unit->isSpawner());
        placeObject(source);
    }
    ASSERT_NE(source, nullptr);
    for (int i = 0; i < 150; ++i) frame(); // two and a half seconds
    ASSERT_EQ(field->spawned.size(), 2u);
    QZPObjectAsset* ball = field->spawned.front();
    EXPECT_EQ(ball->destroyType(), kDestroyCollision);
    EXPECT_LT(ball->getPositionX(), source->getPositionX() - 300); // 160 px a second
    EXPECT_EQ(source->body()->GetType(), b2_staticBody);             // the source stays where it is
}

TEST_F(DemoArsenalTest, EveryPowerupKindTheFieldCanShowIsPlaced)
{
    ASSERT_TRUE(loadDemo());
    std::set<std::string> placed;
    for (QZModel* m : store()->modelsOfClass("QZModelObjectAssetPowerup"))
        placed.insert(dynamic_cast<QZModelObjectAssetPowerup*>(m)->powerupType());
    const std::set<std::string> expected = {"kPowerupCoin",  "kPowerupMagnet",         "kPowerupCheckpoint",
                                            "kPowerupStrike", "kPowerupInvincibility", "kPowerupKillAllEnemies"};
    EXPECT_EQ(placed, expected);
}

} // namespace
