#include "middles.h"
#include "search.h"
#include "select.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The fast search: a ham-sandwich cut found by bisection on the direction.
//
// For a direction d, project every point on the normal u = (-dy, dx). The
// lines of direction d that split a set of w points evenly are those whose
// offset lies strictly between its (w/2)-th and (w/2 + 1)-th smallest
// projections: its median gap, found by selection (rank_values, select.h)
// in one pass over the points, which are never copied. f(d) = (middle of set
// 1's gap) - (middle of set 2's gap) is continuous in d, and turning d by
// half a turn negates every projection, so f(-d) = -f(d). Bisection on the
// angle between d and -d therefore closes in on a direction where the
// middles meet; near it (at it, unless a gap is degenerate there) the two
// gaps overlap, and any offset in the overlap splits both sets. Each probe is
// O(n). f is sampled at a few directions first and each sign change
// bisected in turn, within a bound on the probes: a root can be a poor one,
// where the gaps only touch at a point both sets hold, and then the search
// over regions of directions (region_search.cpp) starts from it. The points
// at (0, 0) that a count adds take part as one point with their number as
// its weight, in the selection as in the judging.
//
// The directions are walked along the square's edge, d = (1, s - 1) and then
// (3 - s, 1), never through sin and cos, at values of s with few bits: the
// same probes give the same answer on every platform, and the direction has
// few enough bits that halfcut's second point can be exact (answers.cpp).
// Projections are taken from a point of origin that keeps the points'
// precision: (0, 0), unless all of them lie far from it, and never scaled,
// so points at 1e-300 beside points at 1e300 stay apart. No projection
// overflows: a point with both coordinates beyond 2^63 is proven on every
// line before any search (solver.cpp), so one of them is at most 2^63.

