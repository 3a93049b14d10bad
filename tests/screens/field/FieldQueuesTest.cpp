/*
 * Tests three field helpers without building a field. SectionPicker narrows level sections by
 * distance range, flags and cooldown, then picks one and starts its cooldown. CreationQueue turns
 * section children into nodes in batches of twenty, taking turns between sections, and reports
 * each section once all of its nodes are made. LivesCounter gives a health component its lives and
 * turns each lost life into a restart or game over. All models come from the shared
 * QZModelController, which is cleaned before and after each test.
 */
#include "screens/field/CreationQueue.h"
#include "screens/field/LivesCounter.h"
#include "screens/field/SectionPicker.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCPoolManager.h"
#include "engine/base/CCString.h"
#include "engine/base/Random.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelComponentHealth.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObject.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeFloat.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using engine::CCNode;
using engine::CCPoint;

namespace {

// Installs the catalogue so that models can be created by type name. Cleaning the controller on
// both sides keeps one test's models out of the next, and teardown finalizes the pool manager so
// the autoreleased dictionaries and strings made in section() are released.
class FieldQueues : public ::testing::Test {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        QZModelController::sharedInstance()->clean();
    }
    void TearDown() override
    {
        QZModelController::sharedInstance()->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    // The brace lists in the tests fill these fields in order: start, end, cooldown, init, muted,
    // solo. An end of -1 leaves the range open, and the defaults give a plain section covering
    // every distance from 0.
    struct SectionSetup {
        float start = 0;
        float end = -1;
        float cooldown = 0;
        bool init = false;
        bool muted = false;
        bool solo = false;
    };

    // The flags are loaded as "1"/"0" strings through loadAttributes before the float attributes
    // are set. The children are image models, which the queue tests count as nodes made.
    QZModelLevelSection* section(const SectionSetup& setup, int children = 0)
    {
        auto* s = static_cast<QZModelLevelSection*>(QZModelController::sharedInstance()->createModel("QZModelLevelSection"));
        engine::CCDictionary* flags = engine::CCDictionary::create();
        flags->setObject(engine::CCString::create(setup.init ? "1" : "0"), "initSection");
        flags->setObject(engine::CCString::create(setup.muted ? "1" : "0"), "muted");
        flags->setObject(engine::CCString::create(setup.solo ? "1" : "0"), "solo");
        s->loadAttributes(flags);
        s->attributeNamed<QZPAttributeFloat>("Start Distance")->setValue(setup.start);
        s->attributeNamed<QZPAttributeFloat>("End Distance")->setValue(setup.end);
        s->attributeNamed<QZPAttributeFloat>("Play Cooldown")->setValue(setup.cooldown);
        for (int i = 0; i < children; ++i) {
            s->addChildObject(static_cast<QZModelObject*>(QZModelController::sharedInstance()->createModel("QZModelObjectImage")));
        }
        return s;
    }
};

} // namespace

