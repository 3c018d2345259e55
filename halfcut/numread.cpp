#include "numread.h"

#include <fast_float/fast_float.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace
{

// Significant digits kept from a decimal read in bounded memory; the rest only
// sets a sticky digit.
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

// Most bytes a reader's buffer holds, whatever its size: a run that fits is
// handed to the converter as it stands. The converter stops accumulating an
// explicit exponent once it passes 2^28; a run this much shorter moves the
// decimal point too little for that to matter, as the value lies far outside
// the range of binary64 either way. Longer runs are read in bounded memory.
constexpr std::size_t kLargestCapacity = std::size_t(1) << 20;

constexpr int kEndOfFileByte = 0x1A;

// White space: ' ', \t, \n, \v, \f or \r, looked up in a bit set.
bool is_space(char c)
{
    constexpr std::uint64_t spaces =
        1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\v' | 1ull << '\f' | 1ull << '\r';
    const unsigned u = static_cast<unsigned char>(c);
    return u <= ' ' && (spaces >> u & 1) != 0;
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

// Reads more of the file after the bytes held, first moving the unconsumed
// ones to the front of the buffer. Returns whether any byte came. The buffer
// ends before a 0x1A, and nothing after it is ever read.
bool refill(text_reader* r)
{
    if (r->ended) return false;
    if (r->next > 0) {
        const std::size_t held = r->end - r->next;
        std::memmove(r->buffer, r->buffer + r->next, held);
        r->base += static_cast<long long>(r->next);
        r->next = 0;
        r->end  = held;
    }
    const std::size_t room = r->capacity - r->end;
    if (room == 0) return false;
    char* const at  = r->buffer + r->end;
    std::size_t got = std::fread(at, 1, room, r->file);
    if (got < room) r->ended = true; // end of file or a read error
    if (const void* stop = std::memchr(at, kEndOfFileByte, got)) {
        got      = static_cast<std::size_t>(static_cast<const char*>(stop) - at);
        r->ended = true;
    }
    r->end += got;
    r->buffer[r->end] = '\0';
    return got > 0;
}

// The next byte, not consumed, or EOF where the file ends.
int peek(text_reader* r)
{
    if (r->next == r->end && !refill(r)) return EOF;
    return static_cast<unsigned char>(r->buffer[r->next]);
}

// Consumes the next byte, which peek has shown, and returns the one after it.
int advance(text_reader* r)
{
    ++r->next;
    return peek(r);
}

// Consumes white space; returns the byte after it, not consumed, or EOF.
int skip_space(text_reader* r)
{
    for (;;) {
        const char* p = r->buffer + r->next;
        while (is_space(*p)) // the NUL after the bytes held stops the scan
            ++p;
        r->next = static_cast<std::size_t>(p - r->buffer);
        if (r->next < r->end) return static_cast<unsigned char>(*p);
        if (!refill(r)) return EOF;
    }
}

// Consumes the digits that follow, handing each stretch of them that lies in
// the buffer to take(first, last). Returns the byte after them, not consumed,
// or EOF.
template <typename Take> int take_digits(text_reader* r, Take take)
{
    for (;;) {
        const char* const first = r->buffer + r->next;
        const char* last        = first;
        while (is_digit(*last))
            ++last;
        take(first, last);
        r->next = static_cast<std::size_t>(last - r->buffer);
        if (r->next < r->end) return static_cast<unsigned char>(*last);
        if (!refill(r)) return EOF;
    }
}

// Moves a decimal exponent by steps of one, saturating at +-kExponentLimit.
void saturating_add(long long* x, long long steps)
{
    if (steps > 0)
        *x = *x < kExponentLimit - steps ? *x + steps : kExponentLimit;
    else
        *x = *x > -kExponentLimit - steps ? *x + steps : -kExponentLimit;
}

// Consumes the bytes of word (lower case) that follow while they match, c
// being the first byte not yet consumed; leaves in c the byte that stopped the
// match, not consumed. Returns the number of bytes matched.
int match_word(text_reader* r, const char* word, int* c)
{
    int matched = 0;
    while (word[matched] != '\0' && to_lower(*c) == word[matched]) {
        ++matched;
        *c = advance(r);
    }
    return matched;
}

// The same match on bytes in memory, which end at a NUL at the latest.
int match_word(const char* p, const char* word)
{
    int matched = 0;
    while (word[matched] != '\0' && to_lower(p[matched]) == word[matched])
        ++matched;
    return matched;
}

double infinity(bool negative)
{
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
}

double not_a_number(bool negative)
{
    return negative ? -std::numeric_limits<double>::quiet_NaN()
                    : std::numeric_limits<double>::quiet_NaN();
}

// Rounds the decimal text [first, last), which the grammar has accepted and
// which has no '+' sign, to binary64.
double convert(const char* first, const char* last)
{
    // Out-of-range results come back as infinity or zero; some versions of the
    // converter also flag them with result_out_of_range, which is no error here.
    double value = 0;
    fast_float::from_chars(first, last, value);
    return value;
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
    return convert(text, p);
}

// One value as a scan of the buffer finds it.
struct scanned {
    const char* stop; // the byte after the run
    read_status status;
    double value;
};

// Scans one value in the buffer from p, a byte that is not white space, up to
// end, where a NUL stops the scan as any other byte would: the caller tells
// whether the run may go on after it.
scanned scan_double(const char* p, const char* end)
{
    scanned s{nullptr, read_status::not_a_number, 0};
    const char* const sign = p;
    bool negative          = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }

    if (!is_digit(*p) && *p != '.') {
        if (to_lower(*p) == 'i') {
            int matched   = match_word(p, "inf");
            bool complete = matched == 3;
            if (complete && to_lower(p[3]) == 'i') {
                // "inf" is complete, but the run goes on while it can still
                // grow into "infinity".
                int more = match_word(p + 3, "inity");
                complete = more == 5;
                matched += more;
            }
            p += matched;
            if (complete) {
                s.status = read_status::value;
                s.value  = infinity(negative);
            }
        } else if (to_lower(*p) == 'n') {
            int matched = match_word(p, "nan");
            p += matched;
            if (matched == 3) {
                s.status = read_status::value;
                s.value  = not_a_number(negative);
            }
        }
        s.stop = p;
        return s;
    }

    // From a digit or a point, the converter's decimal grammar is ours but for
    // two points: it takes no '+', and it ends a number before an exponent
    // that has no digits ("1e", "1e+"), where ours finds no number at all.
    const char* const first               = negative ? sign : p;
    const fast_float::from_chars_result r = fast_float::from_chars(first, end, s.value);
    if (r.ec == std::errc::invalid_argument) {
        // "." not followed by a digit: the run cannot be a number.
        s.stop = p + 1;
        return s;
    }
    p = r.ptr;
    if (*p == 'e' || *p == 'E') {
        // Either a second exponent, which starts the next read, or the
        // number's first, left there for want of digits.
        bool had_exponent = false;
        for (const char* q = first; q != p; ++q)
            had_exponent |= *q == 'e' || *q == 'E';
        if (!had_exponent) {
            ++p;
            if (*p == '+' || *p == '-') ++p;
            s.stop = p;
            return s;
        }
    }
    // Out-of-range results come back as infinity or zero; some versions of the
    // converter also flag them with result_out_of_range, which is no error here.
    s.stop   = p;
    s.status = read_status::value;
    return s;
}

// read_double for a run that does not fit in the buffer, from its first byte
// c, not consumed: the digits are gathered as they come, in memory that does
// not depend on the run's length.
read_status read_long_double(text_reader* r, int c, double* value)
{
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c        = advance(r);
    }

    if (to_lower(c) == 'i') {
        bool complete = match_word(r, "inf", &c) == 3;
        if (complete && to_lower(c) == 'i') complete = match_word(r, "inity", &c) == 5;
        if (!complete) return read_status::not_a_number;
        *value = infinity(negative);
        return read_status::value;
    }
    if (to_lower(c) == 'n') {
        if (match_word(r, "nan", &c) != 3) return read_status::not_a_number;
        *value = not_a_number(negative);
        return read_status::value;
    }

    // The value is digits * 10^exponent, digits holding the significant
    // digits with leading zeros dropped, up to kKeptDigits of them.
    char digits[kKeptDigits + 1];
    int count          = 0;
    bool sticky        = false;
    long long exponent = 0;
    bool any_digit     = false;

    c = take_digits(r, [&](const char* p, const char* last) {
        any_digit |= p != last;
        for (; p != last && count < kKeptDigits; ++p)
            if (count > 0 || *p != '0') digits[count++] = *p;
        // Digits past the kept ones scale the value up.
        saturating_add(&exponent, last - p);
        for (; p != last; ++p)
            sticky |= *p != '0';
    });
    if (c == '.') {
        advance(r);
        c = take_digits(r, [&](const char* p, const char* last) {
            any_digit |= p != last;
            // Fraction digits scale the value down while digits are kept.
            const char* const first = p;
            for (; p != last && count < kKeptDigits; ++p)
                if (count > 0 || *p != '0') digits[count++] = *p;
            saturating_add(&exponent, first - p);
            for (; p != last; ++p)
                sticky |= *p != '0';
        });
    }
    if (!any_digit) return read_status::not_a_number;

    if (c == 'e' || c == 'E') {
        c                 = advance(r);
        bool exp_negative = false;
        if (c == '+' || c == '-') {
            exp_negative = c == '-';
            c            = advance(r);
        }
        if (!is_digit(c)) return read_status::not_a_number;
        long long written = 0;
        take_digits(r, [&](const char* p, const char* last) {
            for (; p != last; ++p)
                if (written < kExponentLimit / 10) written = written * 10 + (*p - '0');
        });
        exponent += exp_negative ? -written : written;
    }

    *value = convert(negative, digits, count, sticky, exponent);
    return read_status::value;
}

} // namespace

