#pragma once
#include "exact_int.h"

// A real number beyond binary64's range: the exact facts give cross
// products of far points (1e300 * 1e300) and distances far below the least
// subnormal (a point 1e-300 from a line through points 1e300 apart), which
// keep their value here. All of it is computed in integers: the same bits
// on every target.

// The value m * 2^e.
struct wide_number {
    double m = 0; // 0, or 0.5 <= |m| < 1 with 53 significant bits
    int e    = 0;
};

// a * 2^e rounded to 53 significant bits (nearest, ties to even).
wide_number wide_of_exact(const exact_int& a, int e);

// a * 2^e rounded to the nearest double (ties to even): to infinity past
// the largest, to a subnormal or zero of a's sign below the least normal.
double double_of_exact(const exact_int& a, int e);

// The double nearest w, as double_of_exact rounds.
double wide_to_double(wide_number w);

// -1, 0, +1: the sign of w.
inline int wide_sign(wide_number w)
{
    return w.m > 0 ? 1 : w.m < 0 ? -1 : 0;
}

// |w|.
inline wide_number wide_abs(wide_number w)
{
    return {w.m < 0 ? -w.m : w.m, w.e};
}

// w to digits significant digits (1 to 40), rounded from its exact value to
// nearest, ties to even, written as printf's %.<digits>g writes a double
// and std::to_chars does everywhere: "4.44e-16", "0.25", "1e+300", and past
// binary64's range alike ("3.3e-400"). Zero is "0". For |w.e| beyond
// wide_text_exponent_max (no value of this room comes near), the power of
// two below |w| ("2^-5001"). NUL-terminated in a fixed buffer; does not
// allocate.
constexpr int wide_text_exponent_max = 4000;
struct wide_text {
    char text[64];
};
wide_text wide_decimal(wide_number w, int digits);

// a * 2^e, exactly, written as wide_decimal writes (a sum of doubles to
// more digits than a double holds, say). Where the digits would not fit
// the integers (|a| * 2^e beyond about 2^4000 or below about 2^-5000), the
// power of two below it. Does not allocate.
wide_text exact_decimal(const exact_int& a, int e, int digits);
