#include "duplicates.h"

#include <algorithm>
#include <vector>

namespace
{

std::uint64_t bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// -0 and +0 are one point to halfcut: the key takes both as +0.
std::uint64_t key_bits(std::uint64_t b)
{
    return b == (std::uint64_t{1} << 63) ? 0 : b;
}

bool key_less(const tracked& a, const tracked& b)
{
    const std::uint64_t ax = key_bits(a.x()), bx = key_bits(b.x()), ay = key_bits(a.y()),
                        by = key_bits(b.y());
    if (ax != bx) return ax < bx;
    if (ay != by) return ay < by;
    return a.place() < b.place();
}

bool same_point(const tracked& a, const tracked& b)
{
    return key_bits(a.x()) == key_bits(b.x()) && key_bits(a.y()) == key_bits(b.y());
}

int bits_for(long long v)
{
    int n = 0;
    while (n < 63 && (v >> n) != 0)
        ++n;
    return n;
}

// Packs a place, and packs every point anew when its column needs more bits
// than the split gives; false when line and column together need more than
// 48 bits (more than 2^28 lines before the 20,000,000th point, and a line
// of more than 1 MiB; or lines of more than 2^47 bytes).
bool pack(duplicates* d, const text_place& at, std::uint64_t* place)
{
    const int need = bits_for(at.column);
    if (need > d->column_bits ||
        bits_for(std::max(at.line, d->lines)) > place_bits - d->column_bits) {
        const int column_bits = std::max(need, d->column_bits);
        if (bits_for(std::max(at.line, d->lines)) > place_bits - column_bits) return false;
        const std::uint64_t old_mask = (std::uint64_t{1} << d->column_bits) - 1;
        for (std::size_t k = 0; k < d->points.size(); ++k) {
            tracked& t            = d->points[k];
            const std::uint64_t p = t.place();
            t.set_place((p >> d->column_bits) << column_bits | (p & old_mask));
        }
        if (d->second_set != ~0ull)
            d->second_set =
                (d->second_set >> d->column_bits) << column_bits | (d->second_set & old_mask);
        d->column_bits = column_bits;
    }
    d->lines = std::max(d->lines, at.line);
    *place   = static_cast<std::uint64_t>(at.line) << d->column_bits |
             static_cast<std::uint64_t>(at.column);
    return true;
}

int set_of(const duplicates& d, std::uint64_t place)
{
    return place < d.second_set ? 0 : 1;
}

text_place unpack(const duplicates& d, std::uint64_t place)
{
    return {static_cast<long long>(place >> d.column_bits),
            static_cast<long long>(place & ((std::uint64_t{1} << d.column_bits) - 1))};
}

// A duplicate found: the place of the point and of the earlier one.
struct found_pair {
    std::uint64_t point, earlier;
};

// Keeps the validate_max_located earliest of the pairs offered (by the
// place of the repeat: the first in input order).
void keep_earliest(std::vector<found_pair>* kept, found_pair p)
{
    if (kept->size() == validate_max_located && p.point > kept->back().point) return;
    kept->insert(std::upper_bound(
                     kept->begin(), kept->end(), p,
                     [](const found_pair& a, const found_pair& b) { return a.point < b.point; }),
                 p);
    if (kept->size() > validate_max_located) kept->pop_back();
}

} // namespace

void track(duplicates* d, input_validation* r, const point_place& place, const double xy[2],
           bool keep_all)
{
    if (d->stopped) {
        if (keep_all && static_cast<long long>(d->after[place.set].size()) < solve_max_points)
            d->after[place.set].push_back({xy[0], xy[1]});
        return;
    }
    std::uint64_t packed;
    if (static_cast<long long>(d->points.size()) >= validate_max_tracked ||
        !pack(d, place.place, &packed)) {
        d->stopped     = true;
        r->all_tracked = false;
        track(d, r, place, xy, keep_all);
        return;
    }
    if (place.set == 1 && d->second_set == ~0ull) d->second_set = packed;
    d->points.push_back(tracked::of(bits(xy[0]), bits(xy[1]), packed));
}

