#pragma once
#include "picture_bounds.h"

#include <vector>

// Every point of the input counted by place, in bounded memory, in the one
// pass over it: a square grid of grid_cells x grid_cells cells, each
// 2^level wide, that coarsens (2 x 2 cells into one) and moves as the points
// spread. Each cell holds, for each set, the number of its points and their
// box, exactly. So after the pass a crowd that the sample thins is counted
// all the same ("200 of 1,000 points in this window drawn"), and a cell
// whose box of one set is a single place holds exactly that many points at
// that place.

constexpr int grid_cells = 128;

struct grid_cell {
    long long count[2] = {};
    picture_bounds box[2];
};

struct count_grid {
    bool any         = false;
    int level        = 0;      // cells are 2^level wide
    double origin[2] = {0, 0}; // of cell (0, 0), in cells: x / 2^level - origin is the column
    picture_bounds bounds;     // of every point added
    std::vector<grid_cell> cells, spare; // grid_cells^2 each, reserved once; spare for moving
};

// Makes g empty, its storage reserved.
void start_grid(count_grid* g);

// Counts count points of set at (x, y), finite.
void add_to_grid(count_grid* g, int set, double x, double y, long long count);

// The cell of g that (x, y) lies in, or null outside the grid.
const grid_cell* grid_cell_at(const count_grid& g, double x, double y);

// The points of g within the square of centre (cx, cy) and half-size half,
// by the cells it meets: a cell's points of a set count when their box lies
// in the square, and do not when it lies outside; exact unless some box
// lies across the square's edge, when count is what is sure.
struct grid_count {
    long long count = 0;
    bool exact      = true;
};
grid_count grid_count_in(const count_grid& g, double cx, double cy, double half);
