#pragma once
// Small helpers shared by the camera, the distance measures and the effects.

#include "engine/base/CCGeometry.h"

namespace engine {
class CCSprite;
}

// The point on the line through a and b nearest to p, computed in double
// precision (the line's x is nudged so a vertical line keeps a finite slope).
engine::CCPoint closestPointOnLine(double ax, double ay, double bx, double by, double px, double py);

// The part of the design space that the window shows (the director's
// visible origin and size): under a fixed height or width it reaches beyond
// the design area on one axis, or shows less of it, so it is the window's
// rectangle only for a window of the design's own shape.
engine::CCRect visibleWindowRect();

// Remembers the part of the design space the window showed when it was last
// taken, so that what is sized by the window is fitted again once the
// window changes its shape.
class WindowWatch {
public:
    // Takes the window as it is now: true when it shows another part than
    // when last taken, and the first time.
    bool take();
    const engine::CCRect& shown() const { return m_shown; }

private:
    engine::CCRect m_shown;
    bool m_taken = false;
};

// The part of the design space in which the game field keeps and shows its
// objects, turned with the game direction: the design area grown by the
// deletion margins (along the game direction at both ends, across it at
// both sides), grown further on any side where the window shows more than
// that (a wide or tall window shows beyond the design area). Its reaches
// are measured from the design area's middle on the turned axes.
struct FieldArea {
    engine::CCPoint centre;
    float turn = 0; // radians, counter-clockwise: the game direction's
    float alongMin = 0;  // behind (negative) ...
    float alongMax = 0;  // ... and ahead, along the game direction
    float acrossMin = 0; // to its right (negative) ...
    float acrossMax = 0; // ... and its left

    // The point at those distances from the centre on the turned axes.
    engine::CCPoint at(float along, float across) const;

    // `design`: the design area's size; `shown`: the part of the design space
    // the window shows.
    static FieldArea around(const engine::CCSize& design, const engine::CCRect& shown, float alongMargin,
                            float acrossMargin, float turn);
    // The same for the window as the director has it now.
    static FieldArea ofWindow(float alongMargin, float acrossMargin, float turn);
};

// A sprite of width x height filled with one RGBA colour (a stretched
// one-pixel texture).
engine::CCSprite* createSolidColorSprite(float width, float height, unsigned char r, unsigned char g,
                                         unsigned char b, unsigned char a);

// One-dimensional gradient noise: 0 at every integer, within [-1, 1]. The
// tables are drawn from the project's random generator on first use.
float noise1D(float x);
// Drops the tables so the next call draws them again (tests, a new seed).
void resetNoise1D();
