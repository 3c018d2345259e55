#pragma once
#include "split.h"
#include "wide_number.h"

// The exact facts beneath a halfcut judgement, for the explanation and the
// picture: where halfcut's double-extended rounding decided it. They never
// judge: the verdict is halfcut's, bit for bit (split.h, orient.h), and the
// line they speak of is the one halfcut judges, through (px, py) and its
// second point (qx, qy) as halfcut computes it.

// The line's second point against the exact sums of the answer's doubles.
// Index 0 is x, 1 is y.
struct exact_second_point {
    bool finite = false;  // px, py, vx, vy finite (as for every valid line); else all below is zero
    bool rounded[2] = {}; // qx != px + vx exactly (qy != py + vy)
    wide_number error[2]{};    // qx - (px + vx) exactly (and y), rounded to 53 bits: its sign says
                               // whether halfcut's sum lies above or below the exact one
    double nearest[2] = {};    // the double nearest the exact sum (ties to even); it differs from
                               // qx where rounding to 64 bits first moved the sum further
    bool no_direction = false; // (qx, qy) == (px, py): halfcut's line has no direction, and
                               // halfcut's orientation of every point is 0
    double direction[2] = {};  // (qx - px, qy - py), the direction of the line judged, rounded to
                               // the nearest double (exact when qx is within a factor 2 of px)
};

// The facts of line (start_split's, split.h) for the answer's direction
// (vx, vy). No side effects, does not allocate.
exact_second_point exact_second_point_of(const split_count& line, double vx, double vy);

// The exact sum p + v in decimal (exact_decimal), to the fewest significant
// digits from 17 to 40 that tell it apart from the double q written to as
// many: the exact px + vx beside halfcut's qx. Empty when 40 digits do not
// (p = 1000, v = 1e-300), or p + v is q. Finite values only. Does not
// allocate.
wide_text exact_sum_text(double p, double v, double q);

// A point against the line judged.
struct exact_point {
    bool finite = false;    // the point and the line finite: else only halfcut is set
    int halfcut = 0;        // halfcut's orientation: ccw(x, y, px, py, qx, qy)
    int exact   = 0;        // the exact orientation of the same doubles (exact_orient.h)
    wide_number distance{}; // the exact distance from the point to the line, within a relative
                            // 2^-52; 0 when it lies on it or the line has no direction
};

// The facts of the point (x, y) against line. No side effects, does not
// allocate.
exact_point exact_point_of(const split_count& line, double x, double y);

// The exact orientation of (x, y) against line alone, for a scan of every
// point: a binary64 filter settles most. 0 for a point that is not finite.
int exact_side(const split_count& line, double x, double y);

// Whether halfcut's orientation differs from the exact one: 0 where the
// exact one is not ("on the line only by rounding"), the other side, or a
// side for a point exactly on the line.
inline bool rounding_decides(const exact_point& p)
{
    return p.finite && p.halfcut != p.exact;
}
