#pragma once
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Selection of the values at two adjacent ranks of a multiset that is never
// stored: the values v(0), ..., v(n - 1), computed on demand (the solver's
// projections of the points, or their bounds over a range of directions),
// and `extra_count` more copies of the value `extra` (the points at (0, 0)
// that a count adds). The scratch space stays within an eighth of n.

struct select_scratch {
    std::vector<double> sample, middle;
};

namespace select_detail
{

// The value as a binary64 holds it. Platform hazard: on the x87 (32-bit x86,
// FLT_EVAL_METHOD 2) a double that a function returns may stay in a
// double-extended register, so the same v(i) could compare unequal to its
// own copy stored in the sample, and the counts of one pass would not
// agree with another's. A store to a volatile double rounds it; elsewhere
// binary64 is evaluated in binary64 and this is the value itself.
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0 && FLT_EVAL_METHOD != 1
inline double stored(double x)
{
    volatile double v = x;
    return v;
}
#else
inline double stored(double x)
{
    return x;
}
#endif

// The values in the open window (lo, hi), the counts below and above it
// known: the state of a selection between its passes.
struct window {
    bool bounded_lo = false, bounded_hi = false;
    double lo = 0, hi = 0;
    long long at_or_below = 0, at_or_above = 0; // values <= lo, values >= hi
};

inline bool inside(const window& w, double x)
{
    return (!w.bounded_lo || x > w.lo) && (!w.bounded_hi || x < w.hi);
}

// The bounds a <= b taken from the sorted sample, a few standard deviations
// of the sample's rank either side of where the local ranks r and r + 1 of a
// window of `population` values fall in it.
std::pair<double, double> bounds_from_sample(std::vector<double>& sample, long long r,
                                             long long population);

// The value at rank k (from 0) of middle together with `extra_count` copies
// of extra; reorders middle.
double rank_in(std::vector<double>& middle, double extra, long long extra_count, long long k);

// Deterministic stream of indices for the reservoir sample.
inline std::uint64_t next_random(std::uint64_t* state)
{
    *state = *state * 6364136223846793005u + 1442695040888963407u;
    return *state >> 11;
}

} // namespace select_detail

// The values at ranks r and r + 1 (from 0) of the multiset, exactly those
// that sorting it would put there: r + 1 < n + extra_count, no value NaN,
// v(i) the same for the same i on every call. Usually one pass over the
// values after a sample of 4,096 of them; where the sample misleads (a
// periodic order) or many values lie near the ranks, a few more, each over a
// narrower window of values. Deterministic.
template <typename Value>
std::pair<double, double> rank_values(std::size_t n, Value v, double extra, long long extra_count,
                                      long long r, select_scratch& s)
{
    using namespace select_detail;
    extra                       = stored(extra);
    const long long total       = static_cast<long long>(n) + extra_count;
    std::vector<double>& middle = s.middle;
    if (n <= 1024) {
        middle.clear();
        for (std::size_t i = 0; i < n; ++i)
            middle.push_back(stored(v(i)));
        const double first = rank_in(middle, extra, extra_count, r);
        return {first, rank_in(middle, extra, extra_count, r + 1)};
    }
    // A sample of 4,096, or a quarter of fewer values; scratch for the values
    // between the bounds: an eighth of them, or twice the sample's size.
    const std::size_t sample_size = std::min<std::size_t>(4096, n / 4);
    const std::size_t most        = std::max(n / 8, 2 * sample_size);
    std::vector<double>& sample   = s.sample;
    sample.clear();
    const std::size_t stride = n / sample_size;
    for (std::size_t k = 0; k < sample_size; ++k)
        sample.push_back(stored(v(k * stride)));

    window w;
    double found[2]     = {};
    bool resolved[2]    = {false, false};
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (;;) {
        const long long population = total - w.at_or_below - w.at_or_above;
        const long long local      = (resolved[0] ? r + 1 : r) - w.at_or_below;
        const auto ab              = bounds_from_sample(sample, local, population);
        const double a = ab.first, b = ab.second;
        // One pass with no branch on the values, whose side of a and b is as
        // good as random: a mispredicted branch costs more than the value.
        long long below = 0, at_a = 0, at_b = 0;
        std::size_t kept = 0;
        middle.resize(most + 1);
        double* const keep = middle.data();
        const bool two     = a < b; // else a and b are one value, counted at a
        for (std::size_t i = 0; i < n; ++i) {
            const double x = stored(v(i));
            below += x < a;
            at_a += x == a;
            at_b += (x == b) & two;
            keep[std::min(kept, most)] = x;
            kept += (a < x) & (x < b);
        }
        const long long between = static_cast<long long>(kept);
        const bool overflow     = kept > most;
        middle.resize(overflow ? 0 : kept);
        long long extra_between = 0;
        if (extra_count > 0) {
            if (extra < a)
                below += extra_count;
            else if (extra == a)
                at_a += extra_count;
            else if (extra < b)
                extra_between = extra_count;
            else if (extra == b)
                at_b += extra_count;
        }
        // Where each rank lies: below a, at a, between, at b, above b.
        const long long to_a = below, to_between = below + at_a,
                        to_b = to_between + between + extra_between, past_b = to_b + at_b;
        window next;
        bool narrowed = false;
        for (int k = 0; k < 2; ++k) {
            if (resolved[k]) continue;
            const long long rank = r + k;
            if (rank >= to_a && rank < to_between) {
                found[k] = a;
            } else if (rank >= to_b && rank < past_b) {
                found[k] = b;
            } else if (rank >= to_between && rank < to_b && !overflow) {
                found[k] = rank_in(middle, extra, extra_between, rank - to_between);
            } else {
                // Not settled here: the window that holds it, for another pass.
                next = w;
                if (rank < to_a) {
                    next.bounded_hi  = true;
                    next.hi          = a;
                    next.at_or_above = total - to_a;
                } else if (rank < to_b) {
                    next.bounded_lo  = true;
                    next.lo          = a;
                    next.at_or_below = to_between;
                    next.bounded_hi  = true;
                    next.hi          = b;
                    next.at_or_above = total - to_b;
                } else {
                    next.bounded_lo  = true;
                    next.lo          = b;
                    next.at_or_below = past_b;
                }
                narrowed = true;
                continue;
            }
            resolved[k] = true;
        }
        if (resolved[0] && resolved[1]) return {found[0], found[1]};
        if (!narrowed) continue; // cannot happen: an unresolved rank always narrows
        w = next;
        // A sample of the window's values, by reservoir, for the next bounds.
        sample.clear();
        long long seen = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double x = stored(v(i));
            if (!inside(w, x)) continue;
            ++seen;
            if (sample.size() < sample_size) {
                sample.push_back(x);
            } else {
                const std::uint64_t slot = next_random(&state) % static_cast<std::uint64_t>(seen);
                if (slot < sample_size) sample[static_cast<std::size_t>(slot)] = x;
            }
        }
        if (extra_count > 0 && inside(w, extra) && sample.size() < sample_size)
            sample.push_back(extra);
    }
}

// The value at rank r (from 0) of the same multiset, r < n + extra_count.
template <typename Value>
double rank_value(std::size_t n, Value v, double extra, long long extra_count, long long r,
                  select_scratch& s)
{
    const long long total = static_cast<long long>(n) + extra_count;
    if (total == 1) return n == 1 ? v(0) : extra;
    if (r + 1 < total) return rank_values(n, v, extra, extra_count, r, s).first;
    return rank_values(n, v, extra, extra_count, r - 1, s).second;
}