// At 0, section 0 fits its range [0, 1000), section 2 starting at 500 does not, solo section 3
// fits despite its range, and the init and muted sections never fit. At 1000, the exclusive end
// drops section 0 and admits section 1. At 100000, only the open-ended and solo sections remain.
TEST_F(FieldQueues, SectionsFitTheirDistanceRange)
{
    std::vector<QZModelLevelSection*> sections = {
        section({0, 1000}),                // 0: [0, 1000)
        section({1000, 2000}),             // 1
        section({500, -1}),                // 2: open end
        section({5000, 6000, 0, false, false, true}), // 3: solo fits anywhere
        section({0, -1, 0, true}),         // 4: init, never streamed
        section({0, -1, 0, false, true}),  // 5: muted
    };
    EXPECT_EQ(SectionPicker::sectionsForDistance(sections, 0, true), (std::vector<int>{0, 3}));
    EXPECT_EQ(SectionPicker::sectionsForDistance(sections, 999, true), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(SectionPicker::sectionsForDistance(sections, 1000, true), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SectionPicker::sectionsForDistance(sections, 100000, true), (std::vector<int>{2, 3}));
    sections[2]->setCooldown(1);
    // With the last argument true, a cooling section is left out; with false, its cooldown is
    // ignored.
    EXPECT_EQ(SectionPicker::sectionsForDistance(sections, 100000, true), (std::vector<int>{3}));
    EXPECT_EQ(SectionPicker::sectionsForDistance(sections, 100000, false), (std::vector<int>{2, 3}));
}

// Section 0 is rested with a play cooldown of 2.7, while section 1 is cooling, so every pick takes
// section 0 and resets its cooldown to 2. Seeding the random source makes the choice repeatable.
TEST_F(FieldQueues, PickingPrefersRestedSectionsAndStartsTheCooldown)
{
    std::vector<QZModelLevelSection*> sections = {section({0, -1, 2.7f}), section({0, -1, 3})};
    sections[1]->setCooldown(1);
    engine::Random::seed(7);
    for (int i = 0; i < 5; ++i) {
        sections[0]->setCooldown(0);
        EXPECT_EQ(SectionPicker::pick(sections, 10), sections[0]);
        EXPECT_EQ(sections[0]->cooldown(), 2); // "Play Cooldown" truncated
    }
    // Every fitting section cooling: one is taken all the same.
    sections[0]->setCooldown(1);
    QZModelLevelSection* picked = SectionPicker::pick(sections, 10);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->cooldown(), picked == sections[0] ? 2 : 3);
    // No section starts at or below -5, and an empty list has nothing to offer, so both picks
    // return null.
    EXPECT_EQ(SectionPicker::pick(sections, -5), nullptr);
    EXPECT_EQ(SectionPicker::pick({}, 10), nullptr);

    // Three ticks bring a cooldown of 3 down to 0 and stop the other section's 1 or 2 at 0 rather
    // than below it.
    SectionPicker::tickCooldowns(sections);
    SectionPicker::tickCooldowns(sections);
    SectionPicker::tickCooldowns(sections);
    EXPECT_EQ(sections[0]->cooldown(), 0);
    EXPECT_EQ(sections[1]->cooldown(), 0);
}

namespace {

// Records what the queue makes, one node per model.
struct QueueLog {
    // Finished sections in reporting order, each labelled through names with its node count.
    std::vector<std::string> events;
    std::map<QZModelLevelSection*, std::string> names;
    // Nodes the factory made for each section.
    std::map<QZModelLevelSection*, int> made;

    // The lambdas capture this, so the QueueLog must outlive the queue. In these tests it is
    // declared first and destroyed last.
    CreationQueue queue()
    {
        return CreationQueue(
            [this](QZModelObject*, const CCPoint&, QZModelLevelSection* s) -> CCNode* {
                ++made[s];
                return CCNode::create();
            },
            [this](QZModelLevelSection* s, const CreationQueue::NodeList& nodes) {
                events.push_back(names[s] + " done with " + std::to_string(nodes.size()));
            });
    }
};

} // namespace

TEST_F(FieldQueues, SectionsAreBuiltInBatchesOfTwentyTakingTurns)
{
    QueueLog log;
    CreationQueue queue = log.queue();
    // With batches of 20, big needs three turns (20, 20, 5) and forty needs two full ones. Forty
    // is still only reported on a later step, and empty is reported on its first step.
    QZModelLevelSection* big = section({}, 45);
    QZModelLevelSection* forty = section({}, 40);
    QZModelLevelSection* empty = section({}, 0);
    log.names = {{big, "big"}, {forty, "forty"}, {empty, "empty"}};

    queue.add(big, CCPoint());
    queue.add(forty, CCPoint());
    EXPECT_FALSE(queue.step()); // big 0..19
    EXPECT_EQ(log.made[big], 20);
    EXPECT_FALSE(queue.step()); // forty 0..19: sections take turns
    EXPECT_EQ(log.made[forty], 20);
    EXPECT_FALSE(queue.step()); // big 20..39
    EXPECT_EQ(log.made[big], 40);
    EXPECT_FALSE(queue.step()); // forty 20..39: the batch was used whole
    EXPECT_EQ(log.made[forty], 40);
    EXPECT_TRUE(queue.step());  // big's last 5, then its linkers
    EXPECT_EQ(log.made[big], 45);
    EXPECT_TRUE(queue.step());  // forty: nothing left, linkers only
    EXPECT_EQ(log.made[forty], 40);
    queue.add(empty, CCPoint());
    EXPECT_TRUE(queue.step());
    EXPECT_TRUE(queue.empty());
    // A step on an empty queue has nothing to build and returns true.
    EXPECT_TRUE(queue.step());
    EXPECT_EQ(log.events, (std::vector<std::string>{"big done with 45", "forty done with 40", "empty done with 0"}));
}

