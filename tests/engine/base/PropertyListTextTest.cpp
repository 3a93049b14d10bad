/*
 * Checks PropertyListText, a value type over text, against the C library over fixed and random
 * inputs. Its doubles must equal strtodC bit for bit, and its integers must be the low 32 bits of
 * strtoll. Points and rects keep their brace forms. The ...Or accessors return their fallback only
 * for empty text.
 */
#include "engine/base/CLocale.h"
#include "engine/base/PropertyListText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

using engine::PropertyListText;

namespace {

// The numbers read exactly as strtod (C locale) reads them, bit for bit.
void expectAsStrtod(const std::string& text)
{
    // Empty text is expected to read as 0.0 without calling strtodC.
    const double expected = text.empty() ? 0.0 : engine::strtodC(text.c_str());
    const double read = PropertyListText(text).doubleValue();
    // NaN never compares equal, even to itself, so it is checked by kind.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(read)) << text;
        return;
    }
    // memcmp compares the bits, so -0 read as +0 fails here where == would pass.
    EXPECT_EQ(std::memcmp(&expected, &read, sizeof read), 0) << text << ": " << expected << " vs " << read;
}

TEST(PropertyListText, NumbersReadAsStrtodReadsThem)
{
    // The inputs include stray suffixes, hex, inf and nan, leading whitespace, overflow and
    // underflow. They also include values past double precision; for example 9007199254740993 is
    // 2^53 + 1, which must round as strtod rounds it.
    for (const char* text :
         {"", "0", "-0", "+0", "1", "-1", "64.000", "32.5", ".5", "-.5", "5.", "+3.25", "1.2.3", "12abc", "0.1", "0.3",
          "123456789012345", "1234567890123456", "9007199254740993", "0.000000000000001", "0.0000000000000001",
          "999999999999999.9", "1e5", "1E-3", "2e", "0x1A", "0x1p3", "inf", "-inf", "nan", " 7", "\t7", "+-5", "-", ".",
          "3.4028235e38", "1e400", "-1e-400", "00000000000000000001", "179.999", "{1,2}"}) {
        expectAsStrtod(text);
    }
}

// Integers are the low 32 bits of what strtoll reads (saturating at 64 bits).
TEST(PropertyListText, IntegersReadAsStrtollReadsThem)
{
    for (const char* text : {"", "0", "-0", "7", "-1", "4294967295", "4294967296", "-4294967297", "2147483648", "12abc",
                             "123456789012345678", "1234567890123456789", "99999999999999999999", "-99999999999999999999",
                             "00000000000000000000000012", "+5", " 7", "\t-7", "-", "--1", "0x10", "3.9", "1e3"}) {
        // Going through unsigned long long keeps the low 32 bits: "4294967296" gives 0 and "-1"
        // gives 4294967295. "99999999999999999999" saturates to LLONG_MAX, whose low 32 bits are
        // 4294967295.
        const auto expected = static_cast<unsigned int>(static_cast<unsigned long long>(std::strtoll(text, nullptr, 10)));
        EXPECT_EQ(PropertyListText(text).uintValue(), expected) << text;
        EXPECT_EQ(PropertyListText(text).intValue(), static_cast<int>(expected)) << text;
    }
}

TEST(PropertyListText, RandomDecimalsReadAsStrtodReadsThem)
{
    std::mt19937 random(7); // fixed: the same cases every run
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 18);
    for (int i = 0; i < 20000; ++i) {
        std::string text = (i % 3 == 0) ? "-" : "";
        const int digits = length(random);
        // point runs from 0 to digits. At digits no dot is written, because d never reaches it; at
        // 0 the text starts with a dot. For example, digits 3 and point 1 gives "d.dd".
        const int point = length(random) % (digits + 1);
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        expectAsStrtod(text);
    }
}

TEST(PropertyListText, PointsAndRectsKeepTheirForms)
{
    EXPECT_EQ(PropertyListText("{64.000,32.000}").pointValue().x, 64.0f);
    EXPECT_EQ(PropertyListText("{64.000,32.000}").pointValue().y, 32.0f);
    EXPECT_EQ(PropertyListText("{ -1.5 , 2e1 }").pointValue().y, 20.0f);
    // A point needs exactly two numbers in braces; anything else reads as the zero point.
    EXPECT_EQ(PropertyListText("{1,2,3}").pointValue().x, 0.0f); // three numbers: no point
    EXPECT_EQ(PropertyListText("{1,x}").pointValue().x, 0.0f);
    // A rect is two braced points, and its height comes from the second.
    EXPECT_EQ(PropertyListText("{{1,2},{3,4}}").rectValue().size.height, 4.0f);
    EXPECT_EQ(PropertyListText("12").pointValue().x, 0.0f); // no brace
}

// Only an empty text (a key the file lacks) gives the fallback; any written
// text is read, even one that reads as zero or false.
TEST(PropertyListText, FallbacksStandOnlyForEmptyText)
{
    EXPECT_EQ(PropertyListText().intOr(-1), -1);
    EXPECT_EQ(PropertyListText("0").intOr(-1), 0);
    // "x" is written text, so it reads as 0 rather than the fallback.
    EXPECT_EQ(PropertyListText("x").intOr(-1), 0);
    EXPECT_EQ(PropertyListText().floatOr(2.5f), 2.5f);
    EXPECT_EQ(PropertyListText("0.25").floatOr(2.5f), 0.25f);
    EXPECT_TRUE(PropertyListText().boolOr(true));
    EXPECT_FALSE(PropertyListText("false").boolOr(true));
    EXPECT_FALSE(PropertyListText("0").boolOr(true));
    EXPECT_TRUE(PropertyListText("1").boolOr(false));
    EXPECT_EQ(PropertyListText().pointOr(engine::CCPoint(3, 4)).y, 4.0f);
    // Written but malformed point text gives the zero point, not the fallback.
    EXPECT_EQ(PropertyListText("{1,x}").pointOr(engine::CCPoint(3, 4)).x, 0.0f);
}

} // namespace
