/*
 * Checks small loading-screen helpers with fixed numbers: where a progress bar's outline and fill
 * lie, the scale that makes a splash image cover a frame while keeping its aspect, where the
 * splash is placed, and a counter that turns loading on after some draws.
 */
#include "screens/ui/LoadingBarGeometry.h"
#include "screens/ui/SplashGeometry.h"
#include "screens/ui/SplashLoadCounter.h"

#include <gtest/gtest.h>

using engine::CCPoint;
using engine::CCSize;

TEST(LoadingBarGeometry, ThirtySevenPercentFillsA148WideBar)
{
    const auto bar = LoadingBarGeometry::barAt(CCPoint(500, 300), 0.37f);
    EXPECT_FLOAT_EQ(bar.outlineFrom.x, 300);
    EXPECT_FLOAT_EQ(bar.outlineFrom.y, 298);
    EXPECT_FLOAT_EQ(bar.outlineTo.x, 700);
    EXPECT_FLOAT_EQ(bar.outlineTo.y, 302);
    EXPECT_FLOAT_EQ(bar.fillFrom.x, 300);
    // The outline runs from 300 to 700, 400 wide, and 37% of 400 is 148, so the fill ends at 300 +
    // 148 = 448.
    EXPECT_NEAR(bar.fillTo.x, 448, 1e-3); // x - 52
    EXPECT_NEAR(bar.fillTo.x - bar.fillFrom.x, 148, 1e-3);
}

TEST(SplashGeometry, CoversTheFrameKeepingTheAspect)
{
    // Frame wider than the image: width fills.
    EXPECT_FLOAT_EQ(SplashGeometry::coverScale(CCSize(2000, 1000), CCSize(1000, 1000), 1.0f), 2.0f);
    // Frame taller than the image: height fills.
    EXPECT_FLOAT_EQ(SplashGeometry::coverScale(CCSize(1000, 2000), CCSize(1000, 1000), 1.0f), 2.0f);
    // In design units.
    EXPECT_FLOAT_EQ(SplashGeometry::coverScale(CCSize(2000, 1000), CCSize(1000, 1000), 0.5f), 4.0f);
    // A broken image size leaves the sprite unscaled.
    EXPECT_FLOAT_EQ(SplashGeometry::coverScale(CCSize(2000, 1000), CCSize(0, 0), 1.0f), 1.0f);
}

TEST(SplashGeometry, CentredOnTheVisibleWindow)
{
    // The expected point is half the size minus the origin: 568 − 10 = 558 and 320 − (−20) = 340.
    const CCPoint p = SplashGeometry::position(CCSize(1136, 640), CCPoint(10, -20));
    EXPECT_FLOAT_EQ(p.x, 558);
    EXPECT_FLOAT_EQ(p.y, 340);
}

TEST(SplashLoadCounter, LoadsFromTheTenthDrawOn)
{
    SplashLoadCounter counter;
    // Draws one to nine all return false; the tenth and every later one return true while the
    // count keeps rising.
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(counter.draw()) << i;
    EXPECT_TRUE(counter.draw());
    EXPECT_TRUE(counter.draw());
    EXPECT_EQ(counter.count(), 11);
}
