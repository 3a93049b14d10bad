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

// Ids share pages of neighbours: a page emptied goes, and its ids and those
// of the pages around it read right before and after it comes back.
TEST(ModelIdIndexTest, NeighbouringIdsSurviveAPageGoingAndComing)
{
    QZModelIdIndex index;
    for (unsigned int id = 60; id < 200; ++id) index.add(id, fakeModel(static_cast<int>(id)));
    for (unsigned int id = 64; id < 128; ++id) EXPECT_TRUE(index.remove(id, fakeModel(static_cast<int>(id))));
    for (unsigned int id = 60; id < 200; ++id)
        EXPECT_EQ(index.first(id), id >= 64 && id < 128 ? nullptr : fakeModel(static_cast<int>(id))) << id;
    index.add(100, fakeModel(7));
    index.add(0xFFFFFFFFu, fakeModel(8)); // the last id of all
    EXPECT_EQ(index.first(100), fakeModel(7));
    EXPECT_EQ(index.first(101), nullptr);
    EXPECT_EQ(index.first(63), fakeModel(63));
    EXPECT_EQ(index.first(128), fakeModel(128));
    EXPECT_EQ(index.first(0xFFFFFFFFu), fakeModel(8));
    EXPECT_EQ(index.first(0xFFFFFFFEu), nullptr);
    EXPECT_EQ(index.firstCount(), 140u - 64u + 2u);
}

} // namespace
