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
    // Every sampled element (stride n / 4096: 8 for 32768 values, 16 for
    // 65537) is the largest, or the smallest: the sample's bounds say nothing
    // of the median.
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

// The values are never stored: rank_values asks for them by index, and the
// count's extra copies of one value join them.
TEST(RankValues, EqualsSortingAtEveryRankTried)
{
    for (const input_case& c : cases) {
        for (const std::size_t n :
             {std::size_t{2}, std::size_t{1000}, std::size_t{5000}, std::size_t{32768},
              std::size_t{65537}, std::size_t{100001}, std::size_t{300000}}) {
            std::mt19937_64 g(n);
            std::vector<double> t(n);
            for (std::size_t i = 0; i < n; ++i)
                t[i] = c.value(i, g);
            for (const long long extra_count : {0LL, 1LL, static_cast<long long>(n / 3)}) {
                const double extra         = extra_count == 1 ? t[n / 2] : 0.5;
                std::vector<double> sorted = t;
                sorted.insert(sorted.end(), static_cast<std::size_t>(extra_count), extra);
                std::sort(sorted.begin(), sorted.end());
                const long long total = static_cast<long long>(sorted.size());
                for (const long long r : {0LL, total / 2 - 1, total / 2, total / 3, total - 2}) {
                    if (r < 0 || r + 1 >= total) continue;
                    select_scratch scratch;
                    const auto got = rank_values(
                        n, [&t](std::size_t i) { return t[i]; }, extra, extra_count, r, scratch);
                    const std::size_t at = static_cast<std::size_t>(r);
                    // Equal values compare equal whatever their sign of zero;
                    // the solver only compares them.
                    if (!(got.first == sorted[at]) || !(got.second == sorted[at + 1]))
                        ADD_FAILURE()
                            << c.name << ", n " << n << " + " << extra_count << ", rank " << r
                            << ": got " << std::hexfloat << got.first << ", " << got.second
                            << "; sorting gives " << sorted[at] << ", " << sorted[at + 1];
                    EXPECT_LE(scratch.middle.capacity(), n / 8 + 65536)
                        << c.name << ": scratch grew";
                }
            }
        }
    }
}

// rank_value at the last rank, and of a single value.
TEST(RankValue, EndsAndSingleValues)
{
    const std::vector<double> t = {3, 1, 2};
    select_scratch scratch;
    const auto v = [&t](std::size_t i) { return t[i]; };
    EXPECT_EQ(rank_value(3, v, 0.0, 0, 2, scratch), 3);
    EXPECT_EQ(rank_value(3, v, 9.0, 1, 3, scratch), 9);
    EXPECT_EQ(rank_value(3, v, -1.0, 2, 0, scratch), -1);
    EXPECT_EQ(rank_value(1, v, 0.0, 0, 0, scratch), 3);
    EXPECT_EQ(rank_value(0, v, 7.0, 1, 0, scratch), 7);
}

} // namespace
