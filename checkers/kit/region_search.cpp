#include "search.h"
#include "select.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The search over regions of directions, where the bisection finds nothing:
// a branch and bound over ranges of slopes, in each chart (search.h), that
// narrows down the points that matter until an exact search of the region's
// cells (cell_search.cpp) can take them all.
//
// Over a range of slopes [m1, m2] a point's offset v - m u is linear in m,
// so it lies between its offsets at m1 and m2 (widened by a bound on their
// rounding, offset_at). Every line of the range that splits a set of
// 2k points has its offset above the k-th smallest of the points' lowest
// offsets and below the (k + 1)-th smallest of their highest, and must meet
// the box: the offsets of the range's valid lines lie in an interval
// (lo, hi) that selection finds in a pass or two over the points. When it is
// empty no line of the range is valid. Otherwise a point whose offsets all
// lie below lo is below every valid line of the range, one above hi above
// it: only the others, the points near the cuts, can change sides, and the
// range's lines are searched exactly over them once they are few
// (cell_most_nodes), the rest counted below or above. Else the range is
// halved, each half searched over only the points still near its cuts.
//
// Nothing is lost by the bounds, which are conservative, and the exact
// search decides each cell exactly: where the search ends without a bound
// reached, no region crowded and no cell too narrow for a direction of
// doubles, no line of any direction it can give splits both sets, passes
// through no point and meets the box in exact arithmetic. The regions around
// the bisection's roots come first. A region costs three or four point
// evaluations for each point it examines (a selection of each set's two
// cuts, a count of the others, a copy of those near the cuts), and the
// whole is bounded by solve_work_bound. Points
// with an infinite coordinate, whose side halfcut decides by rounding, are
// not taken: then the search does not run.

