#include "wide_number.h"

#include <cstdio>
#include <cstring>

namespace
{

using u32 = std::uint32_t;
using u64 = std::uint64_t;

// top * 2^-(drop) rounded to an integer, nearest, ties to even, where sticky
// says that something non-zero lay below top (0 <= drop <= 64).
u64 round_off(u64 top, int drop, bool sticky)
{
    if (drop == 0) return top;
    if (drop == 64) {
        const u64 half = u64{1} << 63;
        return top > half || (top == half && sticky) ? 1 : 0;
    }
    const u64 q    = top >> drop;
    const u64 rest = top & ((u64{1} << drop) - 1);
    const u64 half = u64{1} << (drop - 1);
    return rest > half || (rest == half && (sticky || (q & 1) != 0)) ? q + 1 : q;
}

// 5^p for 0 <= p <= 13, below 2^32.
u32 power_of_5(int p)
{
    u32 f = 1;
    while (p-- > 0)
        f *= 5;
    return f;
}

double double_of_bits(u64 b)
{
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

} // namespace

wide_number wide_of_exact(const exact_int& a, int e)
{
    if (a.size == 0) return {};
    u64 top;
    int shift;
    const bool sticky = exact_top_bits(a, &top, &shift);
    u64 q             = round_off(top, 11, sticky);
    int exponent      = shift + e + 64;
    if (q == u64{1} << 53) {
        q = u64{1} << 52;
        ++exponent;
    }
    // q < 2^53 converts exactly, and the scaling by a power of two is exact.
    const double m = static_cast<double>(q) * 0x1p-53;
    return {a.neg ? -m : m, exponent};
}

double double_of_exact(const exact_int& a, int e)
{
    if (a.size == 0) return 0;
    u64 top;
    int shift;
    const bool sticky = exact_top_bits(a, &top, &shift);
    const u64 sign    = a.neg ? u64{1} << 63 : 0;
    // The leading bit is 2^lead; a normal double keeps 53 bits, a subnormal
    // those down to 2^-1074.
    const long long lead = 63LL + shift + e;
    if (lead > 1023) return double_of_bits(sign | u64{0x7ff} << 52);
    const long long keep = lead >= -1022 ? 53 : lead + 1075;
    if (keep < 0) return double_of_bits(sign);
    u64 q = round_off(top, static_cast<int>(64 - keep), sticky);
    if (lead < -1022) return double_of_bits(sign | q); // q <= 2^52: 2^-1022 when it rounded up
    long long biased = lead + 1023;
    if (q == u64{1} << 53) {
        q >>= 1;
        ++biased;
    }
    if (biased > 2046) return double_of_bits(sign | u64{0x7ff} << 52);
    return double_of_bits(sign | static_cast<u64>(biased) << 52 | (q & ((u64{1} << 52) - 1)));
}

double wide_to_double(wide_number w)
{
    if (w.m == 0) return 0;
    exact_int a;
    const double m = w.m < 0 ? -w.m : w.m;
    exact_of_u64(&a, static_cast<u64>(m * 0x1p53));
    a.neg = w.m < 0;
    return double_of_exact(a, w.e - 53);
}

wide_text wide_decimal(wide_number w, int digits)
{
    if (w.m == 0) return exact_decimal(exact_int{}, 0, digits);
    if (w.e > wide_text_exponent_max || w.e < -wide_text_exponent_max) {
        // Beyond every value this room makes: the power of two alone.
        wide_text out{};
        std::snprintf(out.text, sizeof out.text, "%s2^%d", w.m < 0 ? "-" : "", w.e - 1);
        return out;
    }
    exact_int a;
    const double m = w.m < 0 ? -w.m : w.m;
    exact_of_u64(&a, static_cast<u64>(m * 0x1p53));
    a.neg = w.m < 0;
    return exact_decimal(a, w.e - 53, digits);
}

wide_text exact_decimal(const exact_int& a, int e, int digits)
{
    wide_text out{};
    if (digits < 1) digits = 1;
    if (digits > 40) digits = 40;
    char* o = out.text;
    if (a.size == 0) {
        std::strcpy(o, "0");
        return out;
    }
    if (a.neg) *o++ = '-';

    // |a| * 2^e = N * 10^-s + a rest below 10^-s (sticky), with s >= 0
    // chosen so that N has more digits than are asked for. floor(log10) of
    // the value from below, within one, from 2^bits <= |a| * 2^e: the
    // estimate needs no more, so integers give it.
    const long long bits = static_cast<long long>(exact_bit_length(a)) + e - 1;
    const long long lg   = bits >= 0 ? bits * 30103 / 100000 : -((-bits * 30103 + 99999) / 100000);
    long long s          = digits + 2 - lg;
    if (s < 0) s = 0;
    const long long k = e;
    // |a| * 5^s * 2^(k + s) must fit the integers: 5^s has under 2.33 s bits.
    const long long need = exact_bit_length(a) + s * 233 / 100 + 1 + (k + s > 0 ? k + s : 0) + 64;
    if (need > 32LL * exact_limbs) {
        std::snprintf(o, sizeof out.text - 1, "2^%lld", bits);
        return out;
    }
    exact_int n, zero;
    exact_add(&n, zero, a);
    n.neg = false;
    for (long long left = s; left > 0; left -= 13)
        exact_mul_small(&n, power_of_5(left < 13 ? static_cast<int>(left) : 13));
    bool sticky = false;
    if (k + s >= 0)
        exact_shift_left(&n, static_cast<int>(k + s));
    else
        sticky = exact_shift_right(&n, static_cast<int>(-(k + s)));

    // N's decimal digits, most significant first.
    char all[1400];
    int length = 0;
    while (n.size != 0) {
        u32 chunk = exact_div_small(&n, 1000000000u);
        for (int i = 0; i < 9; ++i) {
            all[length++] = static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    }
    while (length > 1 && all[length - 1] == '0')
        --length;
    for (int i = 0, j = length - 1; i < j; ++i, --j) {
        const char t = all[i];
        all[i]       = all[j];
        all[j]       = t;
    }
    long long exponent = length - 1 - s; // of the leading digit

    // Rounded to digits places, nearest, ties to even.
    char kept[41];
    const int have = length < digits ? length : digits;
    std::memcpy(kept, all, static_cast<std::size_t>(have));
    for (int i = have; i < digits; ++i)
        kept[i] = '0';
    if (length > digits) {
        bool above = sticky;
        for (int i = digits + 1; i < length && !above; ++i)
            above = all[i] != '0';
        const char first = all[digits];
        const bool up =
            first > '5' || (first == '5' && (above || (kept[digits - 1] - '0') % 2 == 1));
        if (up) {
            int i = digits - 1;
            while (i >= 0 && kept[i] == '9')
                kept[i--] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                kept[0] = '1';
                ++exponent;
            }
        }
    }
    int shown = digits;
    while (shown > 1 && kept[shown - 1] == '0')
        --shown;

    // %g: fixed when -4 <= exponent < digits, else scientific.
    if (exponent >= -4 && exponent < digits) {
        if (exponent < 0) {
            *o++ = '0';
            *o++ = '.';
            for (long long i = -1; i > exponent; --i)
                *o++ = '0';
            for (int i = 0; i < shown; ++i)
                *o++ = kept[i];
        } else {
            for (int i = 0; i <= exponent; ++i)
                *o++ = kept[i];
            if (shown > exponent + 1) {
                *o++ = '.';
                for (long long i = exponent + 1; i < shown; ++i)
                    *o++ = kept[i];
            }
        }
    } else {
        *o++ = kept[0];
        if (shown > 1) {
            *o++ = '.';
            for (int i = 1; i < shown; ++i)
                *o++ = kept[i];
        }
        *o++                = 'e';
        *o++                = exponent < 0 ? '-' : '+';
        const long long mag = exponent < 0 ? -exponent : exponent;
        char text[24];
        int ne = 0;
        for (long long v = mag; v > 0 || ne < 2; v /= 10)
            text[ne++] = static_cast<char>('0' + v % 10);
        while (ne > 0)
            *o++ = text[--ne];
    }
    *o = '\0';
    return out;
}
