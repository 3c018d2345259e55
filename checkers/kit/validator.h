#pragma once
#include "halfcut_points.h"
#include "input.h"

#include <cstdio>
#include <string>
#include <vector>

// Validation of a halfcut test input in the strict form that a problem setter
// means: two sets, each a count (decimal digits: an integer, 0 or more)
// followed by exactly that many points as x y, every coordinate a plain
// decimal number (an optional "-", digits, optionally "." and digits: no
// "+", exponent, inf, nan or hexadecimal), separated by spaces, tabs and line
// ends (LF or CR LF), with nothing but those after the last point.

// The limits of a given problem; each applies when set.
struct validate_limits {
    long long max_points = -1; // most points a set may have; -1: none
    std::string max_abs;       // largest absolute coordinate, a plain decimal; empty: none
    bool integers = false;     // coordinates must be integers (no ".")
};

// Which rule the first problem breaks.
enum class validate_rule {
    none,
    ends_early,       // the file ends where a count or a coordinate is due
    count_form,       // a count that is not decimal digits
    count_limit,      // a count above max_points (or beyond 64 bits)
    coordinate_form,  // a coordinate that is not a plain decimal number
    not_integer,      // a coordinate with a "." while integers are required
    coordinate_limit, // a coordinate whose absolute value exceeds max_abs
    too_long,         // a value longer than validate_max_value bytes
    bad_space,        // white space other than space, tab, LF, CR LF (\v, \f)
    bare_cr,          // a carriage return not followed by a line feed
    trailing,         // text after the last point
};

// Longest value accepted, in bytes: longer ones are reported, never held.
constexpr std::size_t validate_max_value = 1000;

// Points whose duplicates are looked for, 22 bytes each (440 MB at most);
// later points are not checked.
constexpr long long validate_max_tracked = 20000000;

// Duplicates located, of each kind (repeats in each set, points shared by
// both); the rest are only counted.
constexpr std::size_t validate_max_located = 3;

// A point of the input and where its x starts.
struct point_place {
    int set         = 0;
    long long index = 0; // in its set, from 1
    text_place place{};  // line and column, from 1 (bytes)
};

// A point equal to an earlier one: a repeat within its set, or a point of
// the second set that occurs in the first.
struct duplicate_point {
    point_place point, earlier;
};

struct input_validation {
    validate_rule rule = validate_rule::none; // none: the input is valid
    text_place place{};                       // where the problem starts, from 1 (bytes)
    std::string found; // the bytes found there (stop_text_max - 1 at most), escaped
    std::string item;  // what was due there: "the count of the first set", "x of point 3 of ..."

    long long n[2]        = {};              // the counts read
    long long repeated[2] = {};              // points equal to an earlier point of the same set
    long long shared      = 0;               // points of the second set that occur in the first
    bool all_tracked      = true;            // duplicates were looked for among all the points
    long long tracked     = 0;               // the points they were looked for among
    std::vector<duplicate_point> repeats[2]; // the first validate_max_located of repeated[j]
    std::vector<duplicate_point> shares;     // the first validate_max_located of shared

    long long bytes_read = 0; // bytes of the file consumed: the problem is found
                              // within a bounded number of bytes past its place
    bool read_failed = false; // a read of the file failed: no verdict on it
};

// Reads f to its end (or to the first problem, with at most
// validate_max_value + 1 bytes past the start of the value that holds it)
// through halfcut's byte source (halfcut/text_source.h), so that its text
// rules and read retries are halfcut's, and validates it. A byte 0x1A, where
// halfcut's text ends, is a byte of the value it stands in. When points is
// not null, the points of a valid input are kept there, each coordinate the
// value halfcut's reader gives its text, up to solve_max_points a set (*over
// then names the set, else -1). Memory is bounded: no value is held past
// validate_max_value bytes, and duplicates are looked for among the first
// validate_max_tracked points, in 22 bytes each (the same bytes then hold
// the points for the solver). Not reentrant: the reader's buffer is one for
// the process.
input_validation validate_input(std::FILE* f, const validate_limits& limits, halfcut_points* points,
                                int* over);

// Where and why halfcut stops reading an input (p, from halfcut/input.h, read
// with its lines counted: count_text_lines), in validate's terms: the line
// and column of the value where halfcut stopped, the text found there (none
// at the end of the file), what was due there and the rule (ends_early,
// count_form or coordinate_form). Reads nothing: the reading that stopped
// keeps what it found.
input_validation locate_stop(const input_progress& p);

// Whether text is a plain decimal number: ["-"] digits ["." digits].
bool plain_decimal(const std::string& text);