void attach_reader(text_reader* r, std::FILE* f, char* buffer, std::size_t size)
{
    r->file     = f;
    r->buffer   = buffer;
    r->capacity = size - 1 < kLargestCapacity ? size - 1 : kLargestCapacity;
    r->next     = 0;
    r->end      = 0;
    r->base     = 0;
    r->ended    = false;
    buffer[0]   = '\0';
}

long long bytes_consumed(const text_reader* r)
{
    return r->base + static_cast<long long>(r->next);
}

bool skip_byte(text_reader* r)
{
    if (peek(r) == EOF) return false;
    ++r->next;
    return true;
}

read_status read_double(text_reader* r, double* value)
{
    for (;;) {
        const char* p         = r->buffer + r->next;
        const char* const end = r->buffer + r->end;
        while (is_space(*p)) // the NUL at the end stops the scan
            ++p;
        if (p == end) {
            r->next = r->end;
            if (!refill(r)) return read_status::end;
            continue;
        }
        const scanned s = scan_double(p, end);
        if (s.stop != end || r->ended) {
            r->next = static_cast<std::size_t>(s.stop - r->buffer);
            if (s.status == read_status::value) *value = s.value;
            return s.status;
        }
        // The run reaches the end of the bytes held and may go on after them:
        // it is scanned again from its start once more bytes are in, or read
        // in bounded memory when it fills the whole buffer.
        r->next = static_cast<std::size_t>(p - r->buffer);
        if (r->next == 0 && r->end == r->capacity)
            return read_long_double(r, static_cast<unsigned char>(*p), value);
        refill(r);
    }
}

read_status read_count(text_reader* r, long long* value)
{
    int c = skip_space(r);
    if (c == EOF) return read_status::end;

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c        = advance(r);
    }
    if (!is_digit(c)) return read_status::not_a_number;

    // The magnitude saturates at 2^63, the largest any count can need.
    constexpr std::uint64_t cap = std::uint64_t(1) << 63;
    std::uint64_t magnitude     = 0;
    take_digits(r, [&](const char* p, const char* last) {
        for (; p != last; ++p) {
            unsigned d = unsigned(*p - '0');
            magnitude  = magnitude <= (cap - d) / 10 ? magnitude * 10 + d : cap;
        }
    });

    if (negative)
        *value = magnitude == cap ? std::numeric_limits<long long>::min()
                                  : -static_cast<long long>(magnitude);
    else
        *value = magnitude >= cap ? std::numeric_limits<long long>::max()
                                  : static_cast<long long>(magnitude);
    return read_status::value;
}
