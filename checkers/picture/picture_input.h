#pragma once
#include "input.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The input's side of a halfcut picture: its points are the items of
// halfcut's own reader (next_input_item), taken in the judging's pass and the
// rest of the input read on through the same reader, so they are exactly the
// points the checker judged. A bounded sample of them, and every point
// counted.

// Points that a picture draws at most. An input with more finite points is
// thinned: every point is still counted and bounds the view, but each set
// draws a uniform random sample, the smaller set min(its points,
// picture_points_min_share) and the larger the rest (reservoir sampling with
// a fixed seed, so the same file gives the same picture on every run and
// platform). A sample rather than every k-th point: a stride aliases with
// inputs that repeat a pattern, and would draw only one of its points.
constexpr std::size_t picture_points_max       = 20000;
constexpr std::size_t picture_points_min_share = picture_points_max / 2;

// Points whose coordinates are not finite that a picture lists by name.
constexpr int picture_listed_max = 6;

struct picture_point {
    double x, y;
    long long index; // in its set, from 1
};

struct picture_set {
    std::vector<picture_point> drawn; // reserved once: at most picture_points_max
    long long count   = 0;            // the set's count as read
    long long finite  = 0;            // points present with finite coordinates
    long long present = 0;            // points present in the file
    long long missing = 0;            // points at (0, 0) that the count adds
};

struct listed_point {
    int set;
    long long index;
    double x, y;
};

// The smallest box around some points.
struct picture_bounds {
    bool any     = false; // some point is in it
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
};

// Widens b to hold (x, y), which is finite.
void include_point(picture_bounds* b, double x, double y);

// What a picture shows of the input.
struct picture_input {
    bool read = false; // the input file could be opened
    picture_set sets[2];
    listed_point not_finite[picture_listed_max];
    long long not_finite_count = 0;
    picture_bounds bounds;           // of every finite point, a missing one at (0, 0) included
    std::uint64_t random = 20261222; // the sample's state: fixed, the same picture on every run
};

// The input's points for a picture, one item at a time, in the reader's
// order: start (the input file could be opened), add each item, finish with
// the reader's progress once it has read every item. Memory is bounded by
// picture_points_max a set, whatever the file holds.
void start_picture_input(picture_input* p);
void add_picture_item(picture_input* p, const input_item& item);
void finish_picture_input(picture_input* p, const input_progress& progress);
