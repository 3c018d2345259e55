#pragma once
#include "text_source.h"

// Names of the places of a halfcut input, for every report that points into
// one: what stands there (a count, a point, a coordinate) in halfcut's words
// for the sets (halfcut_words.h), and its line and column. Indices, lines and
// columns are written as plain decimals, each counted from 1, so that a place
// reads the same in every report. Each name is NUL-terminated in a fixed
// buffer; none allocates.

struct place_name {
    char text[112];
};

// "the count of the first set".
place_name count_name(int set);

// "point 3 of the second set".
place_name point_name(int set, long long index);

// "x of point 3 of the second set", "y of ..." when y is set.
place_name coordinate_name(int set, long long index, bool y);

// What is due at a value of the input: the count of the set (index 0), else
// the x (or y) of its point index.
place_name value_name(int set, long long index, bool y);

// Points from to to (1 <= from <= to) of one set: "point 3", "points 3 and
// 4", "points 3 to 9", then " of the first set" unless set is negative (a
// set the sentence has named already).
place_name points_name(int set, long long from, long long to);

// "line 2, column 7".
place_name line_column(text_place p);
