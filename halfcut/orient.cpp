#include "orient.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifdef __FAST_MATH__
#error "orient.cpp relies on IEEE rounding, infinities and NaNs: no fast-math"
#endif

// Platform hazard: on the x87 (32-bit x86 without SSE2, FLT_EVAL_METHOD 2) a
// binary64 expression is evaluated in double-extended registers and rounded
// to binary64 only when the compiler spills it, if at all: a C++ cast or
// assignment does not round it under g++'s default excess precision. The
// binary64 filter's error bound below assumes binary64 evaluation, so it is
// used only where FLT_EVAL_METHOD promises that (0, or 1, which evaluates
// binary64 in binary64 too). On the x87 the hardware is the definition's
// arithmetic itself, and each binary64 rounding the definition asks for is a
// store to a volatile double, which rounds once, subnormals included.
#if defined(FLT_EVAL_METHOD) && (FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1)
#define ORIENT_BINARY64_FILTER 1
#endif

// The hardware's double-extended arithmetic, where long double is that format
// and GNU inline assembly reads the x87 control word: x86-64 (Linux, and
// mingw-w64 on Windows) and 32-bit x86. It is used only while the precision
// control is at 64 bits and rounding is to nearest: Windows' runtimes and
// others may set 53 bits, and then the x87 rounds every result twice.
#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define ORIENT_X87 1
#endif

