/*
 * Picks ranks without a full sort: a sorted sample gives two bounds around the wanted ranks, then
 * nth_element or a count against the extra copies gives the exact value among those kept between.
 * Both functions reorder the vector passed in.
 */
#include "select.h"

namespace select_detail
{

std::pair<double, double> bounds_from_sample(std::vector<double>& sample, long long r,
                                             long long population)
{
    std::sort(sample.begin(), sample.end());
    const double size     = static_cast<double>(sample.size());
    const double expected = static_cast<double>(r) / static_cast<double>(population) * size;
    // For a sample of 4,096 this is 3 * 64 = 192 places each way.
    const double spread   = 3 * std::sqrt(size); // 6 sigma of a binomial
    const auto index      = [&](double at) {
        return static_cast<std::size_t>(std::clamp(at, 0.0, size - 1));
    };
    return {sample[index(expected - spread)], sample[index(expected + 1 + spread)]};
}

double rank_in(std::vector<double>& middle, double extra, long long extra_count, long long k)
{
    const auto nth = [&middle](long long at) {
        const auto it = middle.begin() + static_cast<std::ptrdiff_t>(at);
        std::nth_element(middle.begin(), it, middle.end());
        return *it;
    };
    if (extra_count == 0) return nth(k);
    long long less = 0, less_equal = 0;
    for (const double x : middle) {
        less += x < extra;
        less_equal += x <= extra;
    }
    if (k < less) return nth(k);
    if (k < less_equal + extra_count) return extra;
    // Skips the copies: for {1, 5} and two 3s, k = 3 becomes 1, which gives 5.
    return nth(k - extra_count);
}

} // namespace select_detail
