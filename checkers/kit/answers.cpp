#include "exact_sign.h"
#include "orient.h"
#include "search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// Candidate answers on a line. halfcut judges the line through (px, py) and
// its second point (px + vx, py + vy), each sum rounded to a double: with a
// direction printed at full precision that point rounds by up to half a unit
// in the last place of px, which turns the line by up to about 1e-13 radians,
// enough to leave a narrow set of valid lines. So each point is also tried
// moved to the grid of the direction's bits, where both sums are exact and
// halfcut judges the very line meant; and since a point at infinity is off
// halfcut's line only when the line's two points straddle its finite
// coordinate, the points tried are placed to straddle every such coordinate.

namespace halfcut_search
{

namespace
{

// The number of bits of v after the binary point: v is a multiple of 2^-bits.
int fraction_bits(double v)
{
    if (v == 0 || !std::isfinite(v)) return 0;
    int e;
    const double f  = std::frexp(std::fabs(v), &e); // v = f 2^e, f in [0.5, 1)
    std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    int zeros       = 0;
    while ((m & 1) == 0) {
        m >>= 1;
        ++zeros;
    }
    return std::max(0, 53 - e - zeros);
}

// Whether halfcut's second point of the line is exact: px + vx and py + vy
// are doubles.
bool exact_second_point(double px, double py, double vx, double vy)
{
    return exact_sum_against(px, vx, extended_sum(px, vx)) == 0 &&
           exact_sum_against(py, vy, extended_sum(py, vy)) == 0;
}

bool in_box(double px, double py)
{
    return std::fabs(px) <= box_max && std::fabs(py) <= box_max;
}

// Whether the line's two points, as halfcut computes them, straddle every
// coordinate that a point at infinity asks for.
bool straddles(const search& s, double px, double py, double vx, double vy)
{
    const double qx = extended_sum(px, vx), qy = extended_sum(py, vy);
    for (const double y0 : s.straddle_y)
        if (!((py < y0 && y0 < qy) || (qy < y0 && y0 < py))) return false;
    for (const double x0 : s.straddle_x)
        if (!((px < x0 && x0 < qx) || (qx < x0 && x0 < px))) return false;
    return true;
}

// One point of the line, as it is and on the direction's grid.
bool try_point(search& s, double px, double py, double vx, double vy, const line_keeper& k)
{
    px = std::clamp(px, -box_max, box_max);
    py = std::clamp(py, -box_max, box_max);
    if (!std::isfinite(px) || !std::isfinite(py)) return false;
    const int bits = std::max(fraction_bits(vx), fraction_bits(vy));
    if (bits <= 60) {
        const double gx = std::ldexp(std::nearbyint(std::ldexp(px, bits)), -bits),
                     gy = std::ldexp(std::nearbyint(std::ldexp(py, bits)), -bits);
        if ((gx != px || gy != py) && in_box(gx, gy) && exact_second_point(gx, gy, vx, vy) &&
            k.keeps(gx, gy) && straddles(s, gx, gy, vx, vy) && try_answer(s, gx, gy, vx, vy))
            return true;
    }
    return k.keeps(px, py) && straddles(s, px, py, vx, vy) && try_answer(s, px, py, vx, vy);
}

} // namespace

bool try_line(search& s, double px, double py, double vx, double vy, const line_keeper& k)
{
    for (const double way : {1.0, -1.0}) {
        const double dx = way * vx, dy = way * vy;
        // Points of the line are (px, py) + mu (dx, dy); mu in [lo, hi] keeps
        // them in the box and makes the line's two points straddle each
        // point at infinity.
        double lo = -infinity, hi = infinity;
        const double p[2] = {px, py}, d[2] = {dx, dy};
        bool inside = true;
        for (int c = 0; c < 2; ++c) {
            if (d[c] == 0) {
                inside = inside && std::fabs(p[c]) <= box_max;
                continue;
            }
            double a = (-box_max - p[c]) / d[c], b = (box_max - p[c]) / d[c];
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
        }
        if (!inside) return false;
        bool straddling = false;
        for (int c = 0; c < 2; ++c) {
            for (const double at : c == 0 ? s.straddle_x : s.straddle_y) {
                if (d[c] == 0) return false;
                const double tau = (at - p[c]) / d[c];
                lo               = std::max(lo, tau - 1);
                hi               = std::min(hi, tau);
                straddling       = true;
            }
        }
        if (!(lo <= hi)) continue;
        const double dd       = dx * dx + dy * dy;
        const double nearest  = std::clamp(-(px * dx + py * dy) / dd, lo, hi); // nearest (0, 0)
        const double here     = std::clamp(0.0, lo, hi);
        const double middle   = lo / 2 + hi / 2;
        const double tries[5] = {straddling ? middle : here, straddling ? here : middle, nearest,
                                 lo + (hi - lo) / 4, hi - (hi - lo) / 4};
        for (int t = 0; t < 5; ++t) {
            bool again = false;
            for (int u = 0; u < t; ++u)
                again = again || tries[u] == tries[t];
            if (again) continue;
            if (try_point(s, px + tries[t] * dx, py + tries[t] * dy, dx, dy, k)) return true;
        }
    }
    return false;
}

} // namespace halfcut_search
