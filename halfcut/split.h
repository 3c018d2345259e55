#pragma once
#include "input.h"
#include "orient.h"

#include <cmath>

// The geometry of halfcut's judgement, for the checker and for every tool
// that must agree with it: the tests on the answer's line, and the count of
// each set's points on either side of it.

// The answer's allowed ranges: px and py in
// [-halfcut_point_max, halfcut_point_max], vx and vy in
// [-halfcut_direction_max, halfcut_direction_max]. The messages write the
// ranges as the texts below, which the compiler holds to the numbers.
constexpr double halfcut_point_max       = 1000;
constexpr double halfcut_direction_max   = 1;
constexpr char halfcut_point_range[]     = "[-1000, 1000]";
constexpr char halfcut_direction_range[] = "[-1, 1]";

// Whether text is "[-N, N]" for the whole number N == max.
constexpr bool range_text_is(const char* text, double max)
{
    double lo = 0, hi = 0;
    if (*text++ != '[' || *text++ != '-') return false;
    for (; *text >= '0' && *text <= '9'; ++text)
        lo = lo * 10 + (*text - '0');
    if (*text++ != ',' || *text++ != ' ') return false;
    for (; *text >= '0' && *text <= '9'; ++text)
        hi = hi * 10 + (*text - '0');
    return text[0] == ']' && text[1] == '\0' && lo == max && hi == max;
}
static_assert(range_text_is(halfcut_point_range, halfcut_point_max), "the point's range text");
static_assert(range_text_is(halfcut_direction_range, halfcut_direction_max),
              "the direction's range text");

// Why the answer does not name a valid line.
enum class line_check {
    valid,
    zero_direction,  // vx and vy both zero (either sign)
    direction_range, // vx or vy outside halfcut_direction_range
    point_range,     // px or py outside halfcut_point_range
};

// The tests of the line through (px, py) with direction (vx, vy), in
// halfcut's order; a NaN passes the range tests, as no comparison holds for
// it. No side effects.
inline line_check check_line(double px, double py, double vx, double vy)
{
    if (vx == 0 && vy == 0) return line_check::zero_direction;
    constexpr double d = halfcut_direction_max, p = halfcut_point_max;
    if (vx < -d || vx > d || vy < -d || vy > d) return line_check::direction_range;
    if (px < -p || px > p || py < -p || py > p) return line_check::point_range;
    return line_check::valid;
}

// Each set's points left (+1) and right (-1) of a line, counted so far, and
// how many of them were points at (0, 0) that a count added.
struct split_count {
    double px = 0, py = 0, qx = 0, qy = 0; // the line's point and its second point
    long long left[2] = {}, right[2] = {}, at_origin[2] = {};
    bool hit = false;     // an item lay on the line: counting stops there
    input_item on_line{}; // that item
};

// Starts a count for the line through (px, py) with direction (vx, vy): its
// second point is (px + vx, py + vy) with each sum rounded as halfcut rounds
// it. No side effects, does not allocate.
inline split_count start_split(double px, double py, double vx, double vy)
{
    split_count c;
    c.px = px;
    c.py = py;
    c.qx = extended_sum(px, vx);
    c.qy = extended_sum(py, vy);
    return c;
}

// Counts an item's points on their side of the line. Returns false when they
// lie on it (orientation 0, a NaN point's included): the item is kept in
// on_line and nothing more may be counted. Does not allocate.
inline bool count_split(split_count* c, const input_item& p)
{
    const int s = ccw(p.x, p.y, c->px, c->py, c->qx, c->qy);
    if (s == 0) {
        c->hit     = true;
        c->on_line = p;
        return false;
    }
    // Both sides take their share, without a branch: which side a point lies
    // on is as good as random, and a mispredicted branch costs about what
    // reading the point does.
    c->left[p.set] += (s > 0) * p.count;
    c->right[p.set] += (s < 0) * p.count;
    c->at_origin[p.set] += p.missing * p.count;
    return true;
}

// Whether no point lay on the line and each set is split evenly. No side
// effects.
inline bool split_even(const split_count& c)
{
    return !c.hit && c.left[0] == c.right[0] && c.left[1] == c.right[1];
}

// halfcut's judging of the line through answer's (px, py) with direction
// (vx, vy) against the items that next gives one at a time (next(&item)
// returns false when there are no more): the line's tests, then each item
// counted on its side until the items end or one lies on the line. Returns
// the tests' result; when the line is valid, *c holds the count. halfcut's
// run calls it with the points as it reads them, the solver with the points
// it holds, so both judge by the same steps. Holds no item but the one in
// hand; does not allocate.
template <typename Next> line_check split_points(const double answer[4], split_count* c, Next next)
{
    const line_check line = check_line(answer[0], answer[1], answer[2], answer[3]);
    if (line != line_check::valid) return line;
    *c = start_split(answer[0], answer[1], answer[2], answer[3]);
    input_item p;
    while (next(&p))
        if (!count_split(c, p)) break; // the first item on the line ends the count
    return line;
}

// Whether halfcut judges the answer px, py, vx, vy "Correct solution." for
// the items that next gives (see split_points): a NaN value is "not a
// number" to halfcut's reader, so it is never accepted. Does not allocate.
template <typename Next> bool line_splits(const double answer[4], Next next)
{
    for (int k = 0; k < 4; ++k)
        if (std::isnan(answer[k])) return false;
    split_count c;
    return split_points(answer, &c, next) == line_check::valid && split_even(c);
}
