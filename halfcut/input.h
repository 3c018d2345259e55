#pragma once
#include "numread.h"
#include "utf8_file.h"

#include <cstdio>

// The points of a halfcut input file, one at a time, as halfcut reads them:
// for set 0, then set 1, a count and then that many points as x y. At the
// first value that cannot be read (end of file or text that is not a number)
// reading stops having any effect: that value and every value after it are
// zero. So the rest of a set whose count was read becomes points at (0, 0),
// which come as one item with their number, and the sets after it are empty.
// Nothing is stored: memory does not depend on the number of points.

// One item of the input: a point present in the file, or the run of points
// at (0, 0) that the count of a set adds after reading stopped.
struct input_item {
    int set;         // 0 or 1
    long long index; // the (first) point's index in its set, from 1
    long long count; // 1 for a point present; the number of missing points
    double x, y;     // the point; (0, 0) for missing points
    bool missing;    // the points were not in the file
};

// How far the input has been read.
struct input_progress {
    long long n[2]        = {};    // the counts as read; 0 until read, and for a set never read
    long long present[2]  = {};    // points of each set that the file held (a lone x included)
    bool stopped          = false; // reading stopped at a value that could not be read
    read_status stop      = read_status::value; // why: read_status::end or not_a_number
    long long stop_offset = 0;     // bytes of the file consumed before that value's read
    int stop_set          = 0;     // the set, and the point's index (0 for its count),
    long long stop_index  = 0;     // being read when reading stopped
    bool stop_at_y        = false; // it stopped at the point's y: x was read
    bool read_failed      = false; // a read of the file failed: its end is not known
    stop_text found{};             // what stands there, from the same pass (numread.h)
};

// A reader of the input's points. The fields belong to the functions below.
struct input_reader {
    text_reader text;
    int set;        // the set being read: 0, 1, or 2 when both are done
    long long next; // index of the next point of that set, from 1; 0 before its count
    input_progress progress;
};

// Opens path (UTF-8 on Windows too, see platform/utf8_file.h) for reading in
// binary mode: the number reader applies the text
// rules itself, so the same bytes read the same on every platform. Returns
// nullptr when the file cannot be opened or is a directory (Linux would open
// one), and sets *fault when given. Close the file with std::fclose.
std::FILE* open_input_file(const char* path, file_fault* fault = nullptr);

// Makes r read the input from f through buffer (see attach_reader). Does not
// allocate.
void attach_input(input_reader* r, std::FILE* f, char* buffer, std::size_t size);

// The next item of the input, in the order halfcut judges them. Returns false
// when there is none left: both sets are done. Does not allocate.
bool next_input_item(input_reader* r, input_item* item);
