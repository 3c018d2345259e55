#pragma once

#include "text_source.h"

#include <cstddef>

// The grammar of the numbers in halfcut's input and answer files, over the
// text of halfcut/text_source.h (its white space and its 0x1A).
//
// Both readers skip white space, then take the longest run of bytes that is,
// or begins, a number of their grammar, and leave the byte that stops the run
// unconsumed, so that it starts the next read. The value is that run when it
// is a complete number; otherwise the read is not_a_number.

// Outcome of one read.
enum class read_status {
    value,        // a number was read and stored
    end,          // end of file, read error or 0x1A before any byte of a value
                  // (r->failed tells a read error apart)
    not_a_number, // a value is present but is not (or not wholly) a number
};

// Reads the next floating-point value from r:
//   value   := [sign] (decimal | infinity | nan)
//   sign    := "+" | "-"
//   decimal := digits ["." [digits]] [exponent] | "." digits [exponent]
//   exponent:= ("e" | "E") [sign] digits
//   infinity:= "inf" | "infinity"    (any case)
//   nan     := "nan"                 (any case; no "(...)" suffix)
// Hexadecimal forms are not part of the grammar: "0x1p3" is the value 0 with
// "x1p3" left unread. The decimal is rounded to the nearest binary64, ties to
// even, whatever its length; overflow gives a signed infinity and underflow a
// signed zero or a subnormal. On not_a_number the run has been consumed (none
// of it when its first byte cannot start a value); on end or not_a_number
// *value is left unchanged. Does not allocate; memory use does not depend on
// the length of the run.
// Two paths, for speed: a run that fits in the buffer is scanned in place
// (short plain decimals rounded by the reader, the rest by fast_float), and
// a run longer than the buffer is read in bounded memory, its digits kept up
// to what rounding needs. tests/unit/numread_test.cpp drives the first with
// the checker's buffer and the second through tiny buffers (every table) and
// runs longer than the buffer (LongTokens, RunsAsLongAsTheBuffer).
read_status read_double(text_reader* r, double* value);

// Reads the next count from r: count := [sign] digits, with the same run and
// stopping rule ("2.5" gives 2 and leaves ".5"). Counts beyond the 64-bit
// range saturate to INT64_MAX or INT64_MIN. On end or not_a_number *value is
// left unchanged. Does not allocate.
read_status read_count(text_reader* r, long long* value);

// What stands where a read stopped, for a report: the first bytes of the run
// that is not a number, or nothing where the text ends.
struct stop_text {
    char bytes[stop_text_max] = {};
    std::size_t length        = 0;     // bytes[0, length) are the text's
    bool more                 = false; // more bytes follow them
    bool held                 = true;  // false: the run was longer than the buffer; bytes
                                       // then holds its first bytes only, and more is set
    bool at_1a = false;                // the text ends there at a byte 0x1A
    text_place place{};                // where, when r counts lines (count_text_lines)
};

// The text where the last read of r, which returned s (end or not_a_number),
// stopped: for not_a_number the bytes from its run's first byte on (the run
// and what follows it), for end none; and the place, the run's first byte or
// the end. Reads ahead as text_at does, consuming
// nothing; a read error while reading ahead only cuts the bytes short and is
// not recorded as r's (r->failed keeps what the reading found). Call it once
// reading r is over: a read after it may find the end early.
stop_text text_where_stopped(text_reader* r, read_status s);

// The value found where a read stopped, for a report: t's bytes up to the
// first white space, cut to most bytes (most <= stop_text_max - 1).
struct found_value {
    const char* bytes;
    std::size_t length;
    bool more; // the value goes on past bytes[0, length)
};
found_value value_found(const stop_text& t, std::size_t most);
