#include "picture_line.h"

#include <cmath>
#include <limits>

judged_line line_of(const split_count& c)
{
    judged_line l;
    l.px = c.px;
    l.py = c.py;
    l.qx = c.qx;
    l.qy = c.qy;
    // Exact where the two points are near each other (Sterbenz), which a
    // direction of at most 1 from a point of at most 1000 nearly always is.
    double dx = c.qx - c.px, dy = c.qy - c.py;
    l.direction = dx != 0 || dy != 0;
    if (!l.direction) return l;
    // Scaled to its larger component first: a subnormal direction's length
    // would round away most of its bits.
    const double m = std::fmax(std::fabs(dx), std::fabs(dy));
    dx /= m;
    dy /= m;
    const double length = std::hypot(dx, dy);
    l.ux                = dx / length;
    l.uy                = dy / length;
    return l;
}

double line_offset(const judged_line& l, double x, double y)
{
    return l.ux * (y - l.py) - l.uy * (x - l.px);
}

double line_offset_error(const judged_line& l, double x, double y)
{
    // Each difference and product is rounded once, the unit direction is
    // off by a few units in its last place: some 8 roundings of the largest
    // term, for which the distance to (px, py) stands.
    return 8 * 1.2e-16 * (std::fabs(x - l.px) + std::fabs(y - l.py)) +
           4 * std::numeric_limits<double>::denorm_min();
}

double sum_error(double a, double b, double q)
{
    // The sum of two (Knuth): s + e is a + b exactly. s and q are the same
    // or neighbouring doubles, so s - q is exact.
    const double s = a + b, bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return (s - q) + e;
}
