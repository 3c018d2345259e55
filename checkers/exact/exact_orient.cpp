#include "exact_orient.h"

#include <climits>
#include <cmath>
#include <cstdint>

#ifdef __FAST_MATH__
#error "exact_orient.cpp relies on IEEE rounding, infinities and NaNs: no fast-math"
#endif

namespace
{

using u32 = std::uint32_t;
using u64 = std::uint64_t;

// The binary64 filter: the sign of the cross product as computed in
// floating point, returned only where its error bound proves it exact;
// otherwise 2, and the integers decide.
//
// Platform hazard: on the x87 (32-bit x86, FLT_EVAL_METHOD 2) these
// binary64 expressions are evaluated in double-extended registers and
// rounded to binary64 only where the compiler spills them, if at all, so an
// error-free transformation (two-sum, two-product) is not error-free there:
// this room uses none, and the integers below are exact on every target.
// The filter's bound holds under any such evaluation: each operation has a
// relative error of at most u = 2^-52 (2^-53 in binary64, 2^-64 in
// double-extended, 2^-53 + 2^-64 when double-extended is then spilled), and
// with every |value| <= 2^500 nothing overflows. The differences then err
// by at most u each, the products by (1 + u)^3 - 1 < 3.01u, and the cross
// product by at most 3.01u (|l| + |r|) + 1.01u |det| plus an underflow of
// at most 2^-1073 in all: below |det| whenever |det| >= 2^-49 (|l| + |r|)
// (= 8u) and |det| >= 2^-1000, as is tested.
constexpr double filter_max  = 0x1p500;
constexpr double filter_min  = 0x1p-1000;
constexpr double filter_rate = 0x1p-49;

int filtered(double x0, double y0, double x1, double y1, double x2, double y2)
{
    // Written so that a NaN fails: it passes to the integers, which decline it.
    if (!(std::fabs(x0) <= filter_max && std::fabs(y0) <= filter_max &&
          std::fabs(x1) <= filter_max && std::fabs(y1) <= filter_max &&
          std::fabs(x2) <= filter_max && std::fabs(y2) <= filter_max))
        return 2;
    const double l   = (x1 - x0) * (y2 - y0);
    const double r   = (y1 - y0) * (x2 - x0);
    const double det = l - r, bound = filter_rate * (std::fabs(l) + std::fabs(r));
    if (det > bound && det >= filter_min) return 1;
    if (-det > bound && -det >= filter_min) return -1;
    return 2;
}

// The smallest last-place exponent among the values: each is an integer
// multiple of 2^result.
int common_exponent(const double* v, int n)
{
    int e = INT_MAX;
    for (int i = 0; i < n; ++i) {
        const int k = exact_exponent(v[i]);
        if (k < e) e = k;
    }
    return e == INT_MAX ? 0 : e;
}

// The exact cross product of six finite doubles, as an integer times
// 2^(2 * e): each value is an integer times 2^e, below 2^2098.
void cross_exact(exact_int* cross, int* e, double x0, double y0, double x1, double y1, double x2,
                 double y2)
{
    const double v[6] = {x0, y0, x1, y1, x2, y2};
    *e                = common_exponent(v, 6);
    exact_int p[6], dx1, dy1, dx2, dy2, l, r;
    for (int i = 0; i < 6; ++i)
        exact_of_double(&p[i], v[i], *e);
    exact_sub(&dx1, p[2], p[0]);
    exact_sub(&dy1, p[3], p[1]);
    exact_sub(&dx2, p[4], p[0]);
    exact_sub(&dy2, p[5], p[1]);
    exact_mul(&l, dx1, dy2);
    exact_mul(&r, dy1, dx2);
    exact_sub(cross, l, r);
}

// floor(sqrt(a)) for a >= 0, digit by digit; *a is used up.
void exact_isqrt(exact_int* root, exact_int* a)
{
    exact_of_u64(root, 0);
    if (a->size == 0) return;
    exact_int bit, trial;
    exact_of_u64(&bit, 1);
    exact_shift_left(&bit, (exact_bit_length(*a) - 1) / 2 * 2);
    while (bit.size != 0) {
        exact_add(&trial, *root, bit);
        exact_shift_right(root, 1);
        if (exact_compare(*a, trial) >= 0) {
            exact_sub(a, *a, trial);
            exact_add(root, *root, bit);
        }
        exact_shift_right(&bit, 2);
    }
}

} // namespace

