#pragma once
#include <cstdint>

// Signed integers of fixed capacity, for the exact facts of this room: a
// binary64 value is an integer once a common power of two is taken out of
// it, and so are the sums, differences and products of such values.
// Schoolbook arithmetic in 32-bit limbs, whose products fit 64 bits on
// every target: no floating point, so no platform can round it otherwise.
// No allocation. The limbs past size are never read, so a value is only
// ever made by the functions below, into an object of the caller's.

// 4,480 bits: a cross product of differences of binary64 values, taken out
// the smallest power of two among them, spans at most 2 * 2,100 + 1 bits.
constexpr int exact_limbs = 140;

struct exact_int {
    std::uint32_t limb[exact_limbs]; // least significant first; limb[size..] unused
    int size = 0;                    // limbs in use, the top one non-zero; 0 for zero
    bool neg = false;                // the sign, never set for zero
};

// The exponent of the last place of a finite x: x is an integer multiple of
// 2^exact_exponent(x). For zero, the largest int (it constrains nothing).
int exact_exponent(double x);

// *r = x / 2^e for a finite x whose last place is at or above 2^e
// (exact_exponent(x) >= e) and |x| / 2^e below 2^(32 * exact_limbs).
void exact_of_double(exact_int* r, double x, int e);

// *r = v.
void exact_of_u64(exact_int* r, std::uint64_t v);

// *r = a + b, a - b, a * b. r may be a or b for add and sub, not for mul.
// The result must fit the capacity.
void exact_add(exact_int* r, const exact_int& a, const exact_int& b);
void exact_sub(exact_int* r, const exact_int& a, const exact_int& b);
void exact_mul(exact_int* r, const exact_int& a, const exact_int& b);

// *r = *r * m + add, for m and add below 2^32.
void exact_mul_small(exact_int* r, std::uint32_t m, std::uint32_t add = 0);

// *r = *r / d (rounded toward zero), returning |*r| mod d; d != 0.
std::uint32_t exact_div_small(exact_int* r, std::uint32_t d);

// *r = *r * 2^bits (bits >= 0, the result within the capacity), and
// *r = *r / 2^bits toward zero, returning whether a non-zero bit was dropped.
void exact_shift_left(exact_int* r, int bits);
bool exact_shift_right(exact_int* r, int bits);

// -1, 0, +1 as a < b, a == b, a > b.
int exact_compare(const exact_int& a, const exact_int& b);

// The sign of a: -1, 0 or +1.
inline int exact_sign(const exact_int& a)
{
    return a.size == 0 ? 0 : a.neg ? -1 : 1;
}

// Bits of |a|: 0 for zero.
int exact_bit_length(const exact_int& a);

// The leading 64 bits of |a| != 0: |a| = top * 2^shift + rest with bit 63 of
// top set (shift < 0 when |a| has fewer than 64 bits, and then rest is 0);
// returns whether rest is non-zero.
bool exact_top_bits(const exact_int& a, std::uint64_t* top, int* shift);
