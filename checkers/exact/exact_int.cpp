#include "exact_int.h"

#include <climits>
#include <cstring>

namespace
{

using u32 = std::uint32_t;
using u64 = std::uint64_t;

void trim(exact_int* r)
{
    while (r->size > 0 && r->limb[r->size - 1] == 0)
        --r->size;
    if (r->size == 0) r->neg = false;
}

// -1, 0, +1 as |a| < |b|, |a| == |b|, |a| > |b|.
int compare_magnitude(const exact_int& a, const exact_int& b)
{
    if (a.size != b.size) return a.size < b.size ? -1 : 1;
    for (int i = a.size - 1; i >= 0; --i)
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
}

// |r| = |a| + |b|; r may be a or b.
void add_magnitude(exact_int* r, const exact_int& a, const exact_int& b)
{
    const exact_int& longer  = a.size >= b.size ? a : b;
    const exact_int& shorter = a.size >= b.size ? b : a;
    const int n = longer.size, m = shorter.size;
    u64 carry = 0;
    for (int i = 0; i < n; ++i) {
        carry += u64{longer.limb[i]} + (i < m ? shorter.limb[i] : 0);
        r->limb[i] = static_cast<u32>(carry);
        carry >>= 32;
    }
    r->size = n;
    if (carry != 0) r->limb[r->size++] = static_cast<u32>(carry);
}

// |r| = |a| - |b| for |a| >= |b|; r may be a or b.
void sub_magnitude(exact_int* r, const exact_int& a, const exact_int& b)
{
    const int n = a.size, m = b.size;
    u64 borrow = 0;
    for (int i = 0; i < n; ++i) {
        const u64 take = u64{i < m ? b.limb[i] : 0u} + borrow;
        const u64 have = a.limb[i];
        r->limb[i]     = static_cast<u32>(have - take);
        borrow         = have < take ? 1 : 0;
    }
    r->size = n;
    trim(r);
}

// r = a + (b with its sign flipped when flip); r may be a or b.
void add_signed(exact_int* r, const exact_int& a, const exact_int& b, bool flip)
{
    const bool a_neg = a.neg, b_neg = b.neg != flip;
    if (a_neg == b_neg) {
        add_magnitude(r, a, b);
        r->neg = a_neg;
    } else if (compare_magnitude(a, b) >= 0) {
        sub_magnitude(r, a, b);
        r->neg = a_neg;
    } else {
        sub_magnitude(r, b, a);
        r->neg = b_neg;
    }
    trim(r);
}

int leading_zeros32(u32 x)
{
    int n = 0;
    for (u32 bit = u32{1} << 31; bit != 0 && (x & bit) == 0; bit >>= 1)
        ++n;
    return n;
}

} // namespace

int exact_exponent(double x)
{
    u64 b;
    std::memcpy(&b, &x, sizeof b);
    const int biased = static_cast<int>((b >> 52) & 0x7ff);
    u64 m            = b & ((u64{1} << 52) - 1);
    if (biased == 0 && m == 0) return INT_MAX;
    int e = -1074;
    if (biased != 0) {
        m |= u64{1} << 52;
        e = biased - 1075;
    }
    while ((m & 1) == 0) {
        m >>= 1;
        ++e;
    }
    return e;
}

void exact_of_double(exact_int* r, double x, int e)
{
    u64 b;
    std::memcpy(&b, &x, sizeof b);
    const int biased = static_cast<int>((b >> 52) & 0x7ff);
    u64 m            = b & ((u64{1} << 52) - 1);
    int exponent     = -1074;
    if (biased != 0) {
        m |= u64{1} << 52;
        exponent = biased - 1075;
    }
    exact_of_u64(r, m);
    if (r->size == 0) return;
    r->neg = (b >> 63) != 0;
    // m * 2^exponent = x, where m may end in zero bits: those below 2^e go.
    if (exponent >= e)
        exact_shift_left(r, exponent - e);
    else
        exact_shift_right(r, e - exponent);
}

void exact_of_u64(exact_int* r, u64 v)
{
    r->limb[0] = static_cast<u32>(v);
    r->limb[1] = static_cast<u32>(v >> 32);
    r->size    = 2;
    r->neg     = false;
    trim(r);
}

void exact_add(exact_int* r, const exact_int& a, const exact_int& b)
{
    add_signed(r, a, b, false);
}

void exact_sub(exact_int* r, const exact_int& a, const exact_int& b)
{
    add_signed(r, a, b, true);
}

