/*
 * Checks that debugLog formats printf-style arguments and keeps only the first 254 characters of a
 * longer line, as seen through LogCapture.
 */
#include "engine/base/Log.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

TEST(Log, LinesAreFormattedAndCutAt254Characters)
{
    testing_support::LogCapture log;
    const std::string longText(300, 'x');
    debugLog("%s", longText.c_str());
    debugLog("value %d of %s", 7, "ten");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], std::string(254, 'x'));
    EXPECT_EQ(log.lines()[1], "value 7 of ten");
}
