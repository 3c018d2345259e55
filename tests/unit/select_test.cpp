#include "select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{

// Inputs large enough for the sampled path, and ones that defeat the sample
// (so that the library's path must answer) or that fill the middle.
struct input_case {
    const char* name;
    std::function<double(std::size_t i, std::mt19937_64& g)> value;
};

double unit(std::mt19937_64& g)
{
    return static_cast<double>(g() >> 11) * 0x1p-53;
}

const input_case cases[] = {
    {"uniform", [](std::size_t, std::mt19937_64& g) { return unit(g); }},
    {"ascending", [](std::size_t i, std::mt19937_64&) { return static_cast<double>(i); }},
    {"descending", [](std::size_t i, std::mt19937_64&) { return -static_cast<double>(i); }},
    {"all equal", [](std::size_t, std::mt19937_64&) { return 1.5; }},
    {"two values", [](std::size_t, std::mt19937_64& g) { return (g() & 1) ? 1.0 : -1.0; }},
    {"few values", [](std::size_t, std::mt19937_64& g) { return static_cast<double>(g() % 7); }},
    // Every sampled element (stride n / 4096, 16 for 65536 values) is the
    // largest, or the smallest: the sample's bounds say nothing of the median.
    {"periodic, sample all high",
     [](std::size_t i, std::mt19937_64& g) { return i % 8 == 0 ? 1e300 : unit(g); }},
    {"periodic, sample all low",
     [](std::size_t i, std::mt19937_64& g) { return i % 16 == 0 ? -1e300 : unit(g); }},
    {"scales",
     [](std::size_t, std::mt19937_64& g) {
         return std::ldexp(unit(g) - 0.5, int(g() % 2000) - 1000);
     }},
    {"signed zeros and ties",
     [](std::size_t i, std::mt19937_64&) { return i % 3 == 0   ? -0.0
                                                  : i % 3 == 1 ? 0.0
                                                               : 1.0; }},
};

TEST(AdjacentRanks, EqualsSortingAtEveryRankTried)
{
    for (const input_case& c : cases) {
        for (const std::size_t n :
             {std::size_t{2}, std::size_t{1000}, std::size_t{65536}, std::size_t{100001}}) {
            std::mt19937_64 g(n);
            std::vector<double> t(n);
            for (std::size_t i = 0; i < n; ++i)
                t[i] = c.value(i, g);
            std::vector<double> sorted = t;
            std::sort(sorted.begin(), sorted.end());
            for (const std::size_t r : {std::size_t{0}, n / 2 - 1, n / 2, n / 3, n - 2}) {
                if (r + 1 >= n) continue;
                std::vector<double> work = t, middle;
                const auto got           = adjacent_ranks(work, r, middle);
                // Equal values compare equal whatever their sign of zero; the
                // solver only compares them.
                if (!(got.first == sorted[r]) || !(got.second == sorted[r + 1]))
                    ADD_FAILURE() << c.name << ", n " << n << ", rank " << r << ": got "
                                  << std::hexfloat << got.first << ", " << got.second
                                  << "; sorting gives " << sorted[r] << ", " << sorted[r + 1];
                EXPECT_LE(middle.capacity(), n / 8 + 4096) << c.name << ": scratch grew";
            }
        }
    }
}

} // namespace
