#include "model/framework/QZModelIdIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// The index only keeps and compares model addresses; these stand in for models.
QZModel* fakeModel(int n)
{
    static char storage[100000];
    return reinterpret_cast<QZModel*>(&storage[n]);
}

TEST(ModelIdIndexTest, FirstModelUnderAnIdWinsAndTheNextMovesUp)
{
    QZModelIdIndex index;
    EXPECT_EQ(index.first(7), nullptr);
    index.add(7, fakeModel(1));
    index.add(7, fakeModel(2));
    index.add(0, fakeModel(3)); // id 0 is an id like any other
    EXPECT_EQ(index.first(7), fakeModel(1));
    EXPECT_TRUE(index.holds(7, fakeModel(2)));
    EXPECT_FALSE(index.holds(8, fakeModel(2)));
    EXPECT_EQ(index.first(0), fakeModel(3));

    EXPECT_FALSE(index.remove(7, fakeModel(3))); // not listed there
    EXPECT_TRUE(index.remove(7, fakeModel(1)));
    EXPECT_EQ(index.first(7), fakeModel(2));
    EXPECT_TRUE(index.remove(7, fakeModel(2)));
    EXPECT_FALSE(index.contains(7));
    EXPECT_TRUE(index.contains(0));
}

TEST(ModelIdIndexTest, ALaterEntryGoesWithoutTouchingTheFirst)
{
    QZModelIdIndex index;
    index.add(5, fakeModel(1));
    index.add(5, fakeModel(2));
    index.add(5, fakeModel(3));
    EXPECT_TRUE(index.remove(5, fakeModel(2)));
    EXPECT_EQ(index.first(5), fakeModel(1));
    EXPECT_TRUE(index.remove(5, fakeModel(1)));
    EXPECT_EQ(index.first(5), fakeModel(3));
    int visited = 0;
    index.forEach([&](QZModel* model) {
        EXPECT_EQ(model, fakeModel(3));
        ++visited;
    });
    EXPECT_EQ(visited, 1);
}

// Many ids added and removed in a scattered order (the table grows and
// closes gaps on removal) agree with a plain map at every step checked.
TEST(ModelIdIndexTest, AgreesWithAMapThroughGrowthAndRemovals)
{
    QZModelIdIndex index;
    std::map<unsigned int, QZModel*> expected;
    unsigned int state = 12345;
    auto next = [&state] { return state = state * 1103515245u + 12345u; };
    for (int step = 0; step < 60000; ++step) {
        // Ids from a small range collide often; some are huge or consecutive.
        const unsigned int id = step % 3 == 0 ? next() % 5000 : (step % 3 == 1 ? next() : static_cast<unsigned>(step));
        if (next() % 3 == 0 && expected.count(id)) {
            EXPECT_TRUE(index.remove(id, expected[id]));
            expected.erase(id);
        } else if (!expected.count(id)) {
            QZModel* model = fakeModel(static_cast<int>(id % 99999));
            index.add(id, model);
            expected[id] = model;
        }
        if (step % 5000 == 0) {
            for (const auto& [key, model] : expected) ASSERT_EQ(index.first(key), model) << key;
            ASSERT_EQ(index.firstCount(), expected.size());
        }
    }
    for (const auto& [key, model] : expected) ASSERT_EQ(index.first(key), model) << key;
    for (const auto& [key, model] : expected) EXPECT_TRUE(index.remove(key, model));
    EXPECT_EQ(index.firstCount(), 0u);
    index.clear();
    EXPECT_FALSE(index.contains(1));
}

} // namespace
