#include "middles.h"

#include "select.h"

#include <algorithm>
#include <cmath>

namespace halfcut_search
{

namespace
{

// Where a point at infinity stands for the bisection: far along its axis,
// on the side where halfcut puts it once the line's two points straddle its
// finite coordinate, as the candidates make them do.
point_xy far_stand_in(const point_xy& p)
{
    const double far = 0x1p600;
    if (std::isinf(p.x)) return {std::copysign(far, p.x), p.y};
    return {p.x, std::copysign(far, p.y)};
}

point_xy point_at(const set_view& v, const near_middle& near, std::size_t i)
{
    if (!near.all) return near.points[i];
    return i < v.finite ? v.points[i] : far_stand_in(v.points[i]);
}

} // namespace

gap median_gap(search& s, const set_view& v, const near_middle& near, direction d)
{
    if (v.total == 0) return {-infinity, infinity};
    const long long k = v.half() - near.below; // the lower middle is the k-th of these
    const auto value  = [&s, &v, &near, d](std::size_t i) {
        const point_xy p = point_at(v, near, i);
        return project(s, d, p.x, p.y);
    };
    const auto ranks = rank_values(near_count(v, near), value, project(s, d, 0, 0),
                                   near.origin ? v.origin : 0, k - 1, s.scratch);
    return {ranks.first, ranks.second};
}

// The points of near that can stand at the set's middle ranks for every
// direction in [lo, hi], one piece of the walk: a projection, linear there,
// lies between its values at the ends (widened by their rounding); a point
// whose highest lies below the lower middle's lowest is below both middles
// wherever the bracket, one whose lowest lies above the upper middle's
// highest above them. Narrows only when that leaves at most an eighth of
// them (copied then, 16 bytes a point, for a point in eight at most, so that
// the copies alive at once take about 2 bytes a point); else the result is
// near as it was. Counts the points it examined in *work.
near_middle narrow(search& s, const set_view& v, const near_middle& near, double lo, double hi,
                   long long* work)
{
    if (v.total == 0) return near;
    const direction a = direction_at(lo), b = direction_at(hi);
    const auto span = [&s, a, b](const point_xy& p, double* low, double* high) {
        const double ta = project(s, a, p.x, p.y), tb = project(s, b, p.x, p.y);
        const double e = (std::fabs(p.x - s.ox) + std::fabs(p.y - s.oy)) * 0x1p-50 + 0x1p-1060;
        *low           = std::min(ta, tb) - e;
        *high          = std::max(ta, tb) + e;
    };
    const std::size_t count = near_count(v, near);
    const auto lows         = [&](std::size_t i) {
        double l, h;
        span(point_at(v, near, i), &l, &h);
        return l;
    };
    const auto highs = [&](std::size_t i) {
        double l, h;
        span(point_at(v, near, i), &l, &h);
        return h;
    };
    const point_xy zero{0, 0};
    double origin_low, origin_high;
    span(zero, &origin_low, &origin_high);
    const long long origin = near.origin ? v.origin : 0;
    const long long k      = v.half() - near.below;
    // The lower middle's lowest, and the upper middle's highest: the k-th
    // smallest lowest (less the count's points, whose lowest is origin_low),
    // and the (k + 1)-th smallest highest.
    const double floor_  = rank_value(count, lows, origin_low, origin, k - 1, s.scratch);
    const double ceiling = rank_value(count, highs, origin_high, origin, k, s.scratch);
    *work += 3 * static_cast<long long>(count);
    near_middle next;
    next.all    = false;
    next.below  = near.below;
    next.above  = near.above;
    next.origin = near.origin;
    next.points.reserve(count / 8 + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const point_xy p = point_at(v, near, i);
        double l, h;
        span(p, &l, &h);
        if (h < floor_) {
            ++next.below;
        } else if (l > ceiling) {
            ++next.above;
        } else {
            if (next.points.size() > count / 8) return near;
            next.points.push_back(p);
        }
    }
    if (near.origin && (origin_high < floor_ || origin_low > ceiling)) {
        next.origin = false;
        (origin_high < floor_ ? next.below : next.above) += v.origin;
    }
    return next;
}

} // namespace halfcut_search