namespace halfcut_search
{

namespace
{

// s rounded to an odd multiple of 2^-(bits + 1): a direction of bits + 1
// bits after the point, never fewer. A direction of few bits, (1, 1/2) or
// (0, 1), is one along which integer points line up; one whose last bit
// stands 21 places after the point lines up no two integer points less than
// 2^21 apart.
double odd_bits(double s, int bits)
{
    return std::ldexp(std::nearbyint(std::ldexp(s, bits) - 0.5) + 0.5, -bits);
}

double few_bits(double s)
{
    return odd_bits(s, 20);
}

// The lines of direction d at offsets in (lo, hi), as try_line asks.
struct offset_keeper final : line_keeper {
    const search& s;
    direction d;
    double lo, hi;
    offset_keeper(const search& s_, direction d_, double lo_, double hi_)
        : s(s_), d(d_), lo(lo_), hi(hi_)
    {
    }
    bool keeps(double px, double py) const override
    {
        const double t = project(s, d, px, py);
        return lo < t && t < hi;
    }
};

struct probe {
    double f;    // middle of set 1's gap minus middle of set 2's; 0 when a set is empty
    bool common; // the gaps overlap
};

// The bisection's bound, in point evaluations.
struct budget {
    long long bound;
    long long used = 0;
    bool spent() const { return used >= bound; }
};

// Probes direction s over the points near the middles, and tries answers
// when both sets can be split.
probe probe_at(search& s, budget& b, double at, const near_middle near[2])
{
    halfcut_solution& sol = *s.solution;
    const direction d     = direction_at(at);
    b.used +=
        static_cast<long long>(near_count(s.sets[0], near[0]) + near_count(s.sets[1], near[1])) + 1;
    const gap ga = median_gap(s, s.sets[0], near[0], d);
    const gap gb = median_gap(s, s.sets[1], near[1], d);
    ++sol.tried.directions;
    probe p{0, false};
    if (s.sets[0].total > 0 && s.sets[1].total > 0)
        p.f = (ga.lo / 2 + ga.hi / 2) - (gb.lo / 2 + gb.hi / 2);

    const double lo = std::max(ga.lo, gb.lo), hi = std::min(ga.hi, gb.hi);
    if (!(lo < hi)) return p;
    p.common = true;
    ++sol.tried.common_gap;

    // The offsets of lines that meet the box.
    double cmin = infinity, cmax = -infinity;
    for (double cx : {-box_max, box_max}) {
        for (double cy : {-box_max, box_max}) {
            const double c = project(s, d, cx, cy);
            cmin           = std::min(cmin, c);
            cmax           = std::max(cmax, c);
        }
    }
    const double from = std::max(lo, cmin), to = std::min(hi, cmax);
    if (!(from < to)) {
        ++sol.tried.miss_box;
        return p;
    }
    const offset_keeper keeper(s, d, lo, hi);
    for (double part : {0.5, 0.25, 0.75}) {
        // The point of the line t = c nearest the point of origin.
        const double c  = from + (to - from) * part;
        const double nn = d.dx * d.dx + d.dy * d.dy;
        const double px = s.ox - c * d.dy / nn, py = s.oy + c * d.dx / nn;
        if (try_line(s, px, py, d.dx, d.dy, keeper)) break;
    }
    return p;
}

// The direction to probe between lo and hi, whose f are f_lo and f_hi of
// opposite signs: where the chord between them crosses 0, kept a
// sixteenth of the way from either end, and rounded to the coarsest odd
// multiple of a power of two (from 2^-21) that stays there, so that the
// direction keeps few bits, but never so few that integer points line up
// along it.
double next_guess(double lo, double f_lo, double hi, double f_hi, bool halve)
{
    const double w = hi - lo;
    double at      = lo + w / 2;
    if (!halve) {
        const double t = f_lo / 2 / (f_lo / 2 - f_hi / 2); // in (0, 1): the signs differ
        at             = lo + w * std::clamp(t, 1.0 / 16, 15.0 / 16);
    }
    for (int bits = 20; bits <= 60; ++bits) {
        const double c = odd_bits(at, bits);
        if (c > lo + w / 32 && c < hi - w / 32) return c;
    }
    return lo + w / 2;
}

// Closes in on a change of sign of f between directions lo and hi by the
// Illinois method (the chord, with the stale end's value halved), which
// meets a smooth root in a few probes where bisection takes one a bit;
// every third probe halves the bracket, so that it shrinks at least as
// bisection does. Each probe reads only the points near the middles,
// narrowed again whenever the bracket has shrunk to a quarter. Where it
// ends without an answer, it records the root.
void close_in(search& s, budget& b, double lo, double f_lo, double hi, double f_hi,
              near_middle near[2])
{
    double narrowed_width = hi - lo;
    int stale             = 0; // the end that stayed last: -1 lo, 1 hi
    for (int step = 0; step < 64 && !b.spent(); ++step) {
        if (one_piece(lo, hi) && hi - lo <= narrowed_width / 4) {
            for (int j = 0; j < 2; ++j)
                near[j] = narrow(s, s.sets[j], near[j], lo, hi, &b.used);
            narrowed_width = hi - lo;
        }
        const double mid = next_guess(lo, f_lo, hi, f_hi, step % 3 == 2);
        if (!(lo < mid && mid < hi)) break;
        const probe p = probe_at(s, b, mid, near);
        if (found(s)) return;
        if (p.f == 0 && !p.common) {
            // At a root whose gaps are degenerate: lines nearby may do.
            for (int k = 4; k <= 40 && !b.spent(); k += 12) {
                const double off = std::ldexp(hi - lo, -k);
                probe_at(s, b, mid - off, near);
                if (found(s)) return;
                probe_at(s, b, mid + off, near);
                if (found(s)) return;
            }
        }
        if ((p.f > 0) == (f_lo > 0)) {
            lo   = mid;
            f_lo = p.f;
            if (stale == 1) f_hi /= 2;
            stale = 1;
        } else {
            hi   = mid;
            f_hi = p.f;
            if (stale == -1) f_lo /= 2;
            stale = -1;
        }
        if (f_lo == 0 || f_hi == 0) break;
    }
    s.roots.push_back(lo / 2 + hi / 2);
}

// Every change of sign of f in the bracket [lo, hi], one piece of the walk,
// not only one: f, the difference of two middles, moves in steps as points
// cross them, and where the points repeat (a grid) most of its roots are
// poor ones, where a middle is a point that repeats. So the bracket is
// narrowed to the points near the middles, probed at 8 directions between
// its ends over those points alone, and each part where f changes sign
// explored the same way, depth first, until it is narrow enough to close in
// on; each closing in that finds no answer is followed by an exact search
// of the lines around, for the first few roots.
void explore(search& s, budget& b, double lo, double f_lo, double hi, double f_hi,
             const near_middle parent[2], int depth)
{
    near_middle near[2] = {narrow(s, s.sets[0], parent[0], lo, hi, &b.used),
                           narrow(s, s.sets[1], parent[1], lo, hi, &b.used)};
    if (depth >= 4 || hi - lo < 0x1p-20 || b.spent()) {
        close_in(s, b, lo, f_lo, hi, f_hi, near);
        return;
    }
    constexpr int parts = 8;
    double at[parts + 1], f[parts + 1];
    at[0]     = lo;
    f[0]      = f_lo;
    at[parts] = hi;
    f[parts]  = f_hi;
    for (int i = 1; i < parts && !b.spent(); ++i) {
        at[i] = odd_bits(lo + (hi - lo) * i / parts, 20 + 3 * depth + 6);
        f[i]  = probe_at(s, b, at[i], near).f;
        if (found(s)) return;
    }
    for (int i = 0; i < parts && !b.spent(); ++i) {
        if (f[i] == 0 || f[i + 1] == 0 || (f[i] > 0) == (f[i + 1] > 0)) continue;
        if (!(at[i] < at[i + 1])) continue;
        explore(s, b, at[i], f[i], at[i + 1], f[i + 1], near, depth + 1);
        if (found(s)) return;
    }
}

// The search's view of one set: its finite points moved to the front (the
// judge only counts, so the order means nothing to it); their bounds widen
// *b.
set_view finite_first(std::vector<point_xy>& ps, long long origin, long long total, double b[4],
                      bool* infinite)
{
    std::size_t finite = 0;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        if (std::isfinite(ps[i].x) && std::isfinite(ps[i].y)) {
            std::swap(ps[i], ps[finite]);
            b[0] = std::min(b[0], ps[finite].x);
            b[1] = std::max(b[1], ps[finite].x);
            b[2] = std::min(b[2], ps[finite].y);
            b[3] = std::max(b[3], ps[finite].y);
            ++finite;
        } else {
            *infinite = true;
        }
    }
    if (origin > 0) {
        b[0] = std::min(b[0], 0.0);
        b[1] = std::max(b[1], 0.0);
        b[2] = std::min(b[2], 0.0);
        b[3] = std::max(b[3], 0.0);
    }
    set_view v;
    v.points  = ps.data();
    v.finite  = finite;
    v.present = ps.size();
    v.origin  = origin;
    v.total   = total;
    return v;
}

} // namespace

