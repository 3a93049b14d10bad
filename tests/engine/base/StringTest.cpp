/*
 * Checks CCString's conversions. These cover reading a leading integer wrapped to 32 bits,
 * truthiness, brace-formatted point, size and rect parsing with a zero fallback, and number
 * parsing and formatting that ignore the process locale. The saturating double-to-integer helpers
 * are checked too.
 */
#include "engine/base/Base.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace engine;

namespace {

// One input text with its expected signed and unsigned readings.
struct IntCase {
    const char* text;
    int asInt;
    unsigned int asUInt;
};

class StringIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(StringIntTest, ReadsLeadingIntegerWrappedTo32Bits)
{
    const CCString s(GetParam().text);
    EXPECT_EQ(s.intValue(), GetParam().asInt);
    EXPECT_EQ(s.uintValue(), GetParam().asUInt);
}

// " 7" shows leading spaces are skipped and "12.9" that reading stops at the dot. "4294967295" is
// 2^32−1, so it wraps to -1 as signed. "2147483648" is 2^31, one past the largest int, so it wraps
// to the smallest int while the unsigned view keeps it. "-1" reads as 4294967295 unsigned.
INSTANTIATE_TEST_SUITE_P(Conversions, StringIntTest,
                         ::testing::Values(IntCase{"", 0, 0u}, IntCase{"abc", 0, 0u}, IntCase{"42", 42, 42u},
                                           IntCase{" 7", 7, 7u}, IntCase{"12.9", 12, 12u},
                                           IntCase{"-1", -1, 4294967295u},
                                           IntCase{"4294967295", -1, 4294967295u},
                                           IntCase{"2147483648", -2147483647 - 1, 2147483648u}));

TEST(StringTest, BoolValueFalseOnlyForEmptyZeroAndFalse)
{
    for (const char* text : {"", "0", "false"}) EXPECT_FALSE(CCString(text).boolValue()) << text;
    // "00" is true, so only the exact text "0" counts as false, not any numeric zero.
    for (const char* text : {"1", "true", "yes", "00"}) EXPECT_TRUE(CCString(text).boolValue()) << text;
}

TEST(StringTest, GeometryValues)
{
    EXPECT_EQ(CCString("{1.5,-2}").pointValue(), CCPoint(1.5f, -2.f));
    EXPECT_EQ(CCString("{3,4}").sizeValue(), CCSize(3, 4));
    EXPECT_EQ(CCString("{{1.0000,2.0000},{30.5000,40.2500}}").rectValue(), CCRect(1, 2, 30.5f, 40.25f));
    EXPECT_EQ(CCString("").pointValue(), CCPointZero);
    // A point with a single number is rejected and yields zero, the same as empty text.
    EXPECT_EQ(CCString("{1}").pointValue(), CCPointZero);
    EXPECT_EQ(CCString("junk").rectValue(), CCRectZero);
}

TEST(StringTest, NumbersUseTheCLocaleWhateverTheProcessLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // setlocale can return null. "C" is then the locale restored at the end.
    const std::string saved = previous ? previous : "C";
    // A comma-decimal locale, when the machine has one; the point is that the result does not change.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Under a comma-decimal locale, locale-aware parsing would stop at the dot and formatting
    // would write commas. The expected values show the C locale is used.
    EXPECT_FLOAT_EQ(CCString("2.5").floatValue(), 2.5f);
    EXPECT_EQ(CCString::createWithFormat("%f", 2.5)->m_sString, "2.500000");
    EXPECT_EQ(formatC("{%.3f,%.3f}", 1.0, -0.5), "{1.000,-0.500}");
    std::setlocale(LC_ALL, saved.c_str());
    CCPoolManager::sharedPoolManager()->finalize();
}

TEST(StringTest, SaturatingConversions)
{
    EXPECT_EQ(saturatingInt(std::nan("")), 0);
    EXPECT_EQ(saturatingInt(1e20), 2147483647);
    EXPECT_EQ(saturatingInt(-1e20), -2147483647 - 1);
    // Fractions truncate toward zero, NaN gives 0 and values beyond the range clamp to its ends.
    EXPECT_EQ(saturatingInt(-3.7), -3);
    EXPECT_EQ(saturatingUInt(-5.0), 0u);
    EXPECT_EQ(saturatingUInt(1e12), 4294967295u);
}

} // namespace