namespace halfcut_search
{

namespace
{

// The points still near the cuts, each set's copied: read in order, where
// indices into all the points would be read at random, a cache miss each.
struct near_points {
    std::vector<point_xy> set[2];
};

struct region {
    int chart;
    double m1, m2;
    std::shared_ptr<const near_points> points; // the points still near the cuts; null: all
    long long below[2], above[2];              // the others, by set
    bool origin_near[2];                       // the count's points at (0, 0) among them
    double clo, chi;                           // the valid lines' offsets lie in (clo, chi)
};

struct regions {
    search& s;
    std::vector<region> stack;
};

// A point's offset v - m u as binary64 computes it, and a bound on its error:
// half a unit in the last place of the product and of the difference (a
// whole unit allows for the x87's double rounding), and 2^-1070 where the
// product may have underflowed. Exact where it is: at m = 0 the offset is v
// itself, so that a range of slopes ending at a direction where points meet
// (all of them on one horizontal line) is told apart from its neighbours.
struct offset_value {
    double b, error;
};

inline offset_value offset_at(double u, double v, double m)
{
    const double p = m * u, b = v - p;
    const bool underflow = m != 0 && u != 0 && std::fabs(p) < 0x1p-1000;
    return {b, (std::fabs(b) + std::fabs(p)) * 0x1p-52 + (underflow ? 0x1p-1070 : 0)};
}

// A point's lowest and highest offset over the range: linear in m, so at
// its ends, widened by their rounding (the widening outweighs the rounding
// of the subtraction that widens).
struct span {
    double lo, hi;
};

inline span offsets(const region& r, const point_xy& p)
{
    const chart_point c  = in_chart(r.chart, p.x, p.y);
    const offset_value a = offset_at(c.u, c.v, r.m1), b = offset_at(c.u, c.v, r.m2);
    return {std::min(a.b - a.error, b.b - b.error), std::max(a.b + a.error, b.b + b.error)};
}

// The points of set j that a region examines.
struct members {
    const point_xy* points;
    std::size_t size;
};

members members_of(const search& s, const region& r, int j)
{
    if (!r.points) return {s.sets[j].points, s.sets[j].present};
    return {r.points->set[j].data(), r.points->set[j].size()};
}

// Examines a region: prunes it, searches it exactly, or halves it.
void examine(regions& g, const region& r)
{
    search& s             = g.s;
    halfcut_solution& sol = *s.solution;
    long long& work       = sol.tried.work;
    ++sol.tried.regions;
    double clo = r.clo, chi = r.chi;
    const members m[2] = {members_of(s, r, 0), members_of(s, r, 1)};
    for (int j = 0; j < 2; ++j) {
        const set_view& v    = s.sets[j];
        const long long half = v.half();
        if (v.total == 0) continue;
        if (r.below[j] > half || r.above[j] > half) return;
        const point_xy* ps     = m[j].points;
        const long long origin = r.origin_near[j] ? v.origin : 0;
        const long long near   = static_cast<long long>(m[j].size) + origin;
        const long long k      = half - r.below[j]; // the lower cut is the k-th of these
        if (k >= 1) {
            const auto low = [&](std::size_t i) {
                ++work;
                return offsets(r, ps[i]).lo;
            };
            clo = std::max(clo, rank_value(m[j].size, low, 0.0, origin, k - 1, s.scratch));
        }
        if (k < near) {
            const auto high = [&](std::size_t i) {
                ++work;
                return offsets(r, ps[i]).hi;
            };
            chi = std::min(chi, rank_value(m[j].size, high, 0.0, origin, k, s.scratch));
        }
    }
    // Lines that meet the box: offsets within the corners' over the range.
    const double reach = box_max + box_max * std::max(std::fabs(r.m1), std::fabs(r.m2));
    clo                = std::max(clo, -reach * (1 + 0x1p-50));
    chi                = std::min(chi, reach * (1 + 0x1p-50));
    if (!(clo < chi)) return;

    // The points near the cuts, and the others counted on their side.
    region next                = r; // what the halves inherit
    std::size_t kept_of_set[2] = {};
    for (int j = 0; j < 2; ++j) {
        for (std::size_t k = 0; k < m[j].size; ++k) {
            const span o = offsets(r, m[j].points[k]);
            next.below[j] += o.hi <= clo;
            next.above[j] += o.lo >= chi;
            kept_of_set[j] += o.hi > clo && o.lo < chi;
        }
        work += static_cast<long long>(m[j].size);
        if (r.origin_near[j]) {
            if (0 <= clo) {
                next.below[j] += s.sets[j].origin;
                next.origin_near[j] = false;
            } else if (0 >= chi) {
                next.above[j] += s.sets[j].origin;
                next.origin_near[j] = false;
            }
        }
        if (next.below[j] > s.sets[j].half() || next.above[j] > s.sets[j].half()) return;
    }
    // A copy of the points near the cuts, 16 bytes each, once it holds at
    // most a sixteenth of those examined: the copies alive at once then
    // hold about two bytes a point.
    const std::size_t before = m[0].size + m[1].size, kept = kept_of_set[0] + kept_of_set[1];
    const bool narrowed = kept <= before / 16 || kept <= 4 * cell_most_nodes;
    if (narrowed) {
        auto copy = std::make_shared<near_points>();
        for (int j = 0; j < 2; ++j) {
            std::vector<point_xy>& to = copy->set[j];
            to.reserve(kept_of_set[j]);
            for (std::size_t k = 0; k < m[j].size; ++k) {
                const span o = offsets(r, m[j].points[k]);
                if (o.hi > clo && o.lo < chi) to.push_back(m[j].points[k]);
            }
            work += static_cast<long long>(m[j].size);
        }
        next.points = copy;
    } else {
        next = r;
    }
    next.clo = clo;
    next.chi = chi;

    const double mid  = r.m1 + (r.m2 - r.m1) / 2;
    const bool halves = r.m1 < mid && mid < r.m2;
    if (narrowed && kept <= 4 * cell_most_nodes) {
        // Few enough: the nodes, equal points merged.
        cell_region cr{r.chart, r.m1, r.m2, clo, chi, {next.below[0], next.below[1]}, {}};
        for (int j = 0; j < 2; ++j) {
            for (const point_xy& p : next.points->set[j]) {
                const chart_point c = in_chart(r.chart, p.x, p.y);
                cell_node nd{c.u + 0.0, c.v + 0.0, {0, 0}}; // -0 and +0 alike
                nd.w[j] = 1;
                cr.nodes.push_back(nd);
            }
            if (next.origin_near[j]) {
                cell_node nd{0, 0, {0, 0}};
                nd.w[j] = s.sets[j].origin;
                cr.nodes.push_back(nd);
            }
        }
        std::sort(cr.nodes.begin(), cr.nodes.end(), [](const cell_node& a, const cell_node& b) {
            return a.u < b.u || (a.u == b.u && a.v < b.v);
        });
        std::size_t distinct = 0;
        for (std::size_t k = 0; k < cr.nodes.size(); ++k) {
            if (distinct > 0 && cr.nodes[distinct - 1].u == cr.nodes[k].u &&
                cr.nodes[distinct - 1].v == cr.nodes[k].v) {
                cr.nodes[distinct - 1].w[0] += cr.nodes[k].w[0];
                cr.nodes[distinct - 1].w[1] += cr.nodes[k].w[1];
            } else {
                cr.nodes[distinct++] = cr.nodes[k];
            }
        }
        cr.nodes.resize(distinct);
        if (distinct <= cell_most_nodes || (!halves && distinct <= 2 * cell_most_nodes)) {
            search_cells(s, cr);
            return;
        }
    }
    // Too many points near every cut of directions too close to split, or
    // so close (2^-24) that halving no longer thins them: points on one line,
    // whose cuts meet at its direction. Left out, and said so.
    if (!halves || (!narrowed && r.m2 - r.m1 < 0x1p-24)) {
        ++sol.tried.crowded;
        return;
    }
    region a = next, b = next;
    a.m2 = mid;
    b.m1 = mid;
    // Depth first, the half nearer the bisection's last direction in this
    // chart searched first (pushed last).
    double prefer = 0;
    for (const double root : s.roots) {
        const double t = root >= 4 ? root - 4 : root;
        if ((t < 2) == (r.chart == 0)) {
            prefer = r.chart == 0 ? t - 1 : 3 - t;
            break;
        }
    }
    if (prefer < mid) {
        g.stack.push_back(b);
        g.stack.push_back(a);
    } else {
        g.stack.push_back(a);
        g.stack.push_back(b);
    }
}

} // namespace

namespace
{

// The region of either chart as a whole, the count's points at (0, 0) among
// those near the cuts.
region whole_chart(const search& s, int chart)
{
    return region{chart,
                  -1,
                  1,
                  nullptr,
                  {0, 0},
                  {0, 0},
                  {s.sets[0].origin > 0, s.sets[1].origin > 0},
                  -infinity,
                  infinity};
}

// Searches the regions, depth first from the last, while the work done
// stays within limit.
void run_regions(search& s, std::vector<region> start, long long limit)
{
    halfcut_solution& sol = *s.solution;
    regions g{s, std::move(start)};
    while (!g.stack.empty()) {
        if (sol.tried.work > limit) return;
        const region r = g.stack.back();
        g.stack.pop_back();
        examine(g, r);
        if (found(s)) return;
    }
}

} // namespace

void search_near(search& s, double root)
{
    halfcut_solution& sol = *s.solution;
    if (sol.tried.infinite) return;
    // A few passes over the points around each root, and no more than 64 in
    // all around roots: the rest is the whole search's.
    const long long n         = static_cast<long long>(s.sets[0].present + s.sets[1].present);
    const long long all_roots = std::min(solve_work_bound, 64 * n + (1 << 24));
    if (sol.tried.work >= all_roots) return;
    sol.tried.exact_ran = true;
    const double t      = root >= 4 ? root - 4 : root;
    const int chart     = t < 2 ? 0 : 1;
    const double m      = chart == 0 ? t - 1 : 3 - t;
    region r            = whole_chart(s, chart);
    r.m1                = std::max(-1.0, std::ldexp(std::floor(std::ldexp(m, 10)) - 1, -10));
    r.m2                = std::min(1.0, std::ldexp(std::floor(std::ldexp(m, 10)) + 2, -10));
    run_regions(s, {r}, std::min(all_roots, sol.tried.work + 16 * n + (1 << 22)));
}

void region_search(search& s)
{
    halfcut_solution& sol = *s.solution;
    if (sol.tried.infinite) return;
    sol.tried.exact_ran = true;
    run_regions(s, {whole_chart(s, 1), whole_chart(s, 0)}, solve_work_bound);
    if (!found(s) && sol.tried.work > solve_work_bound) sol.tried.exact_bound = true;
}

} // namespace halfcut_search
