#include "select.h"

#include <algorithm>
#include <cmath>

namespace
{

// The answer of the library alone: the reference the fast path must equal.
std::pair<double, double> by_nth_element(std::vector<double>& t, std::size_t r)
{
    const auto at = t.begin() + static_cast<std::ptrdiff_t>(r);
    std::nth_element(t.begin(), at, t.end());
    return {*at, *std::min_element(at + 1, t.end())};
}

} // namespace

std::pair<double, double> adjacent_ranks(std::vector<double>& t, std::size_t r,
                                         std::vector<double>& middle)
{
    const std::size_t n          = t.size();
    constexpr std::size_t sample = 4096;
    if (n < 16 * sample) return by_nth_element(t, r);

    // Two bounds a <= b from a sorted sample, chosen a few standard
    // deviations of the sample's rank either side of where ranks r and r + 1
    // fall in it.
    middle.clear();
    const std::size_t stride = n / sample;
    for (std::size_t i = 0; i < sample; ++i)
        middle.push_back(t[i * stride]);
    std::sort(middle.begin(), middle.end());
    const double expected = static_cast<double>(r) / static_cast<double>(n) * sample;
    const double spread   = 3 * std::sqrt(static_cast<double>(sample)); // 6 sigma of a binomial
    const auto index      = [&](double at) {
        return static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(sample - 1)));
    };
    const double a = middle[index(expected - spread)];
    const double b = middle[index(expected + 1 + spread)];

    // Why this is exact: every value below a is below every value in [a, b],
    // and every value above b is above them. So when `below` values are
    // below a and ranks r and r + 1 lie within the `below` + middle.size()
    // smallest, the values there are those of ranks r - below and
    // r + 1 - below in the middle. Otherwise (a sample that misleads, as a
    // periodic order can make it) the library selects over all of t, as it
    // does when the middle would hold more than an eighth of t (many equal
    // values), so the scratch space stays small. The loop has no branch on
    // the values: which side of a and b a value lies is unpredictable.
    const std::size_t most = n / 8;
    middle.resize(most + 1);
    std::size_t below = 0, kept = 0;
    for (const double v : t) {
        below += v < a;
        middle[kept] = v;
        kept += (a <= v) & (v <= b);
        if (kept > most) return by_nth_element(t, r);
    }
    middle.resize(kept);
    if (below > r || below + middle.size() < r + 2) return by_nth_element(t, r);
    return by_nth_element(middle, r - below);
}
