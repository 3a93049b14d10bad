// The simulation time scale slows the world's physics step: a falling
// body's velocity changes by the scale's share of what it changes in a frame
// at full speed, whether the scene sets the scale or a time warp taken
// during the game does.

#include "tests/screens/field/FieldFixture.h"

#include <functional>
#include <vector>

using engine::CCPoint;

TEST_F(FieldFixture, TheTimeScaleSlowsTheFallOfAFrame)
{
    struct Row {
        const char* what;
        float scale;
        std::function<void()> beforeStart;
        std::function<void()> afterStart;
    };
    const auto nothing = [] {};
    const std::vector<Row> rows = {
        {"at full speed", 1, nothing, nothing},
        {"the scene's Time Warp at one half", 0.5f,
         [this] { scene->attributeNamed<QZPAttributeFloat>("Time Warp")->setValue(0.5f); }, nothing},
        {"a time warp of one half taken during the game", 0.5f, nothing,
         [] { QZPGameplaySettings::instance()->setSimulationTimeScale(0.5f); }},
    };
    setGravity(-50);
    placeCharacter(section(1000), CCPoint(300, 400));
    std::vector<float> changes;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        scene->attributeNamed<QZPAttributeFloat>("Time Warp")->setValue(1);
        row.beforeStart();
        QZPScreenScene* field = start();
        ASSERT_NE(field, nullptr);
        row.afterStart();
        step(3);
        StandInCharacter* c = character(field);
        ASSERT_TRUE(c && c->body());
        const float before = c->body()->GetLinearVelocity().y;
        step(1);
        changes.push_back(c->body()->GetLinearVelocity().y - before);
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }
    ASSERT_EQ(changes.size(), rows.size());
    ASSERT_LT(changes[0], 0) << "the body falls";
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_NEAR(changes[i], rows[i].scale * changes[0], 1e-4f * std::fabs(changes[0])) << rows[i].what;
}
