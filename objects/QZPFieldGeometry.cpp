/*
 * Small geometry and numeric helpers: the nearest point on a line, the shown window rectangle and
 * a watch that tells when it changes, a turned field area fitted around the design area and the
 * window, a one-pixel stretched sprite, and one-dimensional gradient noise built lazily from
 * shared tables.
 */
#include "objects/QZPFieldGeometry.h"

#include "engine/base/Random.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/CCTexture2D.h"
#include "engine/scene/CCSprite.h"

#include <algorithm>
#include <array>
#include <cmath>

using engine::CCPoint;

CCPoint closestPointOnLine(double ax, double ay, double bx, double by, double px, double py)
{
    ax += 0.00001; // a vertical line keeps a finite slope
    // Slope-intercept projection: for a=(0,0), b=(2,2) and p=(2,0), m≈1, c≈0 and d=2, giving
    // (1,1).
    const double m = (by - ay) / (bx - ax);
    const double c = ay - m * ax;
    const double d = m * m + 1.0;
    const double x = (m * py + px - c * m) / d;
    const double y = (m * m * py + m * px + c) / d;
    return CCPoint(static_cast<float>(x), static_cast<float>(y));
}

engine::CCRect visibleWindowRect()
{
    const engine::CCDirector* director = engine::CCDirector::sharedDirector();
    const CCPoint& origin = director->getVisibleOrigin();
    const engine::CCSize& size = director->getVisibleSize();
    return engine::CCRect(origin.x, origin.y, size.width, size.height);
}

bool WindowWatch::take()
{
    const engine::CCRect now = visibleWindowRect();
    // The first call is always true, and later calls only when the rectangle differs.
    const bool changed = !m_taken || !(now == m_shown);
    m_shown = now;
    m_taken = true;
    return changed;
}

CCPoint FieldArea::at(float along, float across) const
{
    // Rotates (along, across) by turn around the centre: with turn π/2, along 10 and across 0 give
    // centre + (0,10).
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    return CCPoint(centre.x + along * c - across * s, centre.y + along * s + across * c);
}

FieldArea FieldArea::around(const engine::CCSize& design, const engine::CCRect& shown, float alongMargin,
                            float acrossMargin, float turn)
{
    FieldArea area;
    area.centre = CCPoint(design.width / 2, design.height / 2);
    area.turn = turn;
    // Starts symmetric: a 480x320 design with margins of 20 and 10 reaches ±260 along and ±170
    // across.
    area.alongMax = design.width / 2 + alongMargin;
    area.alongMin = -area.alongMax;
    area.acrossMax = design.height / 2 + acrossMargin;
    area.acrossMin = -area.acrossMax;
    // Each corner of what the window shows, on the turned axes.
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    const CCPoint corners[4] = {CCPoint(shown.getMinX(), shown.getMinY()), CCPoint(shown.getMaxX(), shown.getMinY()),
                                CCPoint(shown.getMinX(), shown.getMaxY()), CCPoint(shown.getMaxX(), shown.getMaxY())};
    for (const CCPoint& corner : corners) {
        const CCPoint r = corner - area.centre;
        // Projects each corner onto the turned axes, widening a reach only where the window shows
        // more: with turn 0, a shown x of -60 to 540 around centre 240 gives ±300 along.
        const float along = r.x * c + r.y * s;
        const float across = -r.x * s + r.y * c;
        area.alongMin = std::min(area.alongMin, along);
        area.alongMax = std::max(area.alongMax, along);
        area.acrossMin = std::min(area.acrossMin, across);
        area.acrossMax = std::max(area.acrossMax, across);
    }
    return area;
}

FieldArea FieldArea::ofWindow(float alongMargin, float acrossMargin, float turn)
{
    return around(engine::CCDirector::sharedDirector()->getWinSize(), visibleWindowRect(), alongMargin, acrossMargin,
                  turn);
}

engine::CCSprite* createSolidColorSprite(float width, float height, unsigned char r, unsigned char g,
                                         unsigned char b, unsigned char a)
{
    const unsigned char pixel[4] = {r, g, b, a};
    auto* texture = new engine::CCTexture2D();
    engine::CCSprite* sprite = nullptr;
    if (texture->initWithData(pixel, engine::kCCTexture2DPixelFormat_RGBA8888, 1, 1, engine::CCSize(1, 1))) {
        sprite = engine::CCSprite::createWithTexture(texture);
        if (sprite) sprite->setTextureRect(engine::CCRect(0, 0, width, height));
    }
    // createWithTexture keeps the texture it draws, so this drops only the reference made here;
    // when init fails, null is returned.
    texture->release();
    return sprite;
}

namespace {

// Sized for the look-up's reach (b0 and b1 are below 256): the tables hold
// 256 entries plus the copies the reference initialisation makes behind them.
constexpr int kNoiseSize = 256;
// 514 entries: 256, then copies of the first 258.
constexpr int kNoiseTable = kNoiseSize + kNoiseSize + 2;

struct NoiseTables {
    std::array<int, kNoiseTable> p{};
    std::array<float, kNoiseTable> g{};
    bool ready = false;
};

NoiseTables& noiseTables()
{
    static NoiseTables tables;
    return tables;
}

void buildNoise(NoiseTables& t)
{
    for (int i = 0; i < kNoiseSize; ++i) {
        t.p[i] = i;
        // Gradients are (r % 512 - 256) / 256, in steps of 1/256.
        t.g[i] = static_cast<float>((engine::Random::next() % (2 * kNoiseSize)) - kNoiseSize) / kNoiseSize;
    }
    // Swaps each entry, from the top down, with a randomly chosen one.
    for (int i = kNoiseSize - 1; i > 0; --i) {
        const int j = engine::Random::next() % kNoiseSize;
        std::swap(t.p[i], t.p[j]);
    }
    // Copies the first 258 entries into slots 256 to 513.
    for (int i = 0; i < kNoiseSize + 2; ++i) {
        t.p[kNoiseSize + i] = t.p[i];
        t.g[kNoiseSize + i] = t.g[i];
    }
    t.ready = true;
}

} // namespace

float noise1D(float x)
{
    NoiseTables& t = noiseTables();
    // Built on the first call, and again after resetNoise1D.
    if (!t.ready) buildNoise(t);
    // The offset keeps v positive for any x above -4096, where truncation is the floor.
    const float v = x + 4096.0f;
    if (!std::isfinite(v)) return 0.0f;
    const float whole = std::trunc(v);
    // The integer part taken modulo the table size first, so no value is out
    // of an int's range; the low bits are those of the integer part.
    const int b0 = static_cast<int>(std::fmod(whole, static_cast<float>(kNoiseSize))) & (kNoiseSize - 1);
    const int b1 = (b0 + 1) & (kNoiseSize - 1);
    const float r0 = v - whole;
    const float r1 = r0 - 1.0f;
    // The smoothstep 3r² − 2r³: r0 = 0.25 gives 0.15625.
    const float s = r0 * r0 * (3.0f - 2.0f * r0);
    const float u = r0 * t.g[static_cast<size_t>(t.p[static_cast<size_t>(b0)])];
    const float w = r1 * t.g[static_cast<size_t>(t.p[static_cast<size_t>(b1)])];
    // Each end's gradient times its offset, blended by s; at an integer r0 = 0, so u and s are 0
    // and the result is 0.
    return u + s * (w - u);
}

void resetNoise1D()
{
    // The tables are rebuilt on the next noise1D call.
    noiseTables().ready = false;
}
