#pragma once
#include "select.h"
#include "solver.h"
#include "split.h"

#include <cstddef>
#include <limits>
#include <vector>

// What the solver's searches share: the search's view of the points, the
// directions, and the making and checking of candidate answers. The
// bisection (bisection.cpp) runs first; the search over regions of
// directions (region_search.cpp, over the exact search of a region's cells,
// cell_search.cpp) runs when it finds nothing.
namespace halfcut_search
{

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double box_max  = halfcut_point_max; // px and py in [-box_max, box_max]

// The walk's directions have their larger component 1, the most that
// halfcut allows.
static_assert(halfcut_direction_max == 1, "the directions are walked along the square of side 2");

// The directions in two charts: chart 0 holds (1, m) and chart 1 holds
// (m, 1), m in [-1, 1]. A point seen in chart h has coordinates (u, v): (x, y)
// in chart 0 and (y, x) in chart 1, so that in both a line is v = m u + c and
// a point's offset is v - m u. Together the charts hold every direction.
struct chart_point {
    double u, v;
};

inline chart_point in_chart(int chart, double x, double y)
{
    return chart == 0 ? chart_point{x, y} : chart_point{y, x};
}

// One set as the search sees it: its points present, those with an infinite
// coordinate last, and the count's points at (0, 0) as one weight.
struct set_view {
    const point_xy* points;
    std::size_t finite;  // points [0, finite) are finite
    std::size_t present; // points [finite, present) have an infinite coordinate
    long long origin;    // weight of the point (0, 0)
    long long total;
    long long half() const { return total / 2; }
};

// A search under way: the points, each set's view of them, the work done
// against the bounds, and the solution it fills in.
struct search {
    halfcut_points* points;
    set_view sets[2];
    select_scratch scratch;
    // The coordinates that a point at infinity must see the line's two points
    // straddle: y0 of (+-inf, y0), x0 of (x0, +-inf).
    std::vector<double> straddle_y, straddle_x;
    // The bisection's points of origin: the middle of the finite points' box
    // where they lie away from (0, 0), else (0, 0), so that projections keep
    // the precision of points near it.
    double ox = 0, oy = 0;
    // Directions where the bisection closed in on a change of sign without
    // an answer: s (bisection.cpp), for the region search to start there.
    std::vector<double> roots;
    halfcut_solution* solution;
};

// Whether the search has found an answer (s.solution holds it).
inline bool found(const search& s)
{
    return s.solution->status == solve_status::found;
}

// Prints the answer px, py, vx, vy as solve prints it, reads it back and
// judges it as halfcut would; when halfcut accepts it, s.solution holds it
// as found. Counts the candidate in s.solution->tried. (solver.cpp)
bool try_answer(search& s, double px, double py, double vx, double vy);

// A line to try: through (px, py), direction (vx, vy) with the larger
// component 1 in magnitude. keeps(px, py) says whether the line of that
// direction through another point still lies among the valid ones. Tries
// points of the line in the box (where it meets the box, and where it makes
// each point at infinity straddled by the line's two points), each also
// moved to the grid of the direction's bits, where halfcut's second point
// px + vx, py + vy is exact and the line judged is the line meant; and the
// direction both ways round, as halfcut rounds the two differently. Returns
// whether one was accepted (s.solution holds it). (answers.cpp)
struct line_keeper {
    virtual bool keeps(double px, double py) const = 0;

  protected:
    ~line_keeper() = default;
};
bool try_line(search& s, double px, double py, double vx, double vy, const line_keeper& k);

// A region of lines to search exactly, cell by cell: slopes m in (m1, m2)
// of a chart and offsets in (clo, chi) (either infinite where unbounded),
// over a few points, the nodes (equal points merged, with each set's weight
// there), while every other point of the input lies below every line of
// the region (below[j] of set j) or above it. (cell_search.cpp)
struct cell_node {
    double u, v;    // in the chart's coordinates
    long long w[2]; // the points of each set there
};
struct cell_region {
    int chart;
    double m1, m2, clo, chi;
    long long below[2];
    std::vector<cell_node> nodes;
};

// Most nodes a region is searched with: its events number about half the
// square of it, each cell a scan of the nodes.
constexpr std::size_t cell_most_nodes = solve_cell_nodes;

// Probes a direction inside every cell of the region, the lines between two
// directions where no two nodes (or a node and a corner of the box, or the
// bounds of the offsets) change order: there the nodes' order, and with it
// which lines split both sets and meet the box, stays the same. Exact: every
// order is decided by exact_sign.h. Where a cell has such lines, tries
// answers between the nodes that bound them. Returns whether one was
// accepted.
bool search_cells(search& s, const cell_region& r);

// Makes *s the search's view of points, for the solution *sol: the finite
// points of each set first (points is reordered). Marks sol->tried.infinite
// where there are others. (bisection.cpp)
void start_search(search* s, halfcut_points* points, halfcut_solution* sol);

// The bisection on the direction, then a few fixed directions, until an
// answer is found or its probes are spent. (bisection.cpp)
void run_bisection(search& s);

// The search over regions of directions around root, a direction s of the
// bisection (bisection.cpp) where f changes sign and no answer was found,
// within a bound of a few passes over the points. (region_search.cpp)
void search_near(search& s, double root);

// The search over regions of directions, both charts whole, bounded by
// solve_work_bound. (region_search.cpp)
void region_search(search& s);

} // namespace halfcut_search
