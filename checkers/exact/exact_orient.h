#pragma once
#include "wide_number.h"

// The exact orientation of three points given as doubles: the sign of the
// cross product (x1 - x0)(y2 - y0) - (y1 - y0)(x2 - x0) of the doubles'
// exact values, nothing rounded, for every finite double (subnormals and
// the largest included), the same on every target. It is what halfcut's
// ccw (orient.h) would say with no rounding: the explanation and the
// picture hold the two side by side, and never judge by this one.

// +1 when (x0, y0) lies left of the directed line from (x1, y1) to
// (x2, y2), -1 right, 0 on it (also when the two points coincide). When a
// value is not finite there is no exact orientation: 0, which a caller
// tells apart with exact_finite. No side effects, does not allocate; a
// binary64 filter settles most cases in a few operations.
int exact_orientation(double x0, double y0, double x1, double y1, double x2, double y2);

// Whether all six values are finite, so that exact_orientation means one.
bool exact_finite(double x0, double y0, double x1, double y1, double x2, double y2);

// The exact cross product itself, its sign that of exact_orientation, its
// value rounded to 53 bits only at the end, however far beyond binary64's
// range. Zero for values that are not finite. No side effects.
wide_number exact_cross(double x0, double y0, double x1, double y1, double x2, double y2);

// The exact distance from (x0, y0) to the line through (x1, y1) and
// (x2, y2), |cross| / |(x2, y2) - (x1, y1)|, within a relative 2^-52 of
// it (computed in integers, so the same bits everywhere); zero when the
// point lies on the line, when the two points coincide, or when a value is
// not finite. No side effects.
wide_number exact_distance(double x0, double y0, double x1, double y1, double x2, double y2);
