/*
 * Checks QZAnimationCurve, a list of time-sorted keys with in and out handles, evaluated as a
 * cubic Bezier between neighbouring keys. Keys come either from append, which smooths interior
 * handles, or from a dictionary of point strings, which keeps the handles as written; copy
 * re-smooths them. Tests that build engine dictionaries drain the autorelease pool at the end.
 */
#include "model/framework/QZAnimationCurve.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using framework_test::array;
using framework_test::dict;
using framework_test::with;

namespace {

using TimeValues = std::vector<std::pair<float, float>>;

// Feeds (time, value) pairs to append, whose argument order is value then time.
std::unique_ptr<QZAnimationCurve> appended(const TimeValues& timeValues)
{
    auto curve = std::make_unique<QZAnimationCurve>();
    for (const auto& [time, value] : timeValues) curve->append(value, time);
    return curve;
}

struct EvaluateCase {
    const char* label;
    TimeValues keys; // (time, value)
    float time;
    float expected;
};

class CurveEvaluate : public ::testing::TestWithParam<EvaluateCase> {};

TEST_P(CurveEvaluate, GivesTheBezierValue)
{
    const EvaluateCase& c = GetParam();
    EXPECT_NEAR(appended(c.keys)->evaluate(c.time), c.expected, 1e-4f) << c.label;
}

// Worked case "ramp start eases": the first key's out handle is flattened to its value 0, and the
// middle key's in handle is 5. At t = 0.5 the curve is 0.375 x 5 + 0.125 x 10 = 3.125. The second
// segment uses 10, 15, 20, 20 and gives 16.875. Times outside the keys take the nearest end value.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveEvaluate,
    ::testing::Values(EvaluateCase{"no keys", {}, 1.0f, 0.0f}, EvaluateCase{"one key", {{1, 7}}, 5.0f, 7.0f},
                      EvaluateCase{"peak middle", {{0, 0}, {1, 10}, {2, 0}}, 0.5f, 5.0f},
                      EvaluateCase{"ramp start eases", {{0, 0}, {1, 10}, {2, 20}}, 0.5f, 3.125f},
                      EvaluateCase{"ramp second segment", {{0, 0}, {1, 10}, {2, 20}}, 1.5f, 16.875f},
                      EvaluateCase{"before first key", {{1, 4}, {2, 8}}, 0.0f, 4.0f},
                      EvaluateCase{"after last key", {{1, 4}, {2, 8}}, 9.0f, 8.0f},
                      EvaluateCase{"on a key", {{0, 0}, {1, 10}, {2, 20}}, 1.0f, 10.0f}));

// On a peak the middle key's handles equal its value. On a steady ramp they sit 5 below and 5
// above it. End keys keep handles equal to their own values.
TEST(AnimationCurve, AppendSmoothsInteriorHandlesOnly)
{
    auto peak = appended({{0, 0}, {1, 10}, {2, 0}});
    ASSERT_EQ(peak->keys().size(), 3u);
    EXPECT_FLOAT_EQ(peak->keys()[1].inHandle, 10);
    EXPECT_FLOAT_EQ(peak->keys()[1].outHandle, 10);
    EXPECT_FLOAT_EQ(peak->keys()[0].outHandle, 0);
    EXPECT_FLOAT_EQ(peak->keys()[2].inHandle, 0);

    auto ramp = appended({{0, 0}, {1, 10}, {2, 20}});
    EXPECT_FLOAT_EQ(ramp->keys()[1].inHandle, 5);
    EXPECT_FLOAT_EQ(ramp->keys()[1].outHandle, 15);
}

TEST(AnimationCurve, AppendAtAnExistingTimeFlattensThatKeyOnly)
{
    auto curve = appended({{0, 0}, {1, 10}, {2, 20}});
    curve->append(4, 2); // last key: flattened, the middle key keeps its handles
    // Appending at an existing time replaces that key instead of adding one, so the count stays 3.
    EXPECT_EQ(curve->keys().size(), 3u);
    EXPECT_FLOAT_EQ(curve->keys()[2].inHandle, 4);
    EXPECT_FLOAT_EQ(curve->keys()[2].value, 4);
    EXPECT_FLOAT_EQ(curve->keys()[2].outHandle, 4);
    EXPECT_FLOAT_EQ(curve->keys()[1].inHandle, 5);
    EXPECT_FLOAT_EQ(curve->keys()[1].outHandle, 15);
}

