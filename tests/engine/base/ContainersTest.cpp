/*
 * Unit tests for the base library: reference counting with the autorelease pool, arrays and
 * dictionaries, line and affine geometry, and the seeded random generator. Probe shares an int
 * counter with its test so destruction shows as a drop in that count. Most tests finish by
 * draining the pool with finalize, so objects left to it are released before the next test runs.
 */
#include "engine/base/Base.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts its live instances so tests can see releases.
class Probe : public CCObject {
public:
    // The counter goes up here and down in the destructor, so it always equals the number of
    // Probes alive.
    explicit Probe(int* live) : m_live(live) { ++*m_live; }
    ~Probe() override { --*m_live; }

private:
    int* m_live;
};

TEST(PoolTest, AutoreleasedObjectsLiveUntilTheDrain)
{
    int live = 0;
    // A new object starts with one reference; autorelease defers dropping it until the pool
    // drains, which is why live is still 1 before finalize.
    auto* probe = new Probe(&live);
    probe->autorelease();
    EXPECT_EQ(live, 1);
    CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(live, 0);
}

TEST(ArrayTest, RetainsWhatItHoldsAndReleasesOnRemoval)
{
    int live = 0;
    RefPtr<CCArray> array(CCArray::create());
    auto* probe = new Probe(&live);
    array->addObject(probe);
    array->addObject(probe);
    // Two additions retain twice and this drops the creation reference: 1 + 2 - 1 = 2, all held by
    // the array.
    probe->release();
    EXPECT_EQ(probe->retainCount(), 2u);
    array->removeObject(probe); // first occurrence only
    EXPECT_EQ(array->count(), 1u);
    // One of the two references is gone, but the other keeps the probe alive.
    EXPECT_EQ(live, 1);
    array->removeAllObjects();
    EXPECT_EQ(live, 0);
    // An index past the end gives nullptr instead of failing.
    EXPECT_EQ(array->objectAtIndex(5), nullptr);
    CCPoolManager::sharedPoolManager()->finalize();
}

TEST(DictionaryTest, KeepsFirstInsertionOrderAndReplacesInPlace)
{
    RefPtr<CCDictionary> dict(CCDictionary::create());
    dict->setObject(CCString::create("1"), "b");
    dict->setObject(CCString::create("2"), "a");
    dict->setObject(CCString::create("3"), "c");
    // Setting "b" again swaps the value but keeps the key in its first position, so the order is
    // still b, a, c.
    dict->setObject(CCString::create("4"), "b");
    EXPECT_EQ(dict->keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(dict->valueForKey("b")->m_sString, "4");
    dict->removeObjectForKey("a");
    EXPECT_EQ(dict->keys(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(dict->valueForKey("c")->m_sString, "3");
    // A missing key gives an empty string object from valueForKey but nullptr from objectForKey.
    EXPECT_EQ(dict->valueForKey("missing")->m_sString, "");
    EXPECT_EQ(dict->objectForKey("missing"), nullptr);
    CCPoolManager::sharedPoolManager()->finalize();
}

TEST(GeometryTest, LineIntersection)
{
    float s = -1, t = -1;
    // The segments (0,0)-(2,2) and (0,2)-(2,0) cross at (1,1), halfway along each, so both
    // parameters come out as 0.5.
    EXPECT_TRUE(ccpLineIntersect(ccp(0, 0), ccp(2, 2), ccp(0, 2), ccp(2, 0), &s, &t));
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    // Two horizontal parallel lines never meet; the next call has a zero-length first line, which
    // also gives false.
    EXPECT_FALSE(ccpLineIntersect(ccp(0, 0), ccp(1, 0), ccp(0, 1), ccp(1, 1), &s, &t));
    EXPECT_FALSE(ccpLineIntersect(ccp(0, 0), ccp(0, 0), ccp(0, 1), ccp(1, 1), &s, &t));
    EXPECT_FLOAT_EQ(ccpDistance(ccp(0, 0), ccp(3, 4)), 5.f);
    // A quarter of the way from (0,0) to (10,20) is (2.5,5).
    EXPECT_EQ(ccpLerp(ccp(0, 0), ccp(10, 20), 0.25f), ccp(2.5f, 5.f));
    EXPECT_FLOAT_EQ(clampf(5, 0, 1), 1.f);
}

TEST(GeometryTest, AffineConcatAndInvert)
{
    const CCAffineTransform move = CCAffineTransformMake(1, 0, 0, 1, 10, 5);
    const CCAffineTransform scale = CCAffineTransformScale(CCAffineTransformMakeIdentity(), 2, 3);
    const CCAffineTransform both = CCAffineTransformConcat(scale, move); // scale first, then move
    // (1,1) is scaled to (2,3), then moved by (10,5) to (12,8); inverting the transform brings it
    // back within rounding.
    EXPECT_EQ(CCPointApplyAffineTransform(ccp(1, 1), both), ccp(12, 8));
    const CCPoint back = CCPointApplyAffineTransform(ccp(12, 8), CCAffineTransformInvert(both));
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
}

TEST(RandomTest, ClassicFifteenBitSequence)
{
    // Seeding with 1 makes the sequence repeatable; the loop then checks 1000 more values stay in
    // 0..kMax.
    Random::seed(1);
    // The first values of the classic generator seeded with 1.
    EXPECT_EQ(Random::next(), 41);
    EXPECT_EQ(Random::next(), 18467);
    EXPECT_EQ(Random::next(), 6334);
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, Random::kMax);
    }
}

} // namespace

// Past a few keys a dictionary looks keys up through an index: the same answers either way.
TEST(DictionaryTest, ManyKeysKeepTheirOrderThroughReplaceAndRemove)
{
    // The same checks run at each of these sizes, so small and large dictionaries must give
    // identical answers.
    for (const int count : {5, 16, 60}) {
        CCDictionary* dict = CCDictionary::create();
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i) {
            const std::string key = "key number " + std::to_string(i); // longer than a short string
            dict->setObject(CCString::create(std::to_string(i)), key);
            expected.push_back(key);
        }
        // Replacing key 3 keeps its slot, while key 1 is removed and then added again at the end,
        // so the count returns to its starting value.
        dict->setObject(CCString::create("replaced"), "key number 3");
        dict->removeObjectForKey("key number 1");
        expected.erase(expected.begin() + 1);
        // Removing an absent key changes nothing.
        dict->removeObjectForKey("no such key");
        dict->setObject(CCString::create("last"), "key number 1");
        expected.push_back("key number 1");
        EXPECT_EQ(dict->keys(), expected) << count;
        EXPECT_EQ(dict->count(), static_cast<unsigned int>(count));
        EXPECT_EQ(dict->valueForKey("key number 3")->m_sString, "replaced") << count;
        EXPECT_EQ(dict->valueForKey("key number 1")->m_sString, "last") << count;
        // The second-to-last expected key is the last one first inserted, key number count-1,
        // since key 1 was moved after it; with count 5 its value is "4".
        EXPECT_EQ(dict->valueForKey(expected[expected.size() - 2])->m_sString, std::to_string(count - 1)) << count;
        // "key number" is a prefix of every key but is not itself a key.
        EXPECT_EQ(dict->objectForKey("key number"), nullptr) << count;
    }
    // The dictionaries made in the loop are held by nothing else and are released here.
    CCPoolManager::sharedPoolManager()->finalize();
}
