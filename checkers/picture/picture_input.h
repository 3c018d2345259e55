#pragma once
#include "count_grid.h"
#include "input.h"
#include "picture_bounds.h"
#include "picture_line.h"
#include "split.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// The input's side of a halfcut picture: its points are the items of
// halfcut's own reader (next_input_item), taken in the judging's pass and the
// rest of the input read on through the same reader, so they are exactly the
// points the checker judged. What the one pass keeps of them, in memory that
// does not grow with the input:
//   - a sample, for the plot;
//   - the points nearest the line, and the points nearest the first point on
//     it, every one of them, for the insets of those places;
//   - every point counted by place (count_grid.h), for the crowds.

// Points that a picture draws at most. An input with more finite points is
// thinned: every point is still counted and bounds the view, but each set
// draws a uniform random sample, the smaller set min(its points,
// picture_points_min_share) and the larger the rest (reservoir sampling with
// a fixed seed, so the same file gives the same picture on every run and
// platform). A sample rather than every k-th point: a stride aliases with
// inputs that repeat a pattern, and would draw only one of its points.
constexpr std::size_t picture_points_max       = 20000;
constexpr std::size_t picture_points_min_share = picture_points_max / 2;

// The points nearest the line that a picture keeps, whatever the sample
// keeps, and those nearest the first point on the line that come after it.
constexpr std::size_t line_points_max = 20000;
constexpr std::size_t hit_points_max  = 4000;

// Points whose coordinates are not finite that a picture lists by name.
constexpr int picture_listed_max = 6;

struct picture_point {
    double x, y;
    long long index; // in its set, from 1
};

struct picture_set {
    std::vector<picture_point> drawn; // reserved once: at most picture_points_max
    long long count         = 0;      // the set's count as read
    long long finite        = 0;      // points present with finite coordinates
    long long present       = 0;      // points present in the file
    long long missing       = 0;      // points at (0, 0) that the count adds
    long long first_missing = 0;      // the index of the first of them
};

struct listed_point {
    int set;
    long long index;
    double x, y;
};

// A point kept for its nearness to a place.
struct near_point {
    double x, y;
    double distance; // from the place, as the store measures it
    long long index;
    int set;
    bool judged; // halfcut classified it: the judging read it and went on
};

// The points nearest a place, at most max of them: every point nearer than
// radius is in it (radius is infinite while no point was left out).
struct near_store {
    std::vector<near_point> points; // a heap, the farthest first; reserved once
    std::size_t max = 0;
    double radius   = std::numeric_limits<double>::infinity();
};

// What follows the second set, which halfcut never reads, as the caller
// counted it (checkers explain, with the words' count).
struct values_after {
    bool known        = false; // the reading reached the second set's end
    long long numbers = 0;     // values that read as numbers
    bool at_least     = false; // counting stopped before the end
    bool text         = false; // text that is not a number ends them
    bool failed       = false; // a read failed: what follows is not known
};

// What a picture shows of the input.
struct picture_input {
    bool read = false; // the input file could be opened
    picture_set sets[2];
    listed_point not_finite[picture_listed_max];
    long long not_finite_count = 0;
    picture_bounds bounds;           // of every finite point, a missing one at (0, 0) included
    std::uint64_t random = 20261222; // the sample's state: fixed, the same picture on every run

    // The line the judging used, known from its first item on; only then are
    // the points nearest it kept, by their distance from it (line_offset).
    bool line_known = false;
    judged_line line;
    near_store near_line;
    // The first point on the line, once the judging found it, and the points
    // after it nearest to it (by the larger of the two coordinates'
    // distances). items_before_hit: items the judging read before it.
    bool hit_known = false;
    double hit_x = 0, hit_y = 0;
    int hit_set                = 0;
    long long hit_index        = 0;
    long long items            = 0; // items added
    long long items_before_hit = 0;
    near_store near_hit;

    count_grid grid;         // every finite point and the missing ones, by place
    input_progress progress; // how far the reading got, once finished
    values_after after;
};

// The input's points for a picture, one item at a time, in the reader's
// order: start (the input file could be opened), add each item (with the
// judging's count when the judging reads it, null after), tell the first
// point on the line when the judging found one, and finish with the
// reader's progress once it has read every item. Memory is bounded by the
// stores' sizes above, whatever the file holds.
void start_picture_input(picture_input* p);
void add_picture_item(picture_input* p, const input_item& item, const split_count* judging);
void set_picture_hit(picture_input* p, const input_item& on_line);
void finish_picture_input(picture_input* p, const input_progress& progress);

// Whether every set's points are all in its sample: nothing was thinned.
bool sample_whole(const picture_input& p);
