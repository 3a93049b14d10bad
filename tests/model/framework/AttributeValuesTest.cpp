/*
 * Covers how each attribute kind writes and reads its values dictionary and what it does when its
 * key is missing. It also covers the rules behind floats, points, curves, enums, gradients, copies
 * and groups. The round trip and missing key tables are parameterised: each case configures a
 * fresh attribute on a shared registered model, writes or loads, then checks the keys or a
 * predicate. Other tests fix clamping, integer conversion, random spread from the engine
 * generator, curve maps per state and which attribute codes the factory accepts.
 */
#include "FrameworkTestSupport.h"
#include "model/framework/QZAnimationCurve.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeColor.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGradient.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributeKey.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeString.h"
#include "tests/support/LogCapture.h"

#include <cfloat>
#include <climits>
#include <functional>
#include <set>

using namespace framework_test;
using engine::CCDictionary;
using engine::CCPoint;

namespace {

class AttributeValues : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // Every attribute in these tests hangs off this one registered model.
        m_model = registered(new QZModel("QZModelSound", "holder"));
    }
    QZModel* m_model = nullptr;
};

// Round trips: a configured attribute writes its keys; a fresh attribute of
// the same kind that reads them writes the same dictionary again.
struct RoundTripCase {
    const char* label;
    int kind;
    std::function<void(QZPAttribute*)> configure;
    std::set<std::string> keys;
};

class AttributeRoundTrip : public AttributeValues, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(AttributeRoundTrip, WritesItsKeysAndReadsThemBack)
{
    const RoundTripCase& c = GetParam();
    // The written attribute and the reading one are separate, A and B, on the same model so they
    // share one owner.
    QZPAttribute* written = m_model->addAttribute("A", c.kind);
    ASSERT_NE(written, nullptr);
    c.configure(written);
    CCDictionary* values = written->valuesDictionary();
    std::set<std::string> keys;
    // Only keys that differ from defaults are expected, so the whole set is compared, not just
    // checked for presence.
    for (const auto& key : values->keys()) keys.insert(key);
    EXPECT_EQ(keys, c.keys) << c.label;

