#pragma once
#include <cstdio>

// Number reading for halfcut's input and answer files. The files are opened in
// binary mode and the text rules are applied here, so that the same bytes give
// the same values on every platform and C runtime:
//   - a byte 0x1A ends the file: it is pushed back, never consumed, so every
//     later read stops at it as well;
//   - white space is space, \t, \n, \v, \f and \r (so CR LF needs no
//     translation); every other byte, NUL and bytes >= 0x80 included, is text.
//
// Both readers skip white space, then take the longest run of bytes that is,
// or begins, a number of their grammar, and push back the byte that stops the
// run so that it starts the next read. The value is that run when it is a
// complete number; otherwise the read is not_a_number.

// Outcome of one read.
enum class read_status {
    value,        // a number was read and stored
    end,          // end of file, read error or 0x1A before any byte of a value
    not_a_number, // a value is present but is not (or not wholly) a number
};

// Reads the next floating-point value from f:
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
read_status read_double(std::FILE* f, double* value);

// Reads the next count from f: count := [sign] digits, with the same run and
// push-back rule ("2.5" gives 2 and leaves ".5"). Counts beyond the 64-bit
// range saturate to INT64_MAX or INT64_MIN. On end or not_a_number *value is
// left unchanged. Does not allocate.
read_status read_count(std::FILE* f, long long* value);
