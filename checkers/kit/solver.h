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
    on_every_line, // impossible: point `index` of set `set` is (x, y), which halfcut's ccw
                   // finds on every line: a NaN coordinate, or both beyond 2^63 in
                   // magnitude (infinities included), see point_on_every_line
    too_many,      // not found: set `set` holds `count` points present, over solve_max_points
    no_line,       // not found: see tried
};

// Whether halfcut's ccw is 0 for the point (x, y) on every line it can be
// given: a NaN makes every cross product NaN; a coordinate beyond 2^63 in
// magnitude has no neighbour within 1001 (the farthest a line's two points
// lie from 0), so halfcut's differences to both of the line's points round
// to it, and when both coordinates are such (or infinite) the two products
// of the cross product are equal (or inf - inf). At exactly 2^63 the
// doubles below are 1024 apart, and a difference can round off it.
bool point_on_every_line(double x, double y);

// Most work the searches over regions of directions do, in point
// evaluations (a point's offsets at the two ends of a range of directions,
// its place in a scan of a cell, or a quarter of its check by halfcut's
// ccw): about 4 seconds of one core. Past it the search stops and says so.
constexpr long long solve_work_bound = 600000000;

// Most distinct points the exact search takes at once, in a region of
// directions (its cost grows with the cube of it); a region that cannot be
// narrowed below twice as many is left out.
constexpr std::size_t solve_cell_nodes = 160;

// What the searches did, for a report when they find nothing.
struct solve_tried {
    // The bisection on the direction (bisection.cpp).
    int directions       = 0;     // directions probed
    int common_gap       = 0;     // of which had lines splitting both sets
    int miss_box         = 0;     // of which every such line misses the box of allowed points
    long long candidates = 0;     // answers checked with halfcut's arithmetic, by either search
    long long spoiled    = 0;     // of which halfcut would not accept (rounding)
    bool infinite        = false; // the input has points with one infinite coordinate
    // The search over regions of directions in exact arithmetic
    // (region_search.cpp), when the bisection finds nothing.
    bool exact_ran         = false; // it ran (not when a point has an infinite coordinate)
    bool exact_bound       = false; // it stopped at solve_work_bound before the end
    long long regions      = 0;     // regions of directions examined
    long long cells        = 0;     // directions probed in them, one a cell of lines
    long long exact_cells  = 0;     // of which had lines valid in exact arithmetic
    long long narrow_cells = 0;     // cells too narrow to hold a direction of doubles
    long long crowded      = 0;     // regions left unsearched: too many points stay near every cut
    long long work         = 0;     // point evaluations done
};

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