TEST_F(FieldQueues, HiddenModelsAreSkippedAndClearDropsEverything)
{
    QueueLog log;
    CreationQueue queue = log.queue();
    QZModelLevelSection* s = section({}, 3);
    // The hidden middle child is skipped, so only 2 of the 3 children get nodes.
    s->children()[1]->hiddenAttribute()->setValue(true);
    log.names[s] = "s";
    queue.add(s, CCPoint());
    EXPECT_TRUE(queue.step());
    EXPECT_EQ(log.made[s], 2);

    queue.add(section({}, 30), CCPoint());
    queue.add(section({}, 30), CCPoint());
    // Only 20 of the first 30-child section are built, so the step returns false. clear then drops
    // both sections mid-build.
    EXPECT_FALSE(queue.step());
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.step());
}

// A fresh game sets livesLeft to "Lives" (3) and ignores the 1 left over, while a continuing game
// keeps its count. Trace: 3 restart, 2 restart, 1 game over at 0, and further losses stay at 0.
TEST_F(FieldQueues, LivesGiveRestartsUntilTheLastOne)
{
    auto* health = static_cast<QZModelComponentHealth*>(
        QZModelController::sharedInstance()->createModel("QZModelComponentHealth"));
    health->attributeNamed<QZPAttributeFloat>("Lives")->setValue(3);
    health->setLivesLeft(1); // what an earlier game left
    LivesCounter lives;
    EXPECT_TRUE(lives.isFreshGame());
    lives.capture(health);
    EXPECT_EQ(health->livesLeft(), 3);
    EXPECT_FALSE(lives.isFreshGame());
    EXPECT_EQ(lives.takeLife(), LivesCounter::Outcome::Restart);
    lives.capture(health); // the restart goes on with the lives left
    EXPECT_EQ(health->livesLeft(), 2);
    EXPECT_EQ(lives.takeLife(), LivesCounter::Outcome::Restart);
    EXPECT_FALSE(lives.isFreshGame());
    EXPECT_EQ(lives.takeLife(), LivesCounter::Outcome::GameOver);
    EXPECT_EQ(health->livesLeft(), 0);
    EXPECT_EQ(lives.takeLife(), LivesCounter::Outcome::GameOver);
    EXPECT_EQ(health->livesLeft(), 0);
    // The game is over: the next play is a fresh game, however it begins.
    EXPECT_TRUE(lives.isFreshGame());
    lives.capture(health);
    EXPECT_EQ(health->livesLeft(), 3);
    // A game that goes on keeps what is left.
    health->setLivesLeft(2);
    lives.setFreshGame(false);
    lives.capture(health);
    EXPECT_EQ(health->livesLeft(), 2);

    // With no health model captured, every lost life ends the game, and a model of another type is
    // not taken as one.
    LivesCounter none;
    EXPECT_EQ(none.takeLife(), LivesCounter::Outcome::GameOver);
    none.capture(QZModelController::sharedInstance()->createModel("QZModelObjectImage"));
    EXPECT_EQ(none.model(), nullptr);
    EXPECT_EQ(none.takeLife(), LivesCounter::Outcome::GameOver);
}