TEST(AnimationCurve, AppendKeepsKeysSortedByTime)
{
    // Keys arrive out of order and must come back sorted by time.
    auto curve = appended({{2, 20}, {0, 0}, {1, 10}});
    ASSERT_EQ(curve->keys().size(), 3u);
    EXPECT_FLOAT_EQ(curve->keys()[0].time, 0);
    EXPECT_FLOAT_EQ(curve->keys()[1].time, 1);
    EXPECT_FLOAT_EQ(curve->keys()[2].time, 2);
}

TEST(AnimationCurve, KeyFramesRoundHalvesAwayFromZero)
{
    // keyFrames scales time by 30, so 0.25 becomes 7.5, which rounds away from zero to 8, and 1
    // becomes 30.
    auto curve = appended({{0, 0}, {0.25f, 1}, {1, 2}});
    EXPECT_EQ(curve->keyFrames(), (std::vector<int>{0, 8, 30}));
}

TEST(AnimationCurve, FileKeysKeepTheirHandlesAndCopySmoothsThem)
{
    // Points come in pairs per key: a {time,value} string followed by its {in,out} handles. Here
    // every handle is 0 and the preset is 2.
    engine::CCDictionary* file = with(dict({{"preset", "2"}}), "points",
                                      array({"{0.000,0.000}", "{0.000,0.000}", "{1.000,10.000}", "{0.000,0.000}",
                                             "{2.000,0.000}", "{0.000,0.000}"}));
    QZAnimationCurve curve;
    curve.initWithDictionary(file);
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_EQ(curve.preset(), 2);
    // Flat handles of 0 around the peak: 0.375 x 0 + 0.125 x 10.
    EXPECT_NEAR(curve.evaluate(0.5f), 1.25f, 1e-4f);

    std::unique_ptr<QZAnimationCurve> copy(curve.copy());
    // The copy reports preset 4 and smooths the peak, so its value at 0.5 matches the appended
    // peak curve, 5.
    EXPECT_EQ(copy->preset(), 4);
    EXPECT_NEAR(copy->evaluate(0.5f), 5.0f, 1e-4f);
    engine::CCPoolManager::sharedPoolManager()->finalize();
}

TEST(AnimationCurve, OddPointStringsAndMissingPresetRead)
{
    engine::CCDictionary* file = with(engine::CCDictionary::create(), "points",
                                      array({"{0,1}", "{1,1}", "{1,2}", "{2,2}", "{5,5}"}));
    QZAnimationCurve curve;
    curve.initWithDictionary(file);
    EXPECT_EQ(curve.keys().size(), 2u);
    EXPECT_EQ(curve.preset(), 0);
    engine::CCPoolManager::sharedPoolManager()->finalize();
}

TEST(AnimationCurve, UnsortedFileKeysNeverDivideByZero)
{
    engine::CCDictionary* file = with(dict({{"preset", "4"}}), "points",
                                      array({"{1,10}", "{10,10}", "{1,20}", "{20,20}", "{0,0}", "{0,0}"}));
    QZAnimationCurve curve;
    curve.initWithDictionary(file);
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) EXPECT_TRUE(std::isfinite(curve.evaluate(t))) << t;
    EXPECT_FLOAT_EQ(curve.evaluate(0.5f), 10.0f); // before the first key in file order
    engine::CCPoolManager::sharedPoolManager()->finalize();
}

TEST(AnimationCurve, DictionaryRoundTrip)
{
    auto curve = appended({{0, 0}, {1, 10}, {2, 20}});
    curve->setPreset(3);
    engine::CCDictionary* written = curve->dictionary();
    // Three keys write six point strings, one pair each, plus the preset as text.
    EXPECT_EQ(written->arrayForKey("points")->count(), 6u);
    EXPECT_EQ(written->valueForKey("preset")->string(), "3");
    QZAnimationCurve read;
    read.initWithDictionary(written);
    // Reading the written dictionary and writing it again must give identical plist text.
    EXPECT_EQ(framework_test::plistText(read.dictionary()), framework_test::plistText(written));

    QZAnimationCurve empty;
    // An empty curve still writes a points array, with no entries in it.
    EXPECT_EQ(empty.dictionary()->arrayForKey("points")->count(), 0u);
    engine::CCPoolManager::sharedPoolManager()->finalize();
}

} // namespace
