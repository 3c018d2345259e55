#include "picture_line.h"

#include "exact_orient.h"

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

double offset_over(const judged_line& l, double x, double y, double h)
{
    const int side = exact_orientation(x, y, l.px, l.py, l.qx, l.qy);
    if (side == 0) return 0;
    // |d| / h = (|m| / hm) * 2^(e - he), taken apart so that neither a
    // distance beyond binary64's range nor a subnormal h loses it.
    const wide_number d = exact_distance(x, y, l.px, l.py, l.qx, l.qy);
    int he              = 0;
    const double hm     = std::frexp(h, &he);
    const long long e   = static_cast<long long>(d.e) - he;
    const int shift     = static_cast<int>(e < -4000 ? -4000 : e > 4000 ? 4000 : e);
    return side * std::ldexp(std::fabs(d.m) / hm, shift);
}