namespace
{

using u64 = std::uint64_t;

constexpr u64 top_bit   = u64{1} << 63;
constexpr u64 frac_mask = (u64{1} << 52) - 1;
constexpr u64 inf_bits  = u64{0x7ff} << 52;

// A finite value (-1)^neg * m * 2^e in double-extended's precision: m == 0 is
// zero, any other m has bit 63 set. The int exponent is far wider than any
// value reached here (products of binary64 values stay within 2^-2200..2^2100),
// so this format never overflows or underflows, like the x87's own.
struct ext {
    u64 m;
    int e;
    bool neg;
};

u64 bits_of(double x)
{
    u64 b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

double double_of(u64 b)
{
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// Leading zero bits of x != 0.
int clz64(u64 x)
{
    int n = 0;
    for (int s = 32; s > 0; s >>= 1) {
        if ((x >> (64 - s)) == 0) {
            n += s;
            x <<= s;
        }
    }
    return n;
}

// The exact value of a finite binary64 x.
ext from_double(double x)
{
    const u64 b      = bits_of(x);
    const bool neg   = (b >> 63) != 0;
    const int biased = static_cast<int>((b >> 52) & 0x7ff);
    u64 m            = b & frac_mask;
    if (biased == 0 && m == 0) return {0, 0, neg};
    int e = -1074;
    if (biased != 0) {
        m |= u64{1} << 52;
        e = biased - 1075;
    }
    const int s = clz64(m);
    return {m << s, e - s, neg};
}

// (-1)^neg * (hi:lo + f) * 2^e rounded to a 64-bit significand, nearest, ties
// to even. f is in [0, 1), and non-zero exactly when sticky is set; hi:lo is
// non-zero, and has bit 126 or 127 set when sticky is (so that the unknown bits
// stay below the rounding bit after normalisation).
ext round64(bool neg, u64 hi, u64 lo, int e, bool sticky)
{
    if (hi == 0) {
        hi = lo;
        lo = 0;
        e -= 64;
    }
    const int s = clz64(hi);
    if (s != 0) {
        hi = hi << s | lo >> (64 - s);
        lo <<= s;
        e -= s;
    }
    const bool half = (lo & top_bit) != 0;
    const bool rest = (lo << 1) != 0 || sticky;
    e += 64;
    if (half && (rest || (hi & 1) != 0)) {
        if (++hi == 0) {
            hi = top_bit;
            ++e;
        }
    }
    return {hi, e, neg};
}

// a + b rounded to a 64-bit significand. Exact cancellation gives +0, as in
// round to nearest.
ext add(ext a, ext b)
{
    if (b.m == 0) return a.m != 0 ? a : ext{0, 0, a.neg && b.neg};
    if (a.m == 0) return b;
    if (a.e < b.e || (a.e == b.e && a.m < b.m)) {
        const ext t = a;
        a           = b;
        b           = t;
    }
    // |a| >= |b|. In units of 2^(a.e - 64), a is a.m:0 and b is bhi:blo,
    // exact up to a gap of 64 places; beyond that only a sticky bit remains
    // of what was shifted out, and the gap is too wide for cancellation.
    const int d = a.e - b.e;
    u64 bhi = b.m, blo = 0;
    bool sticky = false;
    if (d >= 128) {
        bhi    = 0;
        sticky = true;
    } else if (d > 64) {
        bhi    = 0;
        blo    = b.m >> (d - 64);
        sticky = (b.m << (128 - d)) != 0;
    } else if (d == 64) {
        bhi = 0;
        blo = b.m;
    } else if (d > 0) {
        bhi = b.m >> d;
        blo = b.m << (64 - d);
    }
    const int e = a.e - 64;
    if (a.neg == b.neg) {
        u64 hi = a.m + bhi;
        u64 lo = blo;
        if (hi < a.m) {
            // Carry out: one place more. A carry needs d < 64, where b was
            // shifted left (or not at all), so the bit shifted out is zero.
            lo = lo >> 1 | hi << 63;
            hi = hi >> 1 | top_bit;
            return round64(a.neg, hi, lo, e + 1, false);
        }
        return round64(a.neg, hi, lo, e, sticky);
    }
    u64 lo = 0 - blo;
    u64 hi = a.m - bhi - (blo != 0 ? 1 : 0);
    if (sticky) {
        // The true value is hi:lo - f with f in (0, 1): (hi:lo - 1) + (1 - f).
        if (lo-- == 0) --hi;
    }
    if (hi == 0 && lo == 0) return {0, 0, false};
    return round64(a.neg, hi, lo, e, sticky);
}

// Full 128-bit product of two 64-bit integers, from 32-bit halves so that it
// needs no compiler extension.
void mul128(u64 a, u64 b, u64& hi, u64& lo)
{
    const u64 a0 = a & 0xffffffff, a1 = a >> 32;
    const u64 b0 = b & 0xffffffff, b1 = b >> 32;
    const u64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u64 mid = (p00 >> 32) + (p01 & 0xffffffff) + (p10 & 0xffffffff);
    lo            = mid << 32 | (p00 & 0xffffffff);
    hi            = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

// a * b rounded to a 64-bit significand.
ext mul(ext a, ext b)
{
    const bool neg = a.neg != b.neg;
    if (a.m == 0 || b.m == 0) return {0, 0, neg};
    u64 hi, lo;
    mul128(a.m, b.m, hi, lo);
    return round64(neg, hi, lo, a.e + b.e, false);
}

// x rounded to binary64, nearest, ties to even: to infinity past the overflow
// threshold, and onto the subnormal grid below 2^-1022. As on the x87, this
// second rounding starts from the 64-bit value, not from the exact one.
double to_double(ext x)
{
    const u64 sign = u64{x.neg} << 63;
    if (x.m == 0) return double_of(sign);
    const int top = x.e + 63; // exponent of the leading bit
    if (top > 1023) return double_of(sign | inf_bits);
    const bool normal = top >= -1022;
    const int drop    = normal ? 11 : -1074 - x.e; // places below binary64's last, >= 11
    if (drop > 64) return double_of(sign);         // below half the least subnormal
    u64 kept        = drop == 64 ? 0 : x.m >> drop;
    const bool half = ((x.m >> (drop - 1)) & 1) != 0;
    const bool rest = (x.m << (65 - drop)) != 0;
    if (half && (rest || (kept & 1) != 0)) ++kept;
    if (!normal) return double_of(sign | kept); // a carry into bit 52 is 2^-1022's encoding
    int t = top;
    if ((kept >> 53) != 0) {
        kept >>= 1;
        ++t;
    }
    if (t > 1023) return double_of(sign | inf_bits);
    return double_of(sign | static_cast<u64>(t + 1023) << 52 | (kept & frac_mask));
}

int sign_of(double v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// The definition carried out step by step in the emulated format.
int ccw_exact(double x0, double y0, double x1, double y1, double x2, double y2)
{
    const double dx1 = extended_sum(x1, -x0), dy1 = extended_sum(y1, -y0);
    const double dx2 = extended_sum(x2, -x0), dy2 = extended_sum(y2, -y0);
    const bool finite1 = std::isfinite(dx1) && std::isfinite(dy2);
    const bool finite2 = std::isfinite(dy1) && std::isfinite(dx2);
    if (!finite1 || !finite2) {
        // A product with an infinite or NaN factor is what binary64 gives
        // (inf, or NaN for inf * 0), with no rounding. A product of finite
        // factors cannot overflow in double-extended, so against an infinity
        // it counts only as finite: zero stands for it.
        const double s1 = finite1 ? 0.0 : dx1 * dy2;
        const double s2 = finite2 ? 0.0 : dy1 * dx2;
        return sign_of(s1 - s2);
    }
    const ext p1 = mul(from_double(dx1), from_double(dy2));
    ext p2       = mul(from_double(dy1), from_double(dx2));
    p2.neg       = !p2.neg;
    return sign_of(to_double(add(p1, p2)));
}

// Filter: ccw below evaluates a = x1 - x0, b = y2 - y0, c = y1 - y0,
// d = x2 - x0, t1 = a*b, t2 = c*d and v = t1 - t2 in binary64, and returns the
// sign of v when |v| > B (below). Why that sign is the extended one: let
// u = 2^-53, w = 2^-64, P1 = (x1 - x0)(y2 - y0) and P2 = (y1 - y0)(x2 - x0)
// exactly, S = |t1| + |t2|.
// - binary64: each operation has relative error <= u (a difference is exact
//   when subnormal; a product may instead underflow, absolute error
//   <= 2^-1075), so t_i = P_i (1 + h_i) + m_i with |h_i| < 3.01u, |m_i| <= 2^-1075.
// - double-extended: each difference rounds twice (relative <= u + w + uw),
//   each product once to 64 bits and never underflows, so its products are
//   p_i = P_i (1 + k_i) with |k_i| < 2u + 3.01w. Its sign is that of p1 - p2,
//   unless |p1 - p2| <= 2^-1075 rounds to zero.
// Hence |(p1 - p2) - (t1 - t2)| < (5u + 3.01w)(1 + 4u) S + 2^-1073 < 5.01u S + 2^-1073.
// The computed bound B = fl(fl(6u fl(S)) + 2^-1022) is >= 5.99u S + 0.99 * 2^-1022,
// and |t1 - t2| >= |v| / (1 + u). So |v| > B gives |t1 - t2| > 5.98u S +
// 0.98 * 2^-1022: p1 - p2 has the sign of v and is far from the zero range.
// Contracting a*b - t2 into a fused multiply-add removes one rounding, so the
// bound still holds. The magnitude test keeps every difference below 2^1023,
// far from overflow in either format; infinities and NaNs fail both tests.
// Round to nearest is assumed (the program never changes the rounding mode).
#ifdef ORIENT_BINARY64_FILTER
constexpr double filter_rel = 6 * 0x1p-53;
constexpr double filter_abs = 0x1p-1022;
constexpr double filter_max = 0x1p1023;
#endif

#ifdef ORIENT_X87
// Whether the x87 control word asks for 64-bit precision (PC = 11) and
// rounding to nearest (RC = 00), the definition's arithmetic.
bool x87_is_extended()
{
    unsigned short cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return (cw & 0x0f00) == 0x0300;
}

// x rounded to binary64, once: a store to memory, which no compiler elides
// for a volatile (see the hazard above).
double to_binary64(long double x)
{
    volatile double d = static_cast<double>(x);
    return d;
}

// The definition carried out by the hardware, step by step: each difference
// and the final difference rounded to binary64 as stated, the products and
// their difference left in double-extended. Finite binary64 products cannot
// overflow or underflow there, and infinities and NaNs follow IEEE rules, as
// the definition wants.
int ccw_hardware(double x0, double y0, double x1, double y1, double x2, double y2)
{
    using ld             = long double;
    const double dx1     = to_binary64(ld(x1) - ld(x0));
    const double dy1     = to_binary64(ld(y1) - ld(y0));
    const double dx2     = to_binary64(ld(x2) - ld(x0));
    const double dy2     = to_binary64(ld(y2) - ld(y0));
    const long double p1 = ld(dx1) * ld(dy2);
    const long double p2 = ld(dy1) * ld(dx2);
    return sign_of(to_binary64(p1 - p2));
}
#endif

// The cases the filter leaves: the hardware where it is the definition's
// arithmetic, else the emulation. Out of line, so that the filter's caller
// saves no registers for it.
[[gnu::noinline]] int ccw_slow(double x0, double y0, double x1, double y1, double x2, double y2)
{
#ifdef ORIENT_X87
    if (x87_is_extended()) return ccw_hardware(x0, y0, x1, y1, x2, y2);
#endif
    return ccw_exact(x0, y0, x1, y1, x2, y2);
}

} // namespace

int ccw(double x0, double y0, double x1, double y1, double x2, double y2)
{
#ifdef ORIENT_BINARY64_FILTER
    const double a = x1 - x0, b = y2 - y0, c = y1 - y0, d = x2 - x0;
    const double t1 = a * b, t2 = c * d;
    const double v = t1 - t2;
    if (std::fabs(v) > filter_rel * (std::fabs(t1) + std::fabs(t2)) + filter_abs &&
        std::fabs(a) + std::fabs(b) + std::fabs(c) + std::fabs(d) < filter_max)
        return v > 0 ? 1 : -1;
#endif
    return ccw_slow(x0, y0, x1, y1, x2, y2);
}

int ccw_emulated(double x0, double y0, double x1, double y1, double x2, double y2)
{
    return ccw_exact(x0, y0, x1, y1, x2, y2);
}

double extended_sum(double a, double b)
{
    // With an infinite or NaN operand the result is exact in either format.
    if (!std::isfinite(a) || !std::isfinite(b)) return a + b;
    return to_double(add(from_double(a), from_double(b)));
}