// Finds the duplicates among the tracked points: each block sorted by
// point, then the blocks merged, so that equal points meet, with a heap of
// one entry a block. Within a set every point after the first of its value
// repeats that first one; a point of the second set whose value the first
// set holds is shared, with the first set's first point of that value.
void find_duplicates(duplicates& d, input_validation* r)
{
    chunked<tracked>& ps = d.points;
    for (std::size_t k = 0; k < ps.blocks(); ++k)
        std::sort(ps.block(k), ps.block(k) + ps.block_length(k), key_less);
    struct cursor {
        std::size_t block, at;
    };
    const auto later = [&ps](const cursor& a, const cursor& b) {
        return key_less(ps.block(b.block)[b.at], ps.block(a.block)[a.at]);
    };
    std::vector<cursor> heap;
    for (std::size_t k = 0; k < ps.blocks(); ++k)
        if (ps.block_length(k) > 0) heap.push_back({k, 0});
    std::make_heap(heap.begin(), heap.end(), later);
    std::vector<found_pair> repeats[2], shares;
    bool any               = false;
    tracked current        = {};
    std::uint64_t first[2] = {};
    bool seen[2]           = {};
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        cursor c        = heap.back();
        const tracked t = ps.block(c.block)[c.at];
        if (++c.at < ps.block_length(c.block)) {
            heap.back() = c;
            std::push_heap(heap.begin(), heap.end(), later);
        } else {
            heap.pop_back();
        }
        if (!any || !same_point(t, current)) {
            any     = true;
            current = t;
            seen[0] = seen[1] = false;
        }
        const std::uint64_t place = t.place();
        const int j               = set_of(d, place);
        if (!seen[j]) {
            seen[j]  = true;
            first[j] = place;
        } else {
            ++r->repeated[j];
            keep_earliest(&repeats[j], {place, first[j]});
        }
        if (j == 1 && seen[0]) {
            ++r->shared;
            keep_earliest(&shares, {place, first[0]});
        }
    }
    // The points' numbers in their sets: how many of the set come before.
    std::vector<std::uint64_t> asked;
    for (const std::vector<found_pair>* v : {&repeats[0], &repeats[1], &shares})
        for (const found_pair& p : *v) {
            asked.push_back(p.point);
            asked.push_back(p.earlier);
        }
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    // Each point counts for the first asked place of its set after it, and
    // through it for every later one of that set.
    std::vector<long long> before(asked.size(), 0);
    for (std::size_t k = 0; k < ps.blocks(); ++k) {
        const tracked* b = ps.block(k);
        for (std::size_t i = 0; i < ps.block_length(k); ++i) {
            const std::uint64_t place = b[i].place();
            const std::size_t at      = static_cast<std::size_t>(
                std::upper_bound(asked.begin(), asked.end(), place) - asked.begin());
            if (at < asked.size() && set_of(d, asked[at]) == set_of(d, place)) ++before[at];
        }
    }
    for (std::size_t k = 1; k < asked.size(); ++k)
        if (set_of(d, asked[k]) == set_of(d, asked[k - 1])) before[k] += before[k - 1];
    const auto named = [&](std::uint64_t place) {
        const std::size_t k = static_cast<std::size_t>(
            std::lower_bound(asked.begin(), asked.end(), place) - asked.begin());
        return point_place{set_of(d, place), before[k] + 1, unpack(d, place)};
    };
    for (int j = 0; j < 2; ++j)
        for (const found_pair& p : repeats[j])
            r->repeats[j].push_back({named(p.point), named(p.earlier)});
    for (const found_pair& p : shares)
        r->shares.push_back({named(p.point), named(p.earlier)});
}

// The tracked points back in input order, into the solver's points, each
// block released once read.
void hand_over(duplicates& d, halfcut_points* points, int* over)
{
    chunked<tracked>& ps = d.points;
    for (std::size_t k = 0; k < ps.blocks(); ++k) {
        tracked* b = ps.block(k);
        std::sort(b, b + ps.block_length(k),
                  [](const tracked& a, const tracked& c) { return a.place() < c.place(); });
        for (std::size_t i = 0; i < ps.block_length(k); ++i) {
            const int j            = set_of(d, b[i].place());
            const std::uint64_t xb = b[i].x(), yb = b[i].y();
            double x, y;
            std::memcpy(&x, &xb, sizeof x);
            std::memcpy(&y, &yb, sizeof y);
            if (static_cast<long long>(points->points[j].size()) < solve_max_points)
                points->points[j].push_back({x, y});
            else if (over && *over < 0)
                *over = j;
        }
        ps.release(k);
    }
    for (int j = 0; j < 2; ++j) {
        for (std::size_t k = 0; k < d.after[j].size(); ++k) {
            if (static_cast<long long>(points->points[j].size()) < solve_max_points)
                points->points[j].push_back(d.after[j][k]);
            else if (over && *over < 0)
                *over = j;
        }
    }
}
