#pragma once
#include "input.h"
#include "split.h"
#include "text_source.h"

// What checkers explain halfcut learns of the points as the judging reads
// them (input_observer, halfcut.h): each point's side by halfcut's
// double-extended rounding against its exact side (halfcut_exact.h), and
// the places in the input of the points it names. It holds a few points,
// whatever the size of the input.

// How many of the points whose side rounding changed are named, by place.
constexpr int rounding_named_max = 3;

// A point of the input, halfcut's side of it and its exact side, and where
// it stands in the input.
struct watched_point {
    input_item item{};
    int halfcut = 0, exact = 0; // orientations; exact is 0 for a point that is not finite
    bool placed = false;        // place is known
    bool at_y   = false;        // place is that of its y: its x's bytes were no longer held
    text_place place{};         // of its x: for missing points, where reading stopped
};

struct point_watch {
    input_reader* reader = nullptr; // the input's, for the places
    split_count line{};             // the line judged, once started
    bool started = false;
    // Where the judging's next read begins, past its white space; where
    // that read is a set's count, the bytes the buffer holds from there
    // are kept (they hold the x of the set's first point, but where a
    // refill comes between).
    long long next_at = 0;
    bool next_placed  = false; // next_place is known
    text_place next_place{};
    text_mark mark{}; // the last place found by counting on
    std::size_t ahead_length = 0;
    bool first_set_seen      = false; // an item of the first set was seen
    watched_point on_line{};          // the point halfcut found on the line, if it found one
    // Points halfcut counted (the point on the line is not) whose side by
    // its rounding is not their exact one: how many, the first by place,
    // and every counted point's exact side by set.
    long long changed = 0;
    watched_point named[rounding_named_max];
    int named_count      = 0;
    long long left[2]    = {}; // exactly left of the line
    long long right[2]   = {}; // exactly right
    long long on[2]      = {}; // exactly on it
    long long unknown[2] = {}; // not finite: no exact side
};

// Starts a watch of the points read through reader, which must be attached
// at the start of the input and count its lines. Does not allocate.
void start_point_watch(point_watch* w, input_reader* reader);

// The observer's calls (input_observer's start and see). After an item
// the judging reads on from, and before the first, the watch consumes the
// white space that the judging's next read would consume, so that it sees
// where that read begins: the values read and the bytes read are the
// judging's own, and where the judging reads no more it reads nothing.
// Do not allocate.
void watch_line(point_watch* w, const split_count& line);
void watch_item(point_watch* w, const input_item& item);

// The place of the first byte of item's x, which next_input_item has just
// read from r (r's text counting lines) after consuming from bytes, found
// by reading those bytes again as halfcut read them, where r still holds
// them: counts set counts were read before the x (0, 1, or 2 when the
// first set's count came too). Where the bytes of the x are gone, the
// place of its y (at_y). False when neither is held.
bool find_place(const input_reader* r, long long from, int counts, watched_point* p);
