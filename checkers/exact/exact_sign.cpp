#include "exact_sign.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#ifdef __FAST_MATH__
#error "exact_sign.cpp relies on IEEE rounding: no fast-math"
#endif

namespace
{

using u64 = std::uint64_t;

// A term (-1)^neg * (hi * 2^64 + lo) * 2^e, exact.
struct term {
    u64 hi, lo;
    int e;
    bool neg;
};

// v = (-1)^neg * m * 2^e with m an integer below 2^53; false for zero.
bool decompose(double v, u64* m, int* e, bool* neg)
{
    u64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    *neg             = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    *m               = bits & ((u64{1} << 52) - 1);
    if (biased == 0) {
        *e = -1074;
        return *m != 0;
    }
    *m |= u64{1} << 52;
    *e = biased - 1075;
    return true;
}

// The 128-bit product of a and b, in halves of 32 bits: no 128-bit type is
// needed, which 32-bit targets lack.
void multiply(u64 a, u64 b, u64* hi, u64* lo)
{
    const u64 a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const u64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u64 middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    *lo              = (middle << 32) | (p00 & 0xffffffffu);
    *hi              = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// Products span exponents 2^-2148 to 2^2048 and hold 106 bits, with a few
// bits for the carries of exact_max_terms terms and the sign: 67 limbs.
constexpr int max_limbs = 70;

// Adds (or subtracts) value, the words at [at, at + count), into the
// two's-complement number acc of `limbs` limbs.
void accumulate(u64* acc, int limbs, const u64* value, int at, int count, bool subtract)
{
    u64 carry = 0;
    for (int k = at; k < limbs; ++k) {
        const u64 v = k - at < count ? value[k - at] : 0;
        if (k - at >= count && carry == 0) return;
        if (!subtract) {
            const u64 s  = acc[k] + v;
            const u64 c1 = s < v;
            acc[k]       = s + carry;
            carry        = c1 | (acc[k] < s);
        } else {
            const u64 d  = acc[k] - v;
            const u64 b1 = acc[k] < v;
            const u64 r  = d - carry;
            carry        = b1 | (d < carry);
            acc[k]       = r;
        }
    }
}

int exact_path(const double* a, const double* b, int n)
{
    term terms[exact_max_terms];
    int count = 0;
    for (int k = 0; k < n; ++k) {
        u64 ma, mb;
        int ea, eb;
        bool na, nb;
        if (!decompose(a[k], &ma, &ea, &na) || !decompose(b[k], &mb, &eb, &nb)) continue;
        term& t = terms[count++];
        multiply(ma, mb, &t.hi, &t.lo);
        t.e   = ea + eb;
        t.neg = na != nb;
    }
    if (count == 0) return 0;
    int low = terms[0].e, high = terms[0].e;
    for (int k = 1; k < count; ++k) {
        low  = terms[k].e < low ? terms[k].e : low;
        high = terms[k].e > high ? terms[k].e : high;
    }
    const int limbs    = (high - low + 128 + 16) / 64 + 1;
    u64 acc[max_limbs] = {};
    for (int k = 0; k < count; ++k) {
        const term& t   = terms[k];
        const int shift = t.e - low, at = shift / 64, r = shift % 64;
        u64 words[3];
        int used;
        if (r == 0) {
            words[0] = t.lo;
            words[1] = t.hi;
            used     = 2;
        } else {
            words[0] = t.lo << r;
            words[1] = (t.hi << r) | (t.lo >> (64 - r));
            words[2] = t.hi >> (64 - r);
            used     = 3;
        }
        accumulate(acc, limbs, words, at, used, t.neg);
    }
    if ((acc[limbs - 1] >> 63) != 0) return -1;
    for (int k = 0; k < limbs; ++k)
        if (acc[k] != 0) return 1;
    return 0;
}

} // namespace

int exact_sign(const double* a, const double* b, int n)
{
    // Platform hazard: on the x87 the sum below is carried in double-extended
    // registers and rounded when stored, so an error may be a double rounding
    // (at most 2^-53 + 2^-64 of the result) rather than binary64's 2^-53; the
    // bound allows for more than that. Only a clear sign is taken from it.
    double sum = 0, magnitude = 0;
    for (int k = 0; k < n; ++k) {
        const double p = a[k] * b[k];
        sum += p;
        magnitude += std::fabs(p);
    }
    const double bound =
        magnitude * (static_cast<double>(n + 2) * 0x1p-51) + static_cast<double>(n) * 0x1p-1060;
    if (std::isfinite(bound) && std::fabs(sum) > bound) return sum > 0 ? 1 : -1;
    return exact_path(a, b, n);
}

int exact_order(double p0, double p1, double q0, double q1, double m)
{
    const double a[4] = {p1, -q1, -m, m}, b[4] = {1, 1, p0, q0};
    return exact_sign(a, b, 4);
}

int exact_order_shifted(double p0, double p1, double q0, double q1, double m, double c)
{
    const double a[5] = {p1, -q1, -m, m, -c}, b[5] = {1, 1, p0, q0, 1};
    return exact_sign(a, b, 5);
}

int exact_cross(double p0, double p1, double q0, double q1, double r0, double r1, double s0,
                double s1)
{
    // (p0 - q0)(r1 - s1) - (p1 - q1)(r0 - s0), every product of two inputs.
    const double a[8] = {p0, -p0, -q0, q0, -p1, p1, q1, -q1};
    const double b[8] = {r1, s1, r1, s1, r0, s0, r0, s0};
    return exact_sign(a, b, 8);
}

int exact_sum_against(double a, double b, double c)
{
    const double x[3] = {a, b, -c}, one[3] = {1, 1, 1};
    return exact_sign(x, one, 3);
}
