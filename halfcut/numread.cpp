#include "numread.h"

#include <fast_float/fast_float.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

namespace
{

// Significant digits kept from a decimal; the rest only sets a sticky digit.
//
// Why 768 is enough: rounding to binary64 is decided by where the value lies
// among the doubles and the midpoints between neighbouring doubles. Each of
// those is m * 2^e with m odd, m < 2^54 and e >= -1075. For e < 0 it is
// m * 5^-e / 10^-e, whose significant digits are those of m * 5^-e (odd, so
// no trailing zeros): at most digits((2^54 - 1) * 5^1075) = 768. For e >= 0
// it is an integer below 2^1024 (309 digits). Let t be the first 768 significant
// digits of a longer decimal x with a nonzero digit dropped, and u the unit of
// t's last digit. Then t < x < t + u, and no number with at most 768
// significant digits lies strictly between t and t + u, so neither a double
// nor a midpoint does: x rounds like t followed by one more digit 1.
constexpr int kKeptDigits = 768;

// The converter reads this many significant digits exactly before applying a
// sticky rule of its own; the kept digits plus the sticky digit must fit, so
// that the text handed over is converted as written.
static_assert(std::size_t(kKeptDigits) + 1 <= fast_float::binary_format<double>::max_digits(),
              "kept digits plus the sticky digit must be read exactly by the converter");

// Decimal exponents saturate here. Either term of the final exponent stays
// within this bound, so their sum cannot overflow a 64-bit integer.
constexpr long long kExponentLimit = 1000000000000000000LL;

// Scientific exponent at which the result is decided whatever the digits:
// values from 1e309 up are infinite and values below 1e-324 (less than half
// the smallest subnormal) are zero. Clamping to this range keeps the text
// short without changing the rounding.
constexpr long long kScientificLimit = 400;

constexpr int kEndOfFileByte = 0x1A;

bool is_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

// ASCII-only, so that no locale has a say.
int to_lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Next byte of f, or EOF at the end of the file, on a read error or at a
// 0x1A. The 0x1A is pushed back, so that it ends every later read too.
int next_byte(std::FILE* f)
{
    int c = std::getc(f);
    if (c == kEndOfFileByte) {
        std::ungetc(c, f);
        return EOF;
    }
    return c;
}

// Returns the byte that stopped a run to the stream, where it starts the next
// read. Only one byte is ever pending, which ungetc guarantees.
void push_back(int c, std::FILE* f)
{
    if (c != EOF) std::ungetc(c, f);
}

int skip_space(std::FILE* f)
{
    int c;
    do
        c = next_byte(f);
    while (is_space(c));
    return c;
}

// Moves a decimal exponent by one, saturating at +-kExponentLimit.
void saturating_step(long long* x, int step)
{
    if ((step > 0 && *x < kExponentLimit) || (step < 0 && *x > -kExponentLimit)) *x += step;
}

// Consumes the bytes of word (lower case) that follow while they match, c
// being the first byte not yet consumed; leaves in c the byte that stopped the
// match. Returns the number of bytes matched.
int match_word(std::FILE* f, const char* word, int* c)
{
    int matched = 0;
    while (word[matched] != '\0' && to_lower(*c) == word[matched]) {
        ++matched;
        *c = next_byte(f);
    }
    return matched;
}

// Rounds the decimal +-digits[0..count) * 10^exponent to binary64. digits has
// no leading zero and room for one byte more than count.
double convert(bool negative, char* digits, int count, bool sticky, long long exponent)
{
    if (count == 0) {
        digits[0] = '0';
        count     = 1;
        exponent  = 0;
    } else if (sticky) {
        digits[count++] = '1';
        --exponent;
    }
    long long scientific = exponent + count - 1;
    if (scientific > kScientificLimit) scientific = kScientificLimit;
    if (scientific < -kScientificLimit) scientific = -kScientificLimit;
    exponent = scientific - (count - 1);

    // "-" digits "e" exponent: the exponent has at most four digits here.
    char text[1 + kKeptDigits + 1 + 2 + 8];
    char* p = text;
    if (negative) *p++ = '-';
    for (int i = 0; i < count; ++i)
        *p++ = digits[i];
    *p++ = 'e';
    if (exponent < 0) {
        *p++     = '-';
        exponent = -exponent;
    }
    char reversed[8];
    int n = 0;
    do {
        reversed[n++] = char('0' + exponent % 10);
        exponent /= 10;
    } while (exponent != 0);
    while (n > 0)
        *p++ = reversed[--n];

    // Out-of-range results come back as infinity or zero; some versions of the
    // converter also flag them with result_out_of_range, which is no error here.
    double value = 0;
    fast_float::from_chars(text, p, value);
    return value;
}

} // namespace

