#pragma once
#include "halfcut.h"
#include "input.h"

#include <cstdio>

// What checkers explain halfcut says of the input: the sets as the judging
// left them, where the reading stopped early, and the values after the
// second set, which halfcut never reads.

// One line per set: its count, the points in the file, left and right of
// the line, and the missing points counted at (0, 0).
void put_sets(std::FILE* out, const halfcut_judgement& j);

// Where the input's reading stopped (j.input.stopped), by line and column
// (read with count_text_lines), the text found there, and what the values
// from there on read as.
void put_stop(std::FILE* out, const halfcut_judgement& j);

// Values counted after the second set's last point, up to
// trailing_values_max, none of them kept.
constexpr long long trailing_values_max = 10000;

struct trailing_values {
    bool known        = false; // the reader reached the second set's end, nothing stopped it
    long long numbers = 0;     // values that read as numbers
    bool at_least     = false; // counting stopped at trailing_values_max
    bool text         = false; // text that is not a number ends them
    bool failed       = false; // a read failed: what follows is not known
};

// Reads on from where r stands, once it has read the second set, counting
// the values as halfcut's reader splits them. Does not allocate.
trailing_values count_trailing(input_reader* r);

// What the values after the second set say of its count, if anything.
void put_trailing(std::FILE* out, const trailing_values& t);