bool exact_finite(double x0, double y0, double x1, double y1, double x2, double y2)
{
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) &&
           std::isfinite(x2) && std::isfinite(y2);
}

int exact_orientation(double x0, double y0, double x1, double y1, double x2, double y2)
{
    const int s = filtered(x0, y0, x1, y1, x2, y2);
    if (s != 2) return s;
    if (!exact_finite(x0, y0, x1, y1, x2, y2)) return 0;
    exact_int cross;
    int e;
    cross_exact(&cross, &e, x0, y0, x1, y1, x2, y2);
    return exact_sign(cross);
}

wide_number exact_cross(double x0, double y0, double x1, double y1, double x2, double y2)
{
    if (!exact_finite(x0, y0, x1, y1, x2, y2)) return {};
    exact_int cross;
    int e;
    cross_exact(&cross, &e, x0, y0, x1, y1, x2, y2);
    return wide_of_exact(cross, 2 * e);
}

wide_number exact_distance(double x0, double y0, double x1, double y1, double x2, double y2)
{
    if (!exact_finite(x0, y0, x1, y1, x2, y2)) return {};
    exact_int cross;
    int e;
    cross_exact(&cross, &e, x0, y0, x1, y1, x2, y2);
    // The line's length squared, S * 2^(2 * f).
    const double ends[4] = {x1, y1, x2, y2};
    const int f          = common_exponent(ends, 4);
    exact_int a, b, dx, dy, s, t;
    exact_of_double(&a, x1, f);
    exact_of_double(&b, x2, f);
    exact_sub(&dx, b, a);
    exact_of_double(&a, y1, f);
    exact_of_double(&b, y2, f);
    exact_sub(&dy, b, a);
    exact_mul(&s, dx, dx);
    exact_mul(&t, dy, dy);
    exact_add(&s, s, t);
    if (cross.size == 0 || s.size == 0) return {};

    // |cross| / sqrt(S) from their leading bits: c = |cross| to 64 bits,
    // then sqrt(S) to 64 bits from S's leading 64 bits (made 126 or 127
    // bits, of the parity of S's exponent), then 64 bits of their quotient.
    // Each step truncates by less than 2^-62: in all far less than the
    // final rounding to 53 bits.
    u64 c, top;
    int c_shift, s_shift;
    exact_top_bits(cross, &c, &c_shift);
    exact_top_bits(s, &top, &s_shift);
    const int odd = s_shift & 1; // s_shift may be negative: & 1 is its parity still
    exact_int wide_s, root;
    exact_of_u64(&wide_s, top);
    exact_shift_left(&wide_s, 64 - odd);
    exact_isqrt(&root, &wide_s); // in [2^63, 2^64): sqrt(S) ~ root * 2^((s_shift - 64 + odd) / 2)
    u64 r;
    int r_shift;
    exact_top_bits(root, &r, &r_shift);
    const int root_exponent = (s_shift - 64 + odd) / 2 + r_shift;
    // q = floor(c * 2^63 / r), in [2^62, 2^64), by long division of the
    // 127-bit numerator.
    u64 q = 0, rest = 0;
    for (int i = 126; i >= 0; --i) {
        const u64 bit   = i >= 63 ? (c >> (i - 63)) & 1 : 0;
        const bool over = (rest >> 63) != 0;
        rest            = rest << 1 | bit;
        q <<= 1;
        if (over || rest >= r) {
            rest -= r;
            q |= 1;
        }
    }
    exact_int quotient;
    exact_of_u64(&quotient, q);
    // distance = q * 2^(c_shift - 63 - root_exponent) * 2^(2e - f)
    return wide_of_exact(quotient, c_shift - 63 - root_exponent + 2 * e - f);
}
