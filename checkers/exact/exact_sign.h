#pragma once

// Exact signs of small sums of products of doubles, whatever their exponents:
// 1e300 * 1e-300 beside 5e-324 * 0.5 is told apart as well as 1 * 2 beside
// 3 * 4. The solver orders the points' projections and the directions of
// pairs of points with them, so that no point is lost at any scale.

// Most terms of one sum.
constexpr int exact_max_terms = 16;

// Sign (-1, 0 or +1) of the exact value of a[0]*b[0] + ... + a[n-1]*b[n-1]:
// n in [0, exact_max_terms], every value finite. A binary64 estimate with an
// error bound decides where it can; the rest is summed exactly in integers,
// with the same result on every platform. No side effects, does not
// allocate.
int exact_sign(const double* a, const double* b, int n);

// Sign of (p1 - q1) - m * (p0 - q0): which of the points p and q lies higher
// above the lines of slope m (y = m x + c with p0, q0 the x and p1, q1 the
// y). Finite values.
int exact_order(double p0, double p1, double q0, double q1, double m);

// Sign of (p1 - q1) - m * (p0 - q0) - c, the same with q's projection moved by
// the constant c: where p lies against the line y = m x + (q1 - m q0) + c.
// Finite values.
int exact_order_shifted(double p0, double p1, double q0, double q1, double m, double c);

// Sign of the cross product (p - q) x (r - s) = (p0 - q0)(r1 - s1) - (p1 - q1)(r0 - s0),
// which orders the directions of the pairs (q, p) and (s, r). Finite values.
int exact_cross(double p0, double p1, double q0, double q1, double r0, double r1, double s0,
                double s1);

// Sign of a + b - c: whether the double c is the exact sum of a and b (0).
// Finite values.
int exact_sum_against(double a, double b, double c);
