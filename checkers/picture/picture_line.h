#pragma once
#include "split.h"

// The line a picture draws: halfcut's own, through (px, py) and the second
// point (qx, qy) as halfcut computes it (each sum rounded to 64 bits, then
// to a double). Never along (vx, vy): a tiny direction is turned by that
// rounding (999.9 500.1 1e-12 7e-13 judges along a slope of 2/3, not 0.7),
// and a point "on the line" lies on this line, not on the answer's.
struct judged_line {
    bool direction = false; // (qx, qy) differs from (px, py): the line has one
    double px = 0, py = 0, qx = 0, qy = 0;
    double ux = 0, uy = 0; // the unit direction from (px, py) towards (qx, qy)
};

// The line of a count that halfcut started (start_split); one with no
// direction when its second point is (px, py). No side effects.
judged_line line_of(const split_count& c);

// The signed distance of (x, y) from the line, positive on its left (where
// halfcut's orientation is +1), in binary64: good to about 1e-16 of the
// distance from (x, y) to (px, py), infinite for a point far beyond the
// range of doubles. For a line with a direction only.
double line_offset(const judged_line& l, double x, double y);

// A bound on line_offset's error at (x, y).
double line_offset_error(const judged_line& l, double x, double y);

// The signed distance of (x, y), finite, from the line over h > 0, exact to
// a relative 2^-52 at any scale (checkers/exact/): where the view of
// half-size h around (x, y) has the line. So the line stays true in a view
// far from (px, py), magnified past binary64's own precision, or of
// subnormal size. Infinite where the line is far out of reach. For a line
// with a direction only. No side effects.
double offset_over(const judged_line& l, double x, double y, double h);
