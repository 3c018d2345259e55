#include "exact_sign.h"
#include "search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

// The exact search of a region of lines, cell by cell. Seen along slope m, a
// node (u, v) has the offset v - m u; two nodes change order at one slope,
// (v1 - v2) / (u1 - u2), where the line through them has that slope. Between
// two such slopes (the events) the order of every node, of the box's
// corners and of the bounds of the region's offsets stays the same, and with
// it whether some line of the cell splits both sets, passes through no node
// and meets the box. So one direction inside each cell settles the cell.
//
// The nodes are sorted once, at a slope inside the first cell; then the
// events are taken in order, and at each the nodes whose offsets meet there
// (they stand together in the order, on one line of that slope) turn round,
// as they pass one another. Each cell is then read off the order in one
// scan. Every comparison is exact (exact_sign.h), whatever the points'
// scales: events are ordered by the sign of a cross product of differences,
// nodes at a slope by the sign of a difference of offsets, and a probe's
// slope is a double with few bits, checked to lie strictly inside its cell.
// The cost: about k^2 / 2 events for k nodes, sorted, and a scan of the k
// nodes in each cell.

namespace halfcut_search
{

namespace
{

// A node: points of either set, a corner of the box, a bound of the
// region's offsets, or several of these at one place.
struct node {
    double u, v;
    long long w[2];
    bool corner, low_wall, high_wall;
};

// Two nodes' order along slope m: the sign of their offsets' difference.
int order_at(const node& a, const node& b, double m)
{
    return exact_order(a.u, a.v, b.u, b.v, m);
}

struct event {
    int a, b;      // the nodes that change order, a's u above b's
    double approx; // the slope, as binary64 computes it
};

// The sign of slope(e) - slope(f), exactly: with du = u_a - u_b > 0 for both,
// slope(e) > slope(f) when dv_e du_f > dv_f du_e.
int compare_events(const std::vector<node>& n, const event& e, const event& f)
{
    const node &a = n[static_cast<std::size_t>(e.a)], &b = n[static_cast<std::size_t>(e.b)],
               &c = n[static_cast<std::size_t>(f.a)], &d = n[static_cast<std::size_t>(f.b)];
    // exact_cross(a, b, c, d) = du_e dv_f - dv_e du_f.
    return -exact_cross(a.u, a.v, b.u, b.v, c.u, c.v, d.u, d.v);
}

// The slope of an event as binary64 computes it, halved against overflow.
double approximate_slope(const node& a, const node& b)
{
    const double dv = a.v - b.v, du = a.u - b.u;
    if (std::isfinite(dv) && std::isfinite(du)) return dv / du;
    return (a.v / 2 - b.v / 2) / (a.u / 2 - b.u / 2);
}

// A boundary of a cell: one of the region's ends, or an event.
struct boundary {
    bool is_event;
    double m; // the end, or the event's approximate slope
    event e;
};

// Whether m lies strictly above (above = true) or below boundary b.
bool beyond(const std::vector<node>& n, const boundary& b, double m, bool above)
{
    if (!b.is_event) return above ? m > b.m : m < b.m;
    // slope(e) - m has the sign of the pair's order at m (a's u is larger).
    const int s =
        order_at(n[static_cast<std::size_t>(b.e.a)], n[static_cast<std::size_t>(b.e.b)], m);
    return above ? s < 0 : s > 0;
}

// A double strictly between boundaries lo and hi, near fraction `at` of the
// way (within half the distance to the nearer end), with as few bits as
// that allows: few bits make halfcut's second point exact (answers.cpp).
// False when the cell holds no double.
bool slope_between(const std::vector<node>& n, const boundary& lo, const boundary& hi, double at,
                   double* m)
{
    const double a = lo.m, w = hi.m - lo.m;
    const double target = a + w * at, slack = w * std::min(at, 1 - at) / 2;
    const auto inside = [&](double c) {
        return std::isfinite(c) && beyond(n, lo, c, true) && beyond(n, hi, c, false);
    };
    if (w > 0 && std::isfinite(w)) {
        for (int bits = 0; bits <= 62; ++bits) {
            const double c = std::ldexp(std::nearbyint(std::ldexp(target, bits)), -bits);
            if (std::fabs(c - target) <= slack && inside(c)) {
                *m = c;
                return true;
            }
        }
    }
    // A cell a few doubles wide, or one that binary64 places badly.
    double up = target, down = target;
    for (int k = 0; k < 4; ++k) {
        if (inside(up)) {
            *m = up;
            return true;
        }
        if (inside(down)) {
            *m = down;
            return true;
        }
        up   = std::nextafter(up, infinity);
        down = std::nextafter(down, -infinity);
    }
    return false;
}

// The lines of slope m through P (chart coordinates) between the offsets of
// nodes lo and hi, for try_line.
struct between_keeper final : line_keeper {
    int chart;
    double m;
    const node &lo, &hi;
    between_keeper(int chart_, double m_, const node& lo_, const node& hi_)
        : chart(chart_), m(m_), lo(lo_), hi(hi_)
    {
    }
    bool keeps(double px, double py) const override
    {
        const chart_point p = in_chart(chart, px, py);
        return exact_order(p.u, p.v, lo.u, lo.v, m) > 0 && exact_order(hi.u, hi.v, p.u, p.v, m) > 0;
    }
};

struct cells {
    search& s;
    const cell_region& r;
    std::vector<node> n;
    std::vector<std::size_t> order; // the nodes by offset in the current cell
};

// The gaps between neighbours in the order (gap g lies above order[g],
// gap -1 below them all) whose lines split both sets, lie between the
// region's bounds and meet the box: [*from, *to], or false when none.
bool valid_gaps(const cells& c, long long* from, long long* to)
{
    const std::size_t count = c.order.size();
    const long long last    = static_cast<long long>(count) - 1;
    long long lo = -1, hi = last;
    for (int j = 0; j < 2; ++j) {
        // The gaps below which lie exactly half the set: from the one where
        // the count reaches half to the next node that holds some of it.
        constexpr long long none = -2;
        const long long target   = c.s.sets[j].half();
        long long cum = c.r.below[j], first = cum == target ? -1 : none, end = none;
        for (std::size_t k = 0; k < count; ++k) {
            const long long w = c.n[c.order[k]].w[j];
            if (w == 0) continue;
            if (first != none) {
                end = static_cast<long long>(k) - 1;
                break;
            }
            cum += w;
            if (cum == target) first = static_cast<long long>(k);
            if (cum > target) return false; // a node straddles the middle
        }
        if (first == none) return false;
        lo = std::max(lo, first);
        hi = std::min(hi, end == none ? last : end);
    }
    long long first_corner = -1, last_corner = -1;
    for (std::size_t k = 0; k < count; ++k) {
        const node& nd     = c.n[c.order[k]];
        const long long at = static_cast<long long>(k);
        if (nd.corner) {
            if (first_corner < 0) first_corner = at;
            last_corner = at;
        }
        if (nd.low_wall) lo = std::max(lo, at);
        if (nd.high_wall) hi = std::min(hi, at - 1);
    }
    lo    = std::max(lo, first_corner);
    hi    = std::min(hi, last_corner - 1);
    *from = lo;
    *to   = hi;
    return lo <= hi;
}

// Tries answers at slope m, inside the current cell, in the widest of its
// valid gaps.
bool answer_at(cells& c, double m, long long from, long long to)
{
    const auto offset = [&c, m](long long k) {
        const node& nd = c.n[c.order[static_cast<std::size_t>(k)]];
        return nd.v - m * nd.u;
    };
    std::vector<long long> gaps;
    for (long long g = from; g <= to; ++g)
        gaps.push_back(g);
    std::sort(gaps.begin(), gaps.end(), [&offset](long long a, long long b) {
        return offset(a + 1) - offset(a) > offset(b + 1) - offset(b);
    });
    if (gaps.size() > 3) gaps.resize(3);
    for (const long long g : gaps) {
        const node& lo = c.n[c.order[static_cast<std::size_t>(g)]];
        const node& hi = c.n[c.order[static_cast<std::size_t>(g + 1)]];
        const between_keeper keeper(c.r.chart, m, lo, hi);
        for (const double w : {0.5, 0.25, 0.75}) {
            // A point between the two nodes, in their own scale.
            const double pu = lo.u * (1 - w) + hi.u * w, pv = lo.v * (1 - w) + hi.v * w;
            const double px = c.r.chart == 0 ? pu : pv, py = c.r.chart == 0 ? pv : pu;
            const double vx = c.r.chart == 0 ? 1 : m, vy = c.r.chart == 0 ? m : 1;
            if (try_line(c.s, px, py, vx, vy, keeper)) return true;
        }
    }
    return false;
}

// The nodes: the region's points, the box's corners and the bounds of its
// offsets, each place once.
std::vector<node> gather(const cell_region& r)
{
    std::vector<node> n;
    for (const cell_node& p : r.nodes)
        n.push_back({p.u, p.v, {p.w[0], p.w[1]}, false, false, false});
    for (const double cu : {-box_max, box_max})
        for (const double cv : {-box_max, box_max})
            n.push_back({cu, cv, {0, 0}, true, false, false});
    if (std::isfinite(r.clo)) n.push_back({0, r.clo, {0, 0}, false, true, false});
    if (std::isfinite(r.chi)) n.push_back({0, r.chi, {0, 0}, false, false, true});
    for (node& nd : n) {
        nd.u += 0.0; // -0 and +0 are one place
        nd.v += 0.0;
    }
    std::sort(n.begin(), n.end(),
              [](const node& a, const node& b) { return a.u < b.u || (a.u == b.u && a.v < b.v); });
    std::size_t kept = 0;
    for (std::size_t k = 0; k < n.size(); ++k) {
        if (kept > 0 && n[kept - 1].u == n[k].u && n[kept - 1].v == n[k].v) {
            node& m = n[kept - 1];
            m.w[0] += n[k].w[0];
            m.w[1] += n[k].w[1];
            m.corner    = m.corner || n[k].corner;
            m.low_wall  = m.low_wall || n[k].low_wall;
            m.high_wall = m.high_wall || n[k].high_wall;
        } else {
            n[kept++] = n[k];
        }
    }
    n.resize(kept);
    return n;
}

} // namespace

bool search_cells(search& s, const cell_region& r)
{
    halfcut_solution& sol = *s.solution;
    cells c{s, r, gather(r), {}};
    const std::size_t count = c.n.size();

    // The events inside (m1, m2): pairs in one order at m1 and the other at m2.
    std::vector<event> events;
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            const int at1 = order_at(c.n[i], c.n[j], r.m1), at2 = order_at(c.n[i], c.n[j], r.m2);
            if (at1 == 0 || at2 == 0 || at1 == at2) continue;
            const std::size_t a = c.n[i].u > c.n[j].u ? i : j, b = a == i ? j : i;
            events.push_back(
                {static_cast<int>(a), static_cast<int>(b), approximate_slope(c.n[a], c.n[b])});
        }
    }
    sol.tried.work += static_cast<long long>(count * count);
    // Binary64's slopes are within a few units in the last place: where they
    // lie further apart they order the events, else exact arithmetic does.
    std::sort(events.begin(), events.end(), [&c](const event& e, const event& f) {
        const double gap  = f.approx - e.approx,
                     near = (std::fabs(e.approx) + std::fabs(f.approx)) * 0x1p-40 + 0x1p-1000;
        if (gap > near) return true;
        if (-gap > near) return false;
        return compare_events(c.n, e, f) < 0;
    });
    sol.tried.work += static_cast<long long>(events.size()) * 16;

    // The boundaries of the cells: m1, the first event of each slope, m2.
    std::vector<boundary> bounds;
    std::vector<std::size_t> group_start; // events [group_start[k], group_start[k + 1])
    bounds.push_back({false, r.m1, {}});
    for (std::size_t k = 0; k < events.size(); ++k) {
        if (k > 0 && compare_events(c.n, events[k - 1], events[k]) == 0) continue;
        bounds.push_back({true, events[k].approx, events[k]});
        group_start.push_back(k);
    }
    group_start.push_back(events.size());
    bounds.push_back({false, r.m2, {}});

    // The order in the first cell, just past m1: by offset at m1, and where
    // two offsets meet there, the larger u first, as v - m u falls faster.
    c.order.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        c.order[i] = i;
    std::sort(c.order.begin(), c.order.end(), [&c, &r](std::size_t a, std::size_t b) {
        const int o = order_at(c.n[a], c.n[b], r.m1);
        return o != 0 ? o < 0 : c.n[a].u > c.n[b].u;
    });
    sol.tried.work += static_cast<long long>(count) * 16;
    std::vector<std::pair<int, int>> pairs; // an event group's pairs, sorted

    for (std::size_t k = 0;; ++k) {
        // Cell k, between boundaries k and k + 1.
        if (sol.tried.work > solve_work_bound) return false;
        sol.tried.work += static_cast<long long>(count);
        long long from, to;
        if (valid_gaps(c, &from, &to)) {
            ++sol.tried.exact_cells;
            bool probed = false;
            for (const double at : {0.5, 0.125, 0.875}) {
                double m;
                if (!slope_between(c.n, bounds[k], bounds[k + 1], at, &m)) continue;
                probed = true;
                ++sol.tried.cells;
                if (answer_at(c, m, from, to)) return true;
            }
            if (!probed) ++sol.tried.narrow_cells;
        } else {
            ++sol.tried.cells;
        }
        if (k + 1 >= group_start.size()) break;
        // The events at boundary k + 1: every run of neighbours whose pairs
        // meet there turns round.
        pairs.clear();
        for (std::size_t e = group_start[k]; e < group_start[k + 1]; ++e)
            pairs.push_back(std::minmax(events[e].a, events[e].b));
        std::sort(pairs.begin(), pairs.end());
        const auto meets = [&pairs, &c](std::size_t p) {
            const std::pair<int, int> q =
                std::minmax(static_cast<int>(c.order[p]), static_cast<int>(c.order[p + 1]));
            return std::binary_search(pairs.begin(), pairs.end(), q);
        };
        for (std::size_t p = 0; p + 1 < count;) {
            if (!meets(p)) {
                ++p;
                continue;
            }
            std::size_t end = p + 1;
            while (end + 1 < count && meets(end))
                ++end;
            std::reverse(c.order.begin() + static_cast<std::ptrdiff_t>(p),
                         c.order.begin() + static_cast<std::ptrdiff_t>(end) + 1);
            p = end + 1;
        }
        sol.tried.work += static_cast<long long>(count);
    }
    return false;
}

} // namespace halfcut_search