void start_search(search* s, halfcut_points* points, halfcut_solution* sol)
{
    s->points        = points;
    s->solution      = sol;
    double bounds[4] = {infinity, -infinity, infinity, -infinity};
    for (int j = 0; j < 2; ++j)
        s->sets[j] = finite_first(points->points[j], points->origin[j], points->total[j], bounds,
                                  &sol->tried.infinite);
    // The middle of the box as the point of origin where the box lies away
    // from (0, 0) (more than its own size), so that a far cluster keeps its
    // precision; else (0, 0), which loses no point near it.
    if (bounds[0] <= bounds[1]) {
        const double cx = bounds[0] / 2 + bounds[1] / 2, cy = bounds[2] / 2 + bounds[3] / 2;
        const double size = std::max(bounds[1] / 2 - bounds[0] / 2, bounds[3] / 2 - bounds[2] / 2);
        if (std::max(std::fabs(cx), std::fabs(cy)) > 4 * size) {
            s->ox = cx;
            s->oy = cy;
        }
    }
    for (int j = 0; j < 2; ++j) {
        const set_view& v = s->sets[j];
        for (std::size_t i = v.finite; i < v.present; ++i) {
            const point_xy& p = v.points[i];
            (std::isinf(p.x) ? s->straddle_y : s->straddle_x)
                .push_back(std::isinf(p.x) ? p.y : p.x);
        }
    }
    for (std::vector<double>* at : {&s->straddle_x, &s->straddle_y}) {
        std::sort(at->begin(), at->end());
        at->erase(std::unique(at->begin(), at->end()), at->end());
    }
}

void run_bisection(search& s)
{
    const long long n = static_cast<long long>(s.sets[0].present + s.sets[1].present);
    budget b{64 * n + (1 << 20)};
    const near_middle all[2];
    // f at a few directions over half a turn (f at s + 4 is -f at s), off
    // the axes and diagonals where integer points line up, then each change
    // of sign explored (explore), within a bracket of one piece of the walk.
    // Then directions between those probed, 4, 8, 16 and 32 in all, and the
    // new changes of sign in turn, while the bound allows.
    if (s.sets[0].total > 0 && s.sets[1].total > 0) {
        constexpr int finest = 32;
        const auto at        = [](int i) {
            return few_bits(4 * (i + 0.6180339887498949) / finest) + (i == finest ? 4 : 0);
        };
        double f[finest + 1];
        bool probed[finest + 1] = {};
        std::size_t searched    = 0; // roots whose lines around were searched exactly
        for (int step = finest / 4; step >= 1; step /= 2) {
            for (int i = 0; i < finest && !b.spent(); i += step) {
                if (probed[i]) continue;
                f[i]      = probe_at(s, b, at(i), all).f;
                probed[i] = true;
                if (found(s)) return;
            }
            if (b.spent()) break;
            f[finest]      = -f[0];
            probed[finest] = true;
            for (int i = 0; i < finest && !b.spent(); i += step) {
                const double lo = at(i), hi = i + step < finest ? at(i + step) : 4 + at(0);
                const double a = f[i], c = f[i + step];
                if (a == 0 || c == 0 || (a > 0) == (c > 0)) continue;
                bool known = false; // a root already closed in on lies here
                for (const double r : s.roots)
                    known = known || (lo < r && r < hi);
                if (known) continue;
                // The root that closing in meets first, then, where it is a
                // poor one, the bracket's others.
                near_middle every[2];
                close_in(s, b, lo, a, hi, c, every);
                if (found(s)) return;
                if (one_piece(lo, hi)) explore(s, b, lo, a, hi, c, all, 0);
                if (found(s)) return;
                // No answer where f changes sign: the lines around, exactly.
                for (; searched < s.roots.size() && searched < 8 && !found(s); ++searched)
                    search_near(s, s.roots[searched]);
                if (found(s)) return;
            }
        }
    }
    // A few fixed directions: for an empty set, where f says nothing.
    double at = 0;
    for (int k = 0; k < 16 && !b.spent(); ++k) {
        probe_at(s, b, few_bits(at), all);
        if (found(s)) return;
        at += 4 * 0.6180339887498949;
        at -= 8 * std::floor(at / 8);
    }
}

} // namespace halfcut_search
