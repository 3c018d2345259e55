#pragma once

#include "text_source.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
// Two paths, for speed: a run that fits in the buffer is scanned in place,
// once (the fast path below, then read_double_rest), and a run longer than
// the buffer is read in bounded memory, its digits kept up to what rounding
// needs. tests/unit/numread_test.cpp drives the first with the checker's
// buffer and the second through tiny buffers (every table) and runs longer
// than the buffer (LongTokens, RunsAsLongAsTheBuffer).
inline read_status read_double(text_reader* r, double* value);

// read_double past its fast path, for read_double only: the run from p, the
// first byte after white space in r's buffer, whose sign and digits the fast
// path has scanned up to q, with m the integer their first 19 digits make
// (wrapped past them) and point the byte after the integer digits (a '.'
// when the run has one). Takes the rest of the run from q and rounds it, or
// reads it again where the scan cannot decide.
read_status read_double_rest(text_reader* r, double* value, const char* p, const char* point,
                             const char* q, std::uint64_t m);

// +-m * 10^exponent rounded to binary64, for read_double only: m < 10^19 is
// the integer that the significant digits of the decimal text
// [first, last) make (as the converter takes it: no '+'), which the
// converter reads whole only where the integer steps cannot decide (see
// numread.cpp).
double round_short_decimal(bool negative, std::uint64_t m, long long exponent, const char* first,
                           const char* last);

// The value of a decimal digit, or more than 9 for any other byte.
inline unsigned decimal_digit_value(char c)
{
    return unsigned(static_cast<unsigned char>(c)) - '0';
}

// The digits of a decimal, scanned in a reader's buffer from its first byte
// after the sign, where a NUL stops the scan: an integer part, then a '.'
// and a fraction, either of them empty.
struct decimal_digits {
    const char* point; // the byte after the integer part: a '.' when there is one
    const char* end;   // the byte after the digits
    std::uint64_t m;   // the integer the digits make; it wraps past 19 of them
};

// Whether the eight bytes of x (the first in the lowest byte) are all decimal
// digits: each byte's high nibble is 3, and adding 6 to its low nibble does
// not carry into the high one.
inline bool eight_digits(std::uint64_t x)
{
    constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0, six = 0x0606060606060606;
    return ((x & high) | (((x + six) & high) >> 4)) == 0x3333333333333333;
}

// The integer eight digits make, the first in the lowest byte: pairs, then
// fours, then the eight, each step one multiplication.
inline std::uint64_t eight_digits_value(std::uint64_t x)
{
    x = (x & 0x0F0F0F0F0F0F0F0F) * 2561 >> 8;
    x = (x & 0x00FF00FF00FF00FF) * 6553601 >> 16;
    return (x & 0x0000FFFF0000FFFF) * 42949672960001 >> 32;
}

// Scans from q, where end is the NUL after the bytes held. A fraction of
// eight digits or more is taken eight at a time: "%.17g" writes 16 or 17 of
// them, the usual coordinate 6, which costs one test more.
inline decimal_digits scan_decimal_digits(const char* q, const char* end)
{
    // m wraps past 19 digits (unsigned arithmetic), but then it is not used.
    std::uint64_t m = 0;
    for (unsigned d; (d = decimal_digit_value(*q)) <= 9; ++q)
        m = m * 10 + d;
    const char* const point = q;
    if (*q == '.') {
        ++q;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        for (std::uint64_t x; end - q >= 8 && (std::memcpy(&x, q, 8), eight_digits(x)); q += 8)
            m = m * 100000000 + eight_digits_value(x);
#else
        static_cast<void>(end);
#endif
        for (unsigned d; (d = decimal_digit_value(*q)) <= 9; ++q)
            m = m * 10 + d;
    }
    return {point, q, m};
}

// Platform hazard: the fast path's one division must be rounded once, to
// binary64. The x87 (32-bit x86 without SSE2, FLT_EVAL_METHOD 2) would round
// it to its 64-bit significand first, a double rounding that can miss the
// nearest double, and g++ keeps such a quotient in a register without
// rounding it at all. So the division is made only where binary64 operations
// are evaluated in binary64 (FLT_EVAL_METHOD 0 or 1: SSE2 on x86-64, Windows
// x64 included, and aarch64); on the x87 every decimal is rounded in
// integers (round_short_decimal, read_double_rest). No fused operation is
// involved.
#if defined(FLT_EVAL_METHOD) && (FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1)
#define NUMREAD_BINARY64_DIVISION 1

// The powers of ten that binary64 holds exactly.
inline constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
#endif

// -v when negative holds, else v, without a branch: the sign of each
// coordinate is as good as random, and a mispredicted branch costs more than
// the rest of a short number's conversion.
inline double negate_if(bool negative, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits ^= std::uint64_t(negative) << 63;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The fast path, inline so that the caller's loop holds it: white space,
// then a plain decimal of 1 to 19 digits (no exponent) that ends before the
// end of the bytes held (or at the end of the file). A short one is rounded
// with one division (Clinger's fast path): digits d, k of them after the
// point, the integer m they make at most 2^53 and k at most 22. Then m and
// 10^k are both binary64 values exactly (10^k = 5^k 2^k and 5^22 < 2^53),
// and IEEE division rounds the exact quotient m / 10^k, the decimal's value,
// to the nearest binary64, ties to even, in the one rounding mode nothing
// here changes: the correctly rounded value, bit for bit. With no exponent no
// multiplication is ever needed. The others of up to 19 digits are rounded
// in integers by round_short_decimal; every other run goes on in
// read_double_rest from where the scan stopped, a call in tail position, so
// that this part saves no register for it.
inline read_status read_double(text_reader* r, double* value)
{
    const char* const p     = skip_held_space(r->buffer + r->next);
    const bool negative     = *p == '-';
    const bool sign         = negative || *p == '+';
    const decimal_digits s  = scan_decimal_digits(p + sign, r->buffer + r->end);
    const char* const point = s.point;
    const char* const q     = s.end;
    const std::uint64_t m   = s.m;
#ifdef NUMREAD_BINARY64_DIVISION
    {
        const std::ptrdiff_t fraction = *point == '.' ? q - point - 1 : 0;
        const std::ptrdiff_t digits   = q - p - sign - (*point == '.');
        if (digits != 0 && digits <= 19 && m <= std::uint64_t(1) << 53 &&
            fraction < std::ptrdiff_t(sizeof exact_powers_of_ten / sizeof exact_powers_of_ten[0]) &&
            (*q | 0x20) != 'e' && (q != r->buffer + r->end || r->ended)) {
            double v = static_cast<double>(m); // exact: m <= 2^53
            if (fraction > 0) v /= exact_powers_of_ten[fraction];
            r->next = static_cast<std::size_t>(q - r->buffer);
            *value  = negate_if(negative, v); // -0 for "-0"
            return read_status::value;
        }
    }
#endif
    // The other plain decimals of up to 19 digits, rounded in integers. (The
    // two tests share no terms: sharing them measured slower.)
    const bool has_point        = *point == '.';
    const std::ptrdiff_t digits = q - p - sign - has_point;
    if (digits > 0 && digits <= 19 && (*q | 0x20) != 'e' && (q != r->buffer + r->end || r->ended)) {
        r->next = static_cast<std::size_t>(q - r->buffer);
        *value  = round_short_decimal(negative, m, has_point ? point + 1 - q : 0,
                                     negative ? p : p + sign, q);
        return read_status::value;
    }
    return read_double_rest(r, value, p, point, q, m);
}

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
