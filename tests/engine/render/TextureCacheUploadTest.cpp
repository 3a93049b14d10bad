// The texture cache sends its pictures ahead of their first draws within a
// budget of time on the engine's clock: the work goes in slices, the clock is
// read before each, so a call stops at the first slice boundary at or past
// its time, and a picture is not begun once the time is spent.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {

// Seconds a pixel costs to decode and send: a power of two, so sums stay exact.
constexpr double kSecondsPerPixel = 1.0 / (1 << 20);

// A backend whose copies take time on the manual clock, whole rows within the
// budget it is given, as the GL backend makes them.
class TimedCopies : public HeadlessRenderer {
public:
    bool uploadAhead(CCTexture2D* texture, size_t& budget) override
    {
        unsigned int& rows = m_rows[texture];
        if (rows == texture->getPixelsHigh()) return true;
        const size_t width = texture->getPixelsWide();
        const auto sent = static_cast<unsigned int>(
            std::min<size_t>(std::max<size_t>(1, budget / width), texture->getPixelsHigh() - rows));
        rows += sent;
        budget -= std::min(budget, sent * width);
        budgets.push_back(sent * width);
        Clock::advance(static_cast<double>(sent * width) * kSecondsPerPixel);
        return rows == texture->getPixelsHigh();
    }
    unsigned int rowsSent(CCTexture2D* texture) { return m_rows[texture]; }

    std::vector<size_t> budgets; // pixels sent by each call

private:
    std::map<CCTexture2D*, unsigned int> m_rows;
};

class TextureCacheUpload : public render_test::RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        Clock::useManualTime(0);
        Renderer::setCurrent(&copies);
    }
    void TearDown() override
    {
        Renderer::setCurrent(nullptr);
        Clock::useSystemTime();
        RenderFixture::TearDown();
    }

    CCTexture2D* sheet(const char* name, int width, int height)
    {
        writeSolidPng(name, width, height, {10, 20, 30, 255});
        return CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(name);
    }

    static double secondsFor(size_t pixels) { return static_cast<double>(pixels) * kSecondsPerPixel; }

    TimedCopies copies;
};

} // namespace

TEST_F(TextureCacheUpload, ABudgetSpentOnTheFirstSheetLeavesTheNextOneUntouched)
{
    CCTexture2D* first = sheet("a.png", 64, 64);
    CCTexture2D* next = sheet("b.png", 64, 64);
    ASSERT_TRUE(first && next);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    EXPECT_FALSE(cache->uploadAheadUntil(secondsFor(64 * 64)));
    EXPECT_EQ(copies.rowsSent(first), 64u);
    EXPECT_EQ(copies.rowsSent(next), 0u) << "a spent budget begins no other sheet";
    // The same, for sheets named by a screen.
    EXPECT_FALSE(cache->uploadAheadUntil(Clock::seconds(), std::vector<CCTexture2D*>{next}));
    EXPECT_EQ(copies.rowsSent(next), 0u);
    EXPECT_TRUE(cache->uploadAheadUntil(Clock::seconds() + secondsFor(64 * 64), std::vector<CCTexture2D*>{next}));
    EXPECT_EQ(copies.rowsSent(next), 64u);
}

TEST_F(TextureCacheUpload, AFramesWorkStopsAtTheFirstSliceThatReachesItsTime)
{
    constexpr size_t kSlice = CCTextureCache::kUploadSlicePixels;
    CCTexture2D* big = sheet("big.png", 256, static_cast<int>(16 * kSlice / 256));
    ASSERT_NE(big, nullptr);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    struct Case {
        double slices; // the frame's time, in slices' worth
        size_t sent;   // slices sent by then
    };
    for (const Case& c : {Case{2.5, 3}, Case{1, 1}, Case{0.25, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.slices);
        const size_t before = copies.budgets.size();
        const double start = Clock::seconds();
        EXPECT_FALSE(cache->uploadAheadUntil(start + secondsFor(kSlice) * c.slices));
        EXPECT_EQ(copies.budgets.size() - before, c.sent);
        EXPECT_TRUE(std::all_of(copies.budgets.begin() + static_cast<std::ptrdiff_t>(before), copies.budgets.end(),
                                [](size_t pixels) { return pixels == kSlice; }))
            << "every call sends one slice";
        EXPECT_LT(Clock::seconds() - start, secondsFor(kSlice) * (c.slices + 1)) << "at most one slice over";
    }
    EXPECT_FALSE(cache->uploadAheadUntil(Clock::seconds())) << "no time: nothing sent";
    EXPECT_EQ(copies.rowsSent(big), 8 * kSlice / 256);
}
