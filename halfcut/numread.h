#pragma once
#include <cstddef>
#include <cstdio>

// Number reading for halfcut's input and answer files. The files are opened in
// binary mode and the text rules are applied here, so that the same bytes give
// the same values on every platform and C runtime:
//   - a byte 0x1A ends the file: it is never consumed, so every later read
//     stops at it as well;
//   - white space is space, \t, \n, \v, \f and \r (so CR LF needs no
//     translation); every other byte, NUL and bytes >= 0x80 included, is text.
//
// Both readers skip white space, then take the longest run of bytes that is,
// or begins, a number of their grammar, and leave the byte that stops the run
// unconsumed, so that it starts the next read. The value is that run when it
// is a complete number; otherwise the read is not_a_number.

// A file read through a buffer that the caller provides, so that a number is
// scanned in memory rather than a byte at a time through the C runtime. The
// fields belong to the functions below.
struct text_reader {
    std::FILE* file;
    char* buffer;
    std::size_t capacity; // bytes of the file the buffer holds at most
    std::size_t next;     // buffer[next, end) is read from the file, not yet consumed
    std::size_t end;      // buffer[end] is a NUL that stops every scan
    long long base;       // bytes consumed before buffer[0]
    bool ended;           // nothing follows buffer[end): end of file, read error or 0x1A
    bool failed;          // of which a read error: the file's end is not known
    bool at_1a;           // of which a byte 0x1A
    long long run_start;  // where the last read that was not_a_number found its
                          // first byte, after white space (see text_at)
    int reads;            // reads of the file so far
};

// Buffer size for a reader: 64 KiB of the file and the stopping NUL. A number
// that fits in the buffer is scanned in place; a longer one is read in bounded
// memory all the same. The first reads ask for 16 KiB only (see refill).
constexpr std::size_t text_buffer_size = 64 * 1024 + 1;

// Makes r read f from its current position through buffer[0, size), size >= 2,
// which holds up to size - 1 bytes of the file (1 MiB at most) and the NUL. r
// reads f's descriptor directly, bypassing the C runtime's buffer (which is
// never allocated), and ahead of what it consumes: nothing else may read f
// while r is in use. Does not allocate.
void attach_reader(text_reader* r, std::FILE* f, char* buffer, std::size_t size);

// Number of bytes r has consumed since it was attached: where a value's read
// begins (the input reader reports where reading stopped with it).
inline long long bytes_consumed(const text_reader* r)
{
    return r->base + static_cast<long long>(r->next);
}

// For checkers explain, which shows the text where reading stopped from the
// same pass: copies up to n bytes of the file from byte offset from (counted
// as bytes_consumed counts) into out, reading ahead as needed but consuming
// nothing. Returns how many were copied (fewer where the file ends, or where
// the bytes not yet consumed fill the buffer and n is more), or -1
// when the buffer no longer holds the byte at from: a run longer than the
// buffer, or bytes consumed before a read that moved the buffer on.
long long text_at(text_reader* r, long long from, char* out, std::size_t n);

// For the fuzzers only (fuzz/numread_fuzz.cpp walks arbitrary bytes and goes
// on past a byte that cannot start a value); halfcut never skips a byte.
// Consumes one byte; returns false, consuming nothing, where the file ends
// (end of file, read error or 0x1A).
bool skip_byte(text_reader* r);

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
