#pragma once
#include "halfcut_points.h"
#include "validator.h"

#include <cstdint>
#include <cstring>

// The duplicate search of checkers validate halfcut: every point met is kept
// in 22 bytes, and the repeats and shared points are found once the input
// is read. The same bytes then hold the points for the solver.

// A point of the input as the duplicate search keeps it, 22 bytes: its
// coordinates' bits, and where its x starts in 48 bits, the line in the high
// bits and the column in the low `column_bits` (duplicates::column_bits).
// Input order is the order of places. Bytes, not words, so that an array of
// them has no padding; the place's bytes are stored low first on every
// platform.
struct tracked {
    unsigned char bytes[22];

    std::uint64_t word(int at) const
    {
        std::uint64_t v;
        std::memcpy(&v, bytes + at, sizeof v);
        return v;
    }
    std::uint64_t x() const { return word(0); }
    std::uint64_t y() const { return word(8); }
    std::uint64_t place() const
    {
        std::uint64_t v = 0;
        for (int k = 5; k >= 0; --k)
            v = v << 8 | bytes[16 + k];
        return v;
    }
    void set_place(std::uint64_t v)
    {
        for (int k = 0; k < 6; ++k, v >>= 8)
            bytes[16 + k] = static_cast<unsigned char>(v & 0xff);
    }
    static tracked of(std::uint64_t x, std::uint64_t y, std::uint64_t place)
    {
        tracked t;
        std::memcpy(t.bytes, &x, sizeof x);
        std::memcpy(t.bytes + 8, &y, sizeof y);
        t.set_place(place);
        return t;
    }
};
static_assert(sizeof(tracked) == 22, "a tracked point is 22 bytes");
constexpr int place_bits = 48;

// The points met so far, for the duplicates among the first
// validate_max_tracked of them, in blocks (chunked: growing never copies,
// so that 22 bytes a point is all they take).
struct duplicates {
    chunked<tracked> points;
    int column_bits          = 20;    // widened, every place packed anew, by a line past 1 MiB
    long long lines          = 0;     // the highest line packed so far
    std::uint64_t second_set = ~0ull; // the place of the second set's first point
    bool stopped             = false; // tracking stopped: the limit, or a place beyond 64 bits
    chunked<point_xy> after[2];       // the points past it, for the solver only
};

// Keeps a point for the duplicate search; past its limit, only for the
// solver (keep_all), up to solve_max_points a set.
void track(duplicates* d, input_validation* r, const point_place& place, const double xy[2],
           bool keep_all);

// Counts and locates the duplicates among the tracked points into *r.
void find_duplicates(duplicates& d, input_validation* r);

// The tracked points back in input order, into the solver's points, each
// block released once read; *over (when not null) names the first set cut at
// solve_max_points.
void hand_over(duplicates& d, halfcut_points* points, int* over);
