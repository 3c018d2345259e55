#pragma once
#include "search.h"

#include <cmath>
#include <cstddef>
#include <vector>

// The bisection's directions and projections, and the points of each set
// that can stand at its middle ranks over a bracket of directions: a probe
// near a root reads those few, in order, not the whole set.

namespace halfcut_search
{

// The direction at s in [0, 8): s and s + 4 are opposite.
struct direction {
    double dx, dy;
};

inline direction direction_at(double s)
{
    double sign = 1;
    if (s >= 4) {
        s -= 4; // exact: s in [4, 8)
        sign = -1;
    }
    if (s < 2) return {sign, sign * (s - 1)};
    return {sign * (3 - s), sign};
}

// The offsets that split one set: strictly between lo and hi.
struct gap {
    double lo, hi;
};

inline double project(const search& s, direction d, double x, double y)
{
    return d.dx * (y - s.oy) - d.dy * (x - s.ox);
}

// The points of one set that can stand at its two middle ranks for every
// direction of a bracket, copied (the points at infinity as their stand-ins),
// so that a probe reads them in order; all of the set's until narrowed; the
// others counted below and above them.
struct near_middle {
    bool all = true;
    std::vector<point_xy> points;
    long long below = 0, above = 0;
    bool origin = true; // the count's points at (0, 0) among them
};

inline std::size_t near_count(const set_view& v, const near_middle& near)
{
    return near.all ? v.present : near.points.size();
}

// The median gap of set v for direction d, from the points of near and the
// counts below and above them.
gap median_gap(search& s, const set_view& v, const near_middle& near, direction d);

// The linear pieces of the walk: on [0, 2], [2, 4], [4, 6] and [6, 8] the
// direction's components, and so every projection, are linear in s.
inline bool one_piece(double lo, double hi)
{
    return std::floor(lo / 2) == std::floor(hi / 2) || hi == 2 * std::floor(lo / 2) + 2;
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
                   long long* work);

} // namespace halfcut_search
