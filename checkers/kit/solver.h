#pragma once
#include "halfcut_points.h"
#include "input.h"

#include <string>

// Finding an answer that halfcut accepts for a test input: a line, given as a
// point and a direction, that passes through none of the points and leaves,
// for each set, as many points on one side as on the other.

enum class solve_status {
    found,      // answer holds a line that halfcut judges "Correct solution."
    impossible, // no line can be correct: see reason
    not_found,  // none found, though none is proven impossible: see reason and tried
    unreadable, // the input file cannot be opened, or reading it failed (read.read_failed)
};

enum class solve_reason {
    none,
    odd_set,       // impossible: set `set` holds an odd number (`count`) of points
    majority,      // impossible: the point (x, y) makes up `count` of set `set`'s points, over half
    on_every_line, // impossible: point `index` of set `set` is NaN or infinite in both
                   // coordinates, and halfcut's ccw finds every line through it
    too_many,      // not found: set `set` holds `count` points present, over solve_max_points
    no_line,       // not found: see tried
};

// What the search did, for a report when it finds nothing.
struct solve_tried {
    int directions = 0;     // directions probed
    int common_gap = 0;     // of which had lines splitting both sets
    int miss_box   = 0;     // of which every such line misses the box of allowed points
    int candidates = 0;     // answers checked with halfcut's arithmetic
    int spoiled    = 0;     // of which halfcut would not accept (rounding)
    bool infinite  = false; // the input has points with one infinite coordinate
    // The search over the points' own directions, when the bisection and the
    // sweep find nothing (solver.cpp: complete_search).
    long long distinct = 0;     // distinct points it held (0: it did not run)
    long long pairs    = 0;     // pairs of them, and of them and the box's corners, taken
    bool every_pair    = false; // every pair was taken, not a sample
};

// Most distinct points for which the search takes every pair; above it pairs
// are sampled, and above solve_max_sampled it does not run.
constexpr long long solve_every_pair_points = 160;
constexpr long long solve_max_sampled       = 100000;

struct halfcut_solution {
    solve_status status = solve_status::not_found;
    solve_reason reason = solve_reason::none;
    double answer[4]    = {}; // px, py, vx, vy (found)
    std::string line;         // the answer as printed: "px py vx vy", shortest decimals
    int set         = 0;      // the facts behind the reason, see solve_reason
    long long count = 0;
    long long index = 0;
    double x = 0, y = 0;
    solve_tried tried;
    input_progress read{}; // how halfcut reads the input (read_halfcut_points)
};

// Reads the input file exactly as halfcut does (halfcut/input.h). Returns
// false when it cannot be opened, or when a read of it fails
// (points->read.read_failed): the end of what was read is not the file's. A set with more than
// solve_max_points points present keeps only its size (and *over says which set, else -1).
bool read_halfcut_points(const char* path, halfcut_points* points, int* over);

// Whether halfcut judges the answer px, py, vx, vy "Correct solution." for
// these points: halfcut's own judging (split.h: line_splits) over them, in
// the order halfcut reads them. Does not allocate.
bool halfcut_accepts(const halfcut_points& points, const double answer[4]);

// Searches for an answer; the points are reordered. Proves impossibility only
// by the reasons above, and checks every answer with halfcut_accepts after
// printing and reading back its values, so a found answer is exactly what
// halfcut reads and accepts.
halfcut_solution solve_halfcut_points(halfcut_points points);

// solve_halfcut_points for points read with a set over the limit named by
// over (-1: none): such a set gives not_found with reason too_many, unless a
// set is odd.
halfcut_solution solve_halfcut_read(halfcut_points points, int over);

// read_halfcut_points, then solve_halfcut_read.
halfcut_solution solve_halfcut_file(const char* path);
