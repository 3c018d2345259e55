#pragma once
#include "solver.h"
#include "split.h"

#include <cstddef>
#include <limits>
#include <vector>

// What the solver's two searches share: the search's view of the points, and
// the check of a candidate answer. The bisection (bisection.cpp) runs first;
// the complete search (complete_search.cpp) runs when it finds nothing.
namespace halfcut_search
{

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double box_max  = halfcut_point_max; // px and py in [-box_max, box_max]

// A line's direction as the search prints it: the larger of dx and dy is 1
// in magnitude.
struct direction {
    double dx, dy;
};

// One set as the search sees it: the points present moved so that those with
// an infinite coordinate come last, seen through the transform
// t(p) = p * scale - (ox, oy) that keeps the projections finite and accurate.
struct set_view {
    const double* x;
    const double* y;
    std::size_t finite;               // points [0, finite) are finite
    std::vector<double> far_x, far_y; // the others, transformed, infinity made far
    long long origin;                 // weight of the point (0, 0)
    long long total;
};

// A search under way: the points, each set's view of them with the
// transform, scratch space, and the solution it fills in.
struct search {
    const halfcut_points* points;
    set_view sets[2];
    double scale = 1, ox = 0, oy = 0;
    std::vector<double> t;      // projections, reused
    std::vector<double> middle; // adjacent_ranks' scratch space, reused
    // The coordinates that a point at infinity must see the line's two points
    // straddle: y0 of (+-inf, y0), x0 of (x0, +-inf).
    std::vector<double> straddle_y, straddle_x;
    halfcut_solution* solution;
};

// Whether the search has found an answer (s.solution holds it).
inline bool found(const search& s)
{
    return s.solution->status == solve_status::found;
}

// Prints the answer px, py, d.dx, d.dy as solve prints it, reads it back and
// judges it as halfcut would; when halfcut accepts it, s.solution holds it
// as found. Counts the candidate in s.solution->tried. (solver.cpp)
bool try_answer(search& s, double px, double py, direction d);

// Makes *s the search's view of points, for the solution *sol: the finite
// points of each set first (points is reordered), scaled and moved so that
// their projections stay finite and accurate, and the points at infinity
// far away along their axis. Marks sol->tried.infinite where there are any.
// (bisection.cpp)
void start_search(search* s, halfcut_points* points, halfcut_solution* sol);

// The bisection on the direction, then a sweep of fixed directions, until an
// answer is found or the directions are spent. (bisection.cpp)
void run_search(search& s);

// The search over the points' own directions. (complete_search.cpp)
void complete_search(search& s);

} // namespace halfcut_search
