#pragma once
// The orientation test and the extended-precision sum, in the arithmetic of the
// x87: each difference is rounded to a 64-bit significand and then to binary64,
// each product and the final difference of the cross product to a 64-bit
// significand, and only that difference to binary64.
//
// long double is no portable way to it: its format and precision differ by
// platform (binary64 under MSVC, 128 bits on aarch64, and x87 precision that
// follows a control word Windows' runtimes may set to 53 bits), and a compiler
// may fuse a*b - c*d. So a binary64 filter, whose error bound makes it exact,
// settles most cases where binary64 is evaluated in binary64; the rest go to
// the x87 itself where it runs at 64-bit precision (checked at each call),
// and to an emulation of the 64-bit rounding in integers everywhere else.
// Every path gives the same bits; see orient.cpp.

// Sign of the cross product (x1 - x0)(y2 - y0) - (y1 - y0)(x2 - x0) evaluated
// as above: +1 when (x0, y0) lies left of the directed line from (x1, y1) to
// (x2, y2), -1 when right, 0 when the binary64 result is zero of either sign or
// NaN. Any binary64 inputs, infinities and NaNs included, follow IEEE rules in
// double-extended. No side effects, does not allocate.
int ccw(double x0, double y0, double x1, double y1, double x2, double y2);

// a + b rounded to a 64-bit significand (nearest, ties to even) and then to
// binary64, overflow to infinity included; a NaN result has no particular
// payload. No side effects, does not allocate.
double extended_sum(double a, double b);

// ccw computed by the integer emulation alone, whatever the hardware: the
// path ccw takes where there is no x87 at 64-bit precision, for the tests
// and the benchmark to hold against ccw on any target. Same contract as ccw.
int ccw_emulated(double x0, double y0, double x1, double y1, double x2, double y2);
