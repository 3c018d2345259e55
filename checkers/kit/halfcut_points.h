#pragma once
#include "input.h"

#include <vector>

// The points of a test input as halfcut judges them. The points present in
// the file are kept one by one in input order; the points at (0, 0) that a
// count adds where reading stopped are kept as their number only, so that a
// count of 10^15 costs nothing.
struct halfcut_points {
    std::vector<double> x[2], y[2]; // the points present, per set
    long long origin[2] = {};       // points at (0, 0) added by the count
    long long total[2]  = {};       // the set's size as halfcut counts it
    input_progress read{};          // where and why reading stopped, if it did
};

// Most points present per set that solve holds (16 bytes each, and 8 more
// while it searches). Past it the input is still read to the end, so that an
// odd set is still proven impossible, but no answer is searched for.
constexpr long long solve_max_points = 2000000;