void exact_mul(exact_int* r, const exact_int& a, const exact_int& b)
{
    if (a.size == 0 || b.size == 0) {
        r->size = 0;
        r->neg  = false;
        return;
    }
    const int n = a.size + b.size;
    for (int i = 0; i < n; ++i)
        r->limb[i] = 0;
    for (int i = 0; i < a.size; ++i) {
        u64 carry = 0;
        for (int k = 0; k < b.size; ++k) {
            carry += u64{a.limb[i]} * b.limb[k] + r->limb[i + k];
            r->limb[i + k] = static_cast<u32>(carry);
            carry >>= 32;
        }
        r->limb[i + b.size] = static_cast<u32>(carry);
    }
    r->size = n;
    r->neg  = a.neg != b.neg;
    trim(r);
}

void exact_mul_small(exact_int* r, u32 m, u32 add)
{
    u64 carry = add;
    for (int i = 0; i < r->size; ++i) {
        carry += u64{r->limb[i]} * m;
        r->limb[i] = static_cast<u32>(carry);
        carry >>= 32;
    }
    if (carry != 0) r->limb[r->size++] = static_cast<u32>(carry);
    trim(r);
}

u32 exact_div_small(exact_int* r, u32 d)
{
    u64 rest = 0;
    for (int i = r->size - 1; i >= 0; --i) {
        const u64 part = rest << 32 | r->limb[i];
        r->limb[i]     = static_cast<u32>(part / d);
        rest           = part % d;
    }
    trim(r);
    return static_cast<u32>(rest);
}

void exact_shift_left(exact_int* r, int bits)
{
    if (r->size == 0 || bits == 0) return;
    const int limbs = bits / 32, inner = bits % 32;
    int top      = r->size + limbs;
    r->limb[top] = 0;
    for (int i = r->size - 1; i >= 0; --i) {
        const u64 v = u64{r->limb[i]} << inner;
        r->limb[i + limbs + 1] |= static_cast<u32>(v >> 32);
        r->limb[i + limbs] = static_cast<u32>(v);
    }
    for (int i = 0; i < limbs; ++i)
        r->limb[i] = 0;
    r->size = top + 1;
    trim(r);
}

bool exact_shift_right(exact_int* r, int bits)
{
    if (r->size == 0 || bits == 0) return false;
    const int limbs = bits / 32, inner = bits % 32;
    if (limbs >= r->size) {
        r->size = 0;
        r->neg  = false;
        return true;
    }
    bool dropped = false;
    for (int i = 0; i < limbs; ++i)
        dropped = dropped || r->limb[i] != 0;
    if (inner != 0) dropped = dropped || (r->limb[limbs] & ((u32{1} << inner) - 1)) != 0;
    const int n = r->size - limbs;
    for (int i = 0; i < n; ++i) {
        const u64 pair =
            u64{i + limbs + 1 < r->size ? r->limb[i + limbs + 1] : 0u} << 32 | r->limb[i + limbs];
        r->limb[i] = static_cast<u32>(pair >> inner);
    }
    r->size = n;
    trim(r);
    return dropped;
}

int exact_compare(const exact_int& a, const exact_int& b)
{
    if (a.neg != b.neg) return a.neg ? -1 : 1;
    const int m = compare_magnitude(a, b);
    return a.neg ? -m : m;
}

int exact_bit_length(const exact_int& a)
{
    if (a.size == 0) return 0;
    return 32 * a.size - leading_zeros32(a.limb[a.size - 1]);
}

bool exact_top_bits(const exact_int& a, u64* top, int* shift)
{
    const int bits = exact_bit_length(a);
    *shift         = bits - 64;
    const int i    = a.size - 1;
    if (bits <= 64) { // all of |a| fits: nothing lies below the top
        u64 v = 0;
        for (int k = i; k >= 0; --k)
            v = v << 32 | a.limb[k];
        *top = v << (64 - bits);
        return false;
    }
    // Three limbs or more: the top 64 bits lie in the top three.
    const int z  = leading_zeros32(a.limb[i]);
    const u64 hi = u64{a.limb[i]} << 32 | a.limb[i - 1];
    const u32 lo = a.limb[i - 2];
    *top         = z == 0 ? hi : hi << z | lo >> (32 - z);
    bool dropped = static_cast<u32>(lo << z) != 0;
    for (int k = i - 3; k >= 0 && !dropped; --k)
        dropped = a.limb[k] != 0;
    return dropped;
}