read_status read_double(std::FILE* f, double* value)
{
    int c = skip_space(f);
    if (c == EOF) return read_status::end;

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c        = next_byte(f);
    }

    if (to_lower(c) == 'i') {
        bool complete = match_word(f, "inf", &c) == 3;
        if (complete && to_lower(c) == 'i') {
            // "inf" is complete, but the run goes on while it can still grow
            // into "infinity".
            complete = match_word(f, "inity", &c) == 5;
        }
        push_back(c, f);
        if (!complete) return read_status::not_a_number;
        *value = negative ? -std::numeric_limits<double>::infinity()
                          : std::numeric_limits<double>::infinity();
        return read_status::value;
    }
    if (to_lower(c) == 'n') {
        bool complete = match_word(f, "nan", &c) == 3;
        push_back(c, f);
        if (!complete) return read_status::not_a_number;
        *value = negative ? -std::numeric_limits<double>::quiet_NaN()
                          : std::numeric_limits<double>::quiet_NaN();
        return read_status::value;
    }

    // The value is digits * 10^exponent, digits holding the significant
    // digits with leading zeros dropped, up to kKeptDigits of them.
    char digits[kKeptDigits + 1];
    int count          = 0;
    bool sticky        = false;
    long long exponent = 0;
    bool any_digit     = false;

    while (is_digit(c)) {
        any_digit = true;
        if (count < kKeptDigits) {
            if (count > 0 || c != '0') digits[count++] = char(c);
        } else {
            sticky |= c != '0';
            saturating_step(&exponent, 1);
        }
        c = next_byte(f);
    }
    if (c == '.') {
        c = next_byte(f);
        while (is_digit(c)) {
            any_digit = true;
            if (count < kKeptDigits) {
                if (count > 0 || c != '0') digits[count++] = char(c);
                saturating_step(&exponent, -1);
            } else {
                sticky |= c != '0';
            }
            c = next_byte(f);
        }
    }
    if (!any_digit) {
        // "", "." or a sign alone: the run cannot be a number.
        push_back(c, f);
        return read_status::not_a_number;
    }

    if (c == 'e' || c == 'E') {
        c                 = next_byte(f);
        bool exp_negative = false;
        if (c == '+' || c == '-') {
            exp_negative = c == '-';
            c            = next_byte(f);
        }
        if (!is_digit(c)) {
            // "1e" and "1e+" begin a number but are not one.
            push_back(c, f);
            return read_status::not_a_number;
        }
        long long written = 0;
        while (is_digit(c)) {
            if (written < kExponentLimit / 10) written = written * 10 + (c - '0');
            c = next_byte(f);
        }
        exponent += exp_negative ? -written : written;
    }
    push_back(c, f);

    *value = convert(negative, digits, count, sticky, exponent);
    return read_status::value;
}

read_status read_count(std::FILE* f, long long* value)
{
    int c = skip_space(f);
    if (c == EOF) return read_status::end;

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c        = next_byte(f);
    }
    if (!is_digit(c)) {
        push_back(c, f);
        return read_status::not_a_number;
    }

    // The magnitude saturates at 2^63, the largest any count can need.
    constexpr std::uint64_t cap = std::uint64_t(1) << 63;
    std::uint64_t magnitude     = 0;
    while (is_digit(c)) {
        unsigned d = unsigned(c - '0');
        magnitude  = magnitude <= (cap - d) / 10 ? magnitude * 10 + d : cap;
        c          = next_byte(f);
    }
    push_back(c, f);

    if (negative)
        *value = magnitude == cap ? std::numeric_limits<long long>::min()
                                  : -static_cast<long long>(magnitude);
    else
        *value = magnitude >= cap ? std::numeric_limits<long long>::max()
                                  : static_cast<long long>(magnitude);
    return read_status::value;
}
