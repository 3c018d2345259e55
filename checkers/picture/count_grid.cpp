#include "count_grid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace
{

constexpr std::size_t n = grid_cells;

// floor(x / 2^level) - origin, the column (or row) of coordinate x, not
// clamped. Scaling by a power of two is exact but where it underflows, and
// then the floor still is but for a negative value that becomes -0. The
// floor is taken before the origin is subtracted: both are integers below
// 2^62 and near each other, so the difference is exact, where
// floor(x / 2^level - origin) would round a small x / 2^level away.
double column_of(const count_grid& g, int axis, double x)
{
    const double s = std::ldexp(x, -g.level);
    const double f = s == 0 && x < 0 ? -1.0 : std::floor(s);
    return f - g.origin[axis];
}

// The column of x, or -1 outside the grid.
long long column(const count_grid& g, int axis, double x)
{
    const double c = column_of(g, axis, x);
    return c >= 0 && c < static_cast<double>(n) ? static_cast<long long>(c) : -1;
}

// The cell of (x, y), which the layout holds; a place that rounding puts
// just outside goes to the edge.
std::size_t cell_of(const count_grid& g, double x, double y)
{
    const auto clamped = [&](int axis, double v) {
        const long long c = column(g, axis, v);
        if (c >= 0) return static_cast<std::size_t>(c);
        return column_of(g, axis, v) < 0 ? std::size_t{0} : n - 1;
    };
    return clamped(1, y) * n + clamped(0, x);
}

void add_cell(count_grid* g, std::size_t at, int set, const picture_bounds& box, long long count)
{
    grid_cell& c = g->cells[at];
    c.count[set] += count;
    include_bounds(&c.box[set], box);
}

// Lays the grid out anew around every point so far and (x, y): cells large
// enough that the points span at most half the grid's width, and never
// smaller than they were, so that each old cell falls in one new one; the
// points centred in it.
void lay_out(count_grid* g, double x, double y)
{
    picture_bounds b = g->bounds;
    include_point(&b, x, y);
    const double span  = std::fmax(b.max_x - b.min_x, b.max_y - b.min_y); // inf past the range
    const double large = std::fmax(std::fmax(std::fabs(b.min_x), std::fabs(b.max_x)),
                                   std::fmax(std::fabs(b.min_y), std::fabs(b.max_y)));
    int level          = g->any ? g->level : std::numeric_limits<double>::min_exponent - 53;
    // Half of the grid is 2^6 cells.
    if (span > 0) level = std::max(level, std::isfinite(span) ? std::ilogb(span) + 1 - 6 : 1019);
    // Cells not finer than 2^-60 of the coordinates: so x / 2^level stays
    // under 2^61 and its difference from the origin exact.
    if (large > 0) level = std::max(level, std::ilogb(large) - 60);
    g->level               = level;
    const double middle[2] = {b.min_x * 0.5 + b.max_x * 0.5, b.min_y * 0.5 + b.max_y * 0.5};
    for (int axis = 0; axis < 2; ++axis)
        g->origin[axis] = std::floor(std::ldexp(middle[axis], -level)) - static_cast<double>(n / 2);
    g->cells.swap(g->spare);
    for (grid_cell& c : g->cells)
        c = grid_cell{};
    if (!g->any) return;
    // Each old cell's points go to the new cell that holds its box.
    for (const grid_cell& c : g->spare) {
        for (int set = 0; set < 2; ++set) {
            if (c.count[set] == 0) continue;
            add_cell(g, cell_of(*g, c.box[set].min_x, c.box[set].min_y), set, c.box[set],
                     c.count[set]);
        }
    }
}

} // namespace

void start_grid(count_grid* g)
{
    *g = count_grid{};
    g->cells.assign(n * n, grid_cell{});
    g->spare.assign(n * n, grid_cell{});
}

void add_to_grid(count_grid* g, int set, double x, double y, long long count)
{
    if (!g->any || column(*g, 0, x) < 0 || column(*g, 1, y) < 0) lay_out(g, x, y);
    g->any = true;
    include_point(&g->bounds, x, y);
    picture_bounds one;
    include_point(&one, x, y);
    add_cell(g, cell_of(*g, x, y), set, one, count);
}

const grid_cell* grid_cell_at(const count_grid& g, double x, double y)
{
    if (!g.any) return nullptr;
    const long long i = column(g, 0, x), j = column(g, 1, y);
    if (i < 0 || j < 0) return nullptr;
    return &g.cells[static_cast<std::size_t>(j) * n + static_cast<std::size_t>(i)];
}

grid_count grid_count_in(const count_grid& g, double cx, double cy, double half)
{
    grid_count r;
    if (!g.any) return r;
    // The columns and rows the square meets, clamped to the grid.
    const auto range = [&](int axis, double c, std::size_t* lo, std::size_t* hi) {
        // The square's edges, rounded outwards by a cell: c - half may round.
        const double a = column_of(g, axis, c - half) - 1;
        const double b = column_of(g, axis, c + half) + 1;
        if (!(b >= 0) || !(a < static_cast<double>(n))) return false; // NaN: a huge square
        *lo = a > 0 ? static_cast<std::size_t>(a) : 0;
        *hi = b < static_cast<double>(n - 1) ? static_cast<std::size_t>(b) : n - 1;
        return true;
    };
    std::size_t i0 = 0, i1 = n - 1, j0 = 0, j1 = n - 1;
    const bool huge = !std::isfinite(cx - half) || !std::isfinite(cx + half) ||
                      !std::isfinite(cy - half) || !std::isfinite(cy + half);
    if (!huge && (!range(0, cx, &i0, &i1) || !range(1, cy, &j0, &j1))) return r;
    const auto inside = [&](double x, double c) {
        const double d = x - c;
        return std::isfinite(d) ? std::fabs(d) <= half : std::fabs(x * 0.5 - c * 0.5) <= half * 0.5;
    };
    const auto beyond = [&](double lo, double hi, double c) {
        return !inside(lo, c) && !inside(hi, c) && ((lo > c) == (hi > c));
    };
    for (std::size_t j = j0; j <= j1; ++j) {
        for (std::size_t i = i0; i <= i1; ++i) {
            const grid_cell& cell = g.cells[j * n + i];
            for (int set = 0; set < 2; ++set) {
                if (cell.count[set] == 0) continue;
                const picture_bounds& b = cell.box[set];
                if (inside(b.min_x, cx) && inside(b.max_x, cx) && inside(b.min_y, cy) &&
                    inside(b.max_y, cy))
                    r.count += cell.count[set];
                else if (!beyond(b.min_x, b.max_x, cx) && !beyond(b.min_y, b.max_y, cy))
                    r.exact = false;
            }
        }
    }
    return r;
}
