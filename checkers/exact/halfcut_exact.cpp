/*
 * Works out, in integer arithmetic, how far the line's stored second point lies from the exact sum
 * of base point and direction, and sets the halfcut orientation of a point beside its exact one.
 * Doubles are first brought to one shared power of two, so that sums and differences are exact and
 * rounding happens only when a result is converted back. The functions share no state.
 */
#include "halfcut_exact.h"

#include "exact_orient.h"
#include "orient.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace
{

int least(int a, int b)
{
    return a < b ? a : b;
}

// The facts of one coordinate: q against p + v, and q - p.
void coordinate(exact_second_point* f, int k, double p, double v, double q)
{
    // With the smallest exponent as the common scale, all three values become integers.
    const int e = least(least(exact_exponent(p), exact_exponent(v)), exact_exponent(q));
    // INT_MAX remains only when no value supplied a smaller exponent; scale 0 then serves.
    const int s = e == INT_MAX ? 0 : e;
    exact_int ep, ev, eq, sum, error, direction;
    exact_of_double(&ep, p, s);
    exact_of_double(&ev, v, s);
    exact_of_double(&eq, q, s);
    exact_add(&sum, ep, ev);
    exact_sub(&error, eq, sum);
    exact_sub(&direction, eq, ep);
    f->rounded[k]   = error.size != 0;
    f->error[k]     = wide_of_exact(error, s);
    f->nearest[k]   = double_of_exact(sum, s);
    f->direction[k] = double_of_exact(direction, s);
}

} // namespace

wide_text exact_sum_text(double p, double v, double q)
{
    const int e = least(least(exact_exponent(p), exact_exponent(v)), exact_exponent(q));
    const int s = e == INT_MAX ? 0 : e;
    exact_int ep, ev, eq, sum;
    exact_of_double(&ep, p, s);
    exact_of_double(&ev, v, s);
    exact_of_double(&eq, q, s);
    exact_add(&sum, ep, ev);
    for (int digits = 17; digits <= 40; ++digits) {
        const wide_text t = exact_decimal(sum, s, digits);
        // Stops at the first precision where the texts part: for p = 1, v = 2^-60, q = 1 that is
        // 19 digits, 1.000000000000000001 against 1.
        if (std::strcmp(t.text, exact_decimal(eq, s, digits).text) != 0) return t;
    }
    return wide_text{};
}

exact_second_point exact_second_point_of(const split_count& line, double vx, double vy)
{
    exact_second_point f;
    const double values[6] = {line.px, line.py, vx, vy, line.qx, line.qy};
    for (double v : values)
        if (!std::isfinite(v)) return f;
    f.finite = true;
    coordinate(&f, 0, line.px, vx, line.qx);
    coordinate(&f, 1, line.py, vy, line.qy);
    f.no_direction = line.qx == line.px && line.qy == line.py;
    return f;
}

exact_point exact_point_of(const split_count& line, double x, double y)
{
    exact_point p;
    // Set before the finiteness test, so it holds even on the early return.
    p.halfcut = ccw(x, y, line.px, line.py, line.qx, line.qy);
    p.finite  = exact_finite(x, y, line.px, line.py, line.qx, line.qy);
    if (!p.finite) return p;
    p.exact    = exact_orientation(x, y, line.px, line.py, line.qx, line.qy);
    p.distance = exact_distance(x, y, line.px, line.py, line.qx, line.qy);
    return p;
}

int exact_side(const split_count& line, double x, double y)
{
    return exact_orientation(x, y, line.px, line.py, line.qx, line.qy);
}