    QZPAttribute* read = m_model->addAttribute("B", c.kind);
    read->loadValues(values);
    // Comparing plist text checks that the reread attribute writes exactly the same dictionary,
    // values and all.
    EXPECT_EQ(plistText(read->valuesDictionary()), plistText(values)) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AttributeRoundTrip,
    ::testing::Values(
        RoundTripCase{"float defaults", kQZPAttributeFloat, [](QZPAttribute*) {}, {}},
        RoundTripCase{"float full", kQZPAttributeFloat,
                      [](QZPAttribute* a) {
                          auto* f = static_cast<QZPAttributeFloat*>(a);
                          // setValueAndDefault makes 2 the default, so setting 3.5, turning off
                          // useDefault and setting isEmpty each add a key.
                          f->setValueAndDefault(2);
                          f->setValue(3.5f);
                          f->setUseDefault(false);
                          f->setEmpty(true);
                          // Two key frames on state 2 produce one animations entry.
                          f->addKeyFrame(1, 0, 2);
                          f->addKeyFrame(4, 1, 2);
                      },
                      {"value", "useDefault", "isEmpty", "animations"}},
        RoundTripCase{"point always writes value", kQZPAttributePoint, [](QZPAttribute*) {}, {"value"}},
        RoundTripCase{"point full", kQZPAttributePoint,
                      [](QZPAttribute* a) {
                          auto* p = static_cast<QZPAttributePoint*>(a);
                          p->setValue(CCPoint(1.5f, -2));
                          p->setVariableValue(CCPoint(0, 1));
                          p->setXEmpty(true);
                          p->setYEmpty(true);
                          p->setUseDefault(false);
                          // A point writes each axis's curves separately, as animationsX and
                          // animationsY.
                          p->addKeyFrame(CCPoint(1, 2), 0, 1);
                      },
                      {"value", "variableValue", "isXEmpty", "isYEmpty", "useDefault", "animationsX", "animationsY"}},
        RoundTripCase{"boolean changed", kQZPAttributeBoolean,
                      [](QZPAttribute* a) { static_cast<QZPAttributeBoolean*>(a)->setValue(true); }, {"value"}},
        RoundTripCase{"string", kQZPAttributeString,
                      [](QZPAttribute* a) { static_cast<QZPAttributeString*>(a)->setValue("text"); }, {"value"}},
        RoundTripCase{"enum", kQZPAttributeEnum,
                      [](QZPAttribute* a) { static_cast<QZPAttributeEnum*>(a)->setValue("kNoAds"); },
                      {"selectedStringValue"}},
        RoundTripCase{"key", kQZPAttributeKey, [](QZPAttribute* a) { static_cast<QZPAttributeKey*>(a)->setValue(74); },
                      {"value"}},
        RoundTripCase{"color", kQZPAttributeColor,
                      [](QZPAttribute* a) { static_cast<QZPAttributeColor*>(a)->setValue({0.1f, 0.2f, 0.3f, 0.4f}); },
                      {"r", "g", "b", "a"}},
        RoundTripCase{"gradient", kQZPAttributeGradient,
                      [](QZPAttribute* a) { static_cast<QZPAttributeGradient*>(a)->setStop(0.5f, {1, 0, 0, 1}); },
                      {"gradients"}},
        RoundTripCase{"gradient empty", kQZPAttributeGradient, [](QZPAttribute*) {}, {}},
        RoundTripCase{"hidden string", kQZPAttributeString, [](QZPAttribute* a) { a->hide(); }, {"value", "visible"}},
        RoundTripCase{"hidden disabled string", kQZPAttributeString,
                      [](QZPAttribute* a) {
                          // A hidden attribute writes visible only while enabled; once disabled it
                          // writes just its value.
                          a->hide();
                          a->setEnabled(false);
                      },
                      {"value"}}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) {
        // Test names allow only letters, digits and underscores, so any other character in the
        // label becomes an underscore.
        std::string name = info.param.label;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// What reading an entry without the kind's key does.
struct MissingKeyCase {
    const char* label;
    int kind;
    std::function<void(QZPAttribute*)> before;
    std::function<bool(QZPAttribute*)> after;
};

class MissingKey : public AttributeValues, public ::testing::WithParamInterface<MissingKeyCase> {};

TEST_P(MissingKey, FollowsTheKindsRule)
{
    const MissingKeyCase& c = GetParam();
    QZPAttribute* attribute = m_model->addAttribute("A", c.kind);
    c.before(attribute);
    // An empty dictionary lacks every key the kind reads.
    attribute->loadValues(CCDictionary::create());
    EXPECT_TRUE(c.after(attribute)) << c.label;
}

// Floats, points and booleans keep their values and float curves survive, while empty flags reset.
// Strings, enums, keys and colours fall back to empty or zero. Visibility comes back unless the
// attribute is a group, which reads nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MissingKey,
    ::testing::Values(
        MissingKeyCase{"float keeps value", kQZPAttributeFloat,
                       [](QZPAttribute* a) { static_cast<QZPAttributeFloat*>(a)->setValueAndDefault(7); },
                       [](QZPAttribute* a) { return static_cast<QZPAttributeFloat*>(a)->value() == 7; }},
        MissingKeyCase{"float clears isEmpty", kQZPAttributeFloat,
                       [](QZPAttribute* a) { static_cast<QZPAttributeFloat*>(a)->setEmpty(true); },
                       [](QZPAttribute* a) { return !static_cast<QZPAttributeFloat*>(a)->isEmpty(); }},
        MissingKeyCase{"float keeps curves", kQZPAttributeFloat,
                       [](QZPAttribute* a) { static_cast<QZPAttributeFloat*>(a)->addKeyFrame(1, 0, 3); },
                       [](QZPAttribute* a) { return a->curves(3).size() == 1; }},
        MissingKeyCase{"point clears isXEmpty", kQZPAttributePoint,
                       [](QZPAttribute* a) { static_cast<QZPAttributePoint*>(a)->setXEmpty(true); },
                       [](QZPAttribute* a) { return !static_cast<QZPAttributePoint*>(a)->isXEmpty(); }},
        MissingKeyCase{"point keeps value", kQZPAttributePoint,
                       [](QZPAttribute* a) { static_cast<QZPAttributePoint*>(a)->setValue(CCPoint(3, 4)); },
                       [](QZPAttribute* a) { return static_cast<QZPAttributePoint*>(a)->value() == CCPoint(3, 4); }},
        MissingKeyCase{"boolean keeps value", kQZPAttributeBoolean,
                       [](QZPAttribute* a) { static_cast<QZPAttributeBoolean*>(a)->setValue(true); },
                       [](QZPAttribute* a) { return static_cast<QZPAttributeBoolean*>(a)->value(); }},
        MissingKeyCase{"string empties", kQZPAttributeString,
                       [](QZPAttribute* a) { static_cast<QZPAttributeString*>(a)->setValue("x"); },
                       [](QZPAttribute* a) { return static_cast<QZPAttributeString*>(a)->value().empty(); }},
        MissingKeyCase{"enum empties", kQZPAttributeEnum,
                       [](QZPAttribute* a) { static_cast<QZPAttributeEnum*>(a)->addItem("A", "kA"); },
                       [](QZPAttribute* a) { return static_cast<QZPAttributeEnum*>(a)->value().empty(); }},
        MissingKeyCase{"key reads zero", kQZPAttributeKey, [](QZPAttribute*) {},
                       [](QZPAttribute* a) { return static_cast<QZPAttributeKey*>(a)->value() == 0; }},
        MissingKeyCase{"color reads zero", kQZPAttributeColor,
                       [](QZPAttribute* a) { static_cast<QZPAttributeColor*>(a)->setValue({1, 1, 1, 1}); },
                       [](QZPAttribute* a) { return static_cast<QZPAttributeColor*>(a)->value() == QZPColor{0, 0, 0, 0}; }},
        MissingKeyCase{"visible comes back", kQZPAttributeString, [](QZPAttribute* a) { a->hide(); },
                       [](QZPAttribute* a) { return a->isVisible(); }},
        MissingKeyCase{"group reads nothing", kQZPAttributeGroup, [](QZPAttribute* a) { a->hide(); },
                       [](QZPAttribute* a) { return !a->isVisible(); }}),
    [](const ::testing::TestParamInfo<MissingKeyCase>& info) {
        // Same label cleanup as the round trip table.
        std::string name = info.param.label;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(AttributeValues, FactoryMakesNoAttributeForUnusedCodes)
{
    // Unused codes must not add an attribute to the model, so the count is checked afterwards.
    const int before = m_model->attributeCount();
    // 3, 4 and 19 are gaps in the code range; -1 and 1000 lie outside it.
    for (int code : {3, 4, 19, -1, 1000}) {
        EXPECT_EQ(QZPAttribute::createOfKind(m_model, code, 0), nullptr) << code;
        EXPECT_EQ(m_model->addAttribute("X", code), nullptr) << code;
    }
    EXPECT_EQ(m_model->attributeCount(), before);
    // Every other code from 0 to 18 yields an attribute whose kind is that code and whose option
    // is the one passed.
    for (int code : {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
        QZPAttribute* attribute = QZPAttribute::createOfKind(m_model, code, 1);
        ASSERT_NE(attribute, nullptr) << code;
        EXPECT_EQ(attribute->kind(), code);
        EXPECT_EQ(attribute->option(), 1);
    }
}

TEST_F(AttributeValues, VisibleKeyRules)
{
    QZPAttribute* attribute = m_model->addAttribute("A", kQZPAttributeString);
    // visible "0" hides the attribute; an empty string reads as shown.
    attribute->loadValues(dict({{"visible", "0"}}));
    EXPECT_FALSE(attribute->isVisible());
    attribute->loadValues(dict({{"visible", ""}}));
    EXPECT_TRUE(attribute->isVisible());
}

TEST_F(AttributeValues, FloatClampingAndBounds)
{
    auto* f = m_model->addAttributeOf<QZPAttributeFloat>("F", kQZPAttributeFloat);
    f->setValueAndDefault(2);
    // Bounds apply on the next setValue: 2 stays until it is set again, then becomes 5.
    f->setMin(5);
    EXPECT_FLOAT_EQ(f->value(), 2); // bounds do not clamp again
    f->setValue(2);
    EXPECT_FLOAT_EQ(f->value(), 5);
    f->setMax(8);
    // setIntValue is clamped the same way, so 100 becomes the maximum, 8.
    f->setIntValue(100);
    EXPECT_FLOAT_EQ(f->value(), 8);
    // Reading never clamps.
    f->loadValues(dict({{"value", "500"}}));
    EXPECT_FLOAT_EQ(f->value(), 500);
    // Text that is not a number reads as 0.
    f->loadValues(dict({{"value", "letters"}}));
    EXPECT_FLOAT_EQ(f->value(), 0);
}

TEST_F(AttributeValues, IntValueSaturatesOutOfRangeAndNaN)
{
    auto* f = m_model->addAttributeOf<QZPAttributeFloat>("F", kQZPAttributeFloat);
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"2.9", 2}, {"-2.9", -2}, {"1e30", INT_MAX}, {"-1e30", INT_MIN}, {"nan", 0}, {"inf", INT_MAX}};
    for (const auto& c : cases) {
        f->loadValues(dict({{"value", c.text}}));
        EXPECT_EQ(f->intValue(), c.expected) << c.text;
    }
}

TEST_F(AttributeValues, RandomValuesUseTheGamesGenerator)
{
    auto* f = m_model->addAttributeOf<QZPAttributeFloat>("F", kQZPAttributeFloat);
    f->setValueAndDefault(10);
    f->setVariableValue(2);
    // Reseeding before and after a draw lets the test predict the number randomValue will take.
    engine::Random::seed(42);
    const int r = engine::Random::next();
    engine::Random::seed(42);
    // The draw is scaled from 0..32767 to -1..1 and multiplied by the variation. A draw of 32767
    // gives 10 + 2 x 1 = 12, and a draw of 0 gives 8.
    EXPECT_FLOAT_EQ(f->randomValue(), 10 + 2 * ((static_cast<float>(r) / 32767.0f) * 2 - 1));

    auto* p = m_model->addAttributeOf<QZPAttributePoint>("P", kQZPAttributePoint);
    p->setValue(CCPoint(1, 1));
    p->setVariableValue(CCPoint(1, 3));
    engine::Random::seed(7);
    const int first = engine::Random::next();
    const int second = engine::Random::next();
    engine::Random::seed(7);
    // Each axis takes its own draw with its own variation.
    const CCPoint spread = p->randomValue();
    EXPECT_FLOAT_EQ(spread.y, 1 + 3 * ((static_cast<float>(first) / 32767.0f) * 2 - 1)); // y draws first
    EXPECT_FLOAT_EQ(spread.x, 1 + 1 * ((static_cast<float>(second) / 32767.0f) * 2 - 1));

    // Without a variation the value comes back and one draw is still used.
    f->setVariableValue(0);
    // A zero variation returns the value unchanged, yet the next draw shows one number was still
    // taken from the generator.
    engine::Random::seed(9);
    EXPECT_FLOAT_EQ(f->randomValue(), 10);
    const int afterOne = engine::Random::next();
    engine::Random::seed(9);
    engine::Random::next();
    EXPECT_EQ(afterOne, engine::Random::next());
}

TEST_F(AttributeValues, CurvesPerState)
{
    auto* f = m_model->addAttributeOf<QZPAttributeFloat>("F", kQZPAttributeFloat);
    // With no curve for a state, the animated value is 0 and the curve list is empty.
    EXPECT_FLOAT_EQ(f->animatedValue(0.5f, 1), 0);
    EXPECT_TRUE(f->curves(1).empty());
    f->addKeyFrame(0, 0, 1);
    f->addKeyFrame(10, 1, 1);
    EXPECT_FLOAT_EQ(f->animatedValue(1.0f, 1), 10);
    // Key times 0 and 1 become frames 0 and 30.
    EXPECT_EQ(f->curvePoints(1), (std::vector<int>{0, 30}));

    auto* p = m_model->addAttributeOf<QZPAttributePoint>("P", kQZPAttributePoint);
    EXPECT_EQ(p->animatedValue(0, 2), CCPoint(0, 0));
    p->addKeyFrame(CCPoint(2, 3), 0, 2);
    EXPECT_EQ(p->animatedValue(0, 2), CCPoint(2, 3));
    // A point keeps two curves per state, one per axis.
    EXPECT_EQ(p->curves(2).size(), 2u);

    // setCurves with too few curves changes nothing.
    p->setCurves({f->curves(1)[0]}, 2);
    EXPECT_EQ(p->animatedValue(0, 2), CCPoint(2, 3));
    // A float takes the first of the point's curves, the x curve, whose value at time 0 is 2.
    f->setCurves(p->curves(2), 5);
    EXPECT_FLOAT_EQ(f->animatedValue(0, 5), 2);
}

TEST_F(AttributeValues, CurveListsFromFiles)
{
    // Builds a one-key curve whose value at time 0 is the given text, followed by flat handles.
    auto curve = [](const char* value) {
        const std::string key = std::string("{0,") + value + "}";
        return with(dict({{"preset", "4"}}), "points", array({key.c_str(), "{0,0}"}));
    };
    engine::CCArray* list = engine::CCArray::create();
    list->addObject(with(dict({{"state", "2"}}), "animation", curve("1")));
    list->addObject(dict({{"state", "3"}}));                           // no "animation": skipped
    list->addObject(engine::CCString::create("not a dictionary"));    // skipped
    list->addObject(with(dict({{"state", "2"}}), "animation", curve("9"))); // replaces state 2
    // Entries without an animation, or that are not dictionaries, are skipped. A later entry for
    // state 2 replaces the earlier one, so the value read is 9.
    QZCurveMap map = QZPAttribute::curvesFromArray(list);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_FLOAT_EQ(map.at(2)->evaluate(0), 9);

    QZCurveMap holes;
    holes[4] = nullptr;
    // A map whose only entry is null writes an empty array; an empty map writes no array at all.
    engine::CCArray* written = QZPAttribute::curvesToArray(holes);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->count(), 0u);
    EXPECT_EQ(QZPAttribute::curvesToArray(QZCurveMap()), nullptr);
}

TEST_F(AttributeValues, EnumKeepsTheFirstItem)
{
    auto* e = m_model->addAttributeOf<QZPAttributeEnum>("E", kQZPAttributeEnum);
    e->addItem("A", "kA");
    e->addItem("B", "kB");
    // The first item added becomes the value, and later items do not change it.
    EXPECT_EQ(e->value(), "kA");
}

TEST_F(AttributeValues, GradientMergesStopsAndSkipsBadOnes)
{
    auto* g = m_model->addAttributeOf<QZPAttributeGradient>("G", kQZPAttributeGradient);
    g->setStop(0, {0, 0, 0, 1});
    g->setStop(1, {1, 1, 1, 1});
    engine::CCArray* stops = engine::CCArray::create();
    stops->addObject(dict({{"pos", "0.5"}, {"r", "1"}}));
    stops->addObject(engine::CCString::create("junk"));
    testing_support::LogCapture log;
    stops->addObject(dict({{"pos", "nan"}, {"r", "1"}}));
    // The file's stop at 0.5 is merged with the two existing ones. The junk string and the NaN
    // position are skipped, and the NaN one is logged.
    g->loadValues(with(engine::CCDictionary::create(), "gradients", stops));
    EXPECT_EQ(g->stops().size(), 3u);
    ASSERT_NE(g->findStop(0.5f), nullptr);
    // Channels missing from a stop read as 0, so only r is 1.
    EXPECT_EQ(*g->findStop(0.5f), (QZPColor{1, 0, 0, 0}));
    EXPECT_TRUE(log.contains("[QZPAttributeGradient]"));
}

TEST_F(AttributeValues, CopyFromTakesValuesNotDefaultsOrBounds)
{
    auto* a = m_model->addAttributeOf<QZPAttributeFloat>("A", kQZPAttributeFloat);
    auto* b = m_model->addAttributeOf<QZPAttributeFloat>("B", kQZPAttributeFloat);
    a->setValueAndDefault(1);
    a->setValue(4);
    a->setMin(3);
    a->addKeyFrame(1, 0, 0);
    a->hide();
    b->setValueAndDefault(9);
    // copyFrom takes the value, visibility and curves from a. It keeps b's default of 9, leaves
    // the bounds unset and keeps b's own name.
    b->copyFrom(a);
    EXPECT_FLOAT_EQ(b->value(), 4);
    EXPECT_FLOAT_EQ(b->defaultValue(), 9);
    EXPECT_FLOAT_EQ(b->minimum(), -FLT_MAX);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->curves(0).size(), 1u);
    EXPECT_NE(b->curves(0)[0], a->curves(0)[0]); // a deep copy
    EXPECT_EQ(b->name(), "B");
}

TEST_F(AttributeValues, GroupShowsAndHidesItsChildren)
{
    auto* group = m_model->addAttributeOf<QZPAttributeGroup>("G", kQZPAttributeGroup);
    // Passing the group as parent makes the float its child.
    QZPAttribute* child = m_model->addAttribute("C", kQZPAttributeFloat, 0, group);
    ASSERT_EQ(group->children().size(), 1u);
    // Hiding and showing the group carries over to its children.
    group->hide();
    EXPECT_FALSE(child->isVisible());
    group->show();
    EXPECT_TRUE(child->isVisible());
}

} // namespace
