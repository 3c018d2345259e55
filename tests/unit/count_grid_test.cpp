#include "count_grid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

struct point {
    int set;
    double x, y;
};

double of_bits(std::uint64_t b)
{
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// A finite double of any exponent, subnormals and the largest included.
double any_double(std::mt19937_64& g)
{
    for (;;) {
        const double v = of_bits(g());
        if (std::isfinite(v)) return v;
    }
}

double unit(std::mt19937_64& g)
{
    return static_cast<double>(g() >> 11) * 0x1p-53;
}

// Streams of points that move the grid: it coarsens by thousands of levels
// at once, by one level at a time, and moves without coarsening.
struct stream {
    const char* name;
    std::function<std::vector<point>(std::mt19937_64&)> make;
};

const stream streams[] = {
    {"every exponent",
     [](std::mt19937_64& g) {
         std::vector<point> p;
         for (int k = 0; k < 3000; ++k)
             p.push_back({static_cast<int>(g() & 1), any_double(g), any_double(g)});
         return p;
     }},
    {"a crowd, then a far point",
     [](std::mt19937_64& g) {
         std::vector<point> p;
         for (int k = 0; k < 500; ++k)
             p.push_back({0, 1 + unit(g) * 1e-12, -1 + unit(g) * 1e-12});
         p.push_back({1, 1e300, -1e300});
         for (int k = 0; k < 500; ++k)
             p.push_back({1, unit(g), unit(g)});
         return p;
     }},
    {"marching outwards",
     [](std::mt19937_64&) {
         std::vector<point> p;
         for (int k = 0; k < 4000; ++k)
             p.push_back({k % 2, k * 1.5, -k * 0.25});
         return p;
     }},
    {"subnormals",
     [](std::mt19937_64& g) {
         std::vector<point> p;
         for (int k = 0; k < 1000; ++k)
             p.push_back({0, of_bits(g() % 64) * ((g() & 1) ? -1 : 1), of_bits(g() % 5000)});
         return p;
     }},
    {"the extremes",
     [](std::mt19937_64&) {
         const double big  = std::numeric_limits<double>::max();
         const double tiny = std::numeric_limits<double>::denorm_min();
         return std::vector<point>{{0, tiny, -tiny}, {1, -tiny, 0},  {0, big, big},
                                   {1, -big, big},   {0, 0, -big},   {1, -0.0, 1},
                                   {0, tiny, tiny},  {1, -big, -big}};
     }},
};

class count_grid_stream : public testing::TestWithParam<stream>
{
};

bool holds(const picture_bounds& b, double x, double y)
{
    return b.any && b.min_x <= x && x <= b.max_x && b.min_y <= y && y <= b.max_y;
}

// Every point is counted once, in the cell that holds it, whose box for its
// set holds it; the grid's own bounds hold every point.
TEST_P(count_grid_stream, counts_every_point_in_its_cell)
{
    std::mt19937_64 g(2026);
    const std::vector<point> points = GetParam().make(g);
    count_grid grid;
    start_grid(&grid);
    for (const point& p : points)
        add_to_grid(&grid, p.set, p.x, p.y, 1);
    long long counted[2] = {0, 0}, added[2] = {0, 0};
    for (const grid_cell& c : grid.cells) {
        for (int s = 0; s < 2; ++s) {
            counted[s] += c.count[s];
            EXPECT_EQ(c.count[s] > 0, c.box[s].any);
        }
    }
    for (const point& p : points) {
        ++added[p.set];
        const grid_cell* c = grid_cell_at(grid, p.x, p.y);
        ASSERT_NE(c, nullptr) << std::hexfloat << p.x << " " << p.y;
        EXPECT_TRUE(holds(c->box[p.set], p.x, p.y)) << std::hexfloat << p.x << " " << p.y;
        EXPECT_TRUE(holds(grid.bounds, p.x, p.y)) << std::hexfloat << p.x << " " << p.y;
    }
    EXPECT_EQ(counted[0], added[0]);
    EXPECT_EQ(counted[1], added[1]);
}

// A square's count is the points in it, exactly where the grid says so, and
// never more than them.
TEST_P(count_grid_stream, counts_a_square_as_brute_force_does)
{
    std::mt19937_64 g(7);
    const std::vector<point> points = GetParam().make(g);
    count_grid grid;
    start_grid(&grid);
    for (const point& p : points)
        add_to_grid(&grid, p.set, p.x, p.y, 1);
    int exact = 0;
    for (int k = 0; k < 300; ++k) {
        // Squares around a point of the stream, of its scale and finer.
        const point& c     = points[static_cast<std::size_t>(g() % points.size())];
        const double scale = std::ldexp(1.0, std::ilogb(std::fmax(std::fabs(c.x), 1e-300)) -
                                                 static_cast<int>(g() % 60));
        const double half  = scale * (0.5 + unit(g));
        long long brute    = 0;
        for (const point& p : points) {
            const auto in = [&](double v, double m) {
                const double d = v - m;
                return std::isfinite(d) ? std::fabs(d) <= half
                                        : std::fabs(v * 0.5 - m * 0.5) <= half * 0.5;
            };
            brute += in(p.x, c.x) && in(p.y, c.y);
        }
        const grid_count n = grid_count_in(grid, c.x, c.y, half);
        EXPECT_LE(n.count, brute) << std::hexfloat << c.x << " " << c.y << " " << half;
        if (n.exact) {
            ++exact;
            EXPECT_EQ(n.count, brute) << std::hexfloat << c.x << " " << c.y << " " << half;
        }
    }
    const grid_count all = grid_count_in(grid, 0, 0, std::numeric_limits<double>::max());
    EXPECT_TRUE(all.exact);
    EXPECT_EQ(all.count, static_cast<long long>(points.size()));
    EXPECT_GT(exact, 0);
}

INSTANTIATE_TEST_SUITE_P(streams, count_grid_stream, testing::ValuesIn(streams),
                         [](const testing::TestParamInfo<stream>& param) {
                             std::string name = param.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
