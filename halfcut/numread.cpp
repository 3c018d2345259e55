#include "numread.h"

#include <fast_float/fast_float.h>

#include <cfloat>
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
constexpr int kept_digits = 768;

// The converter reads this many significant digits exactly before applying a
// sticky rule of its own; the kept digits plus the sticky digit must fit, so
// that the text handed over is converted as written.
static_assert(std::size_t(kept_digits) + 1 <= fast_float::binary_format<double>::max_digits(),
              "kept digits plus the sticky digit must be read exactly by the converter");

// Decimal exponents saturate here. Either term of the final exponent stays
// within this bound, so their sum cannot overflow a 64-bit integer.
constexpr long long exponent_limit = 1000000000000000000LL;

// Scientific exponent at which the result is decided whatever the digits:
// values from 1e309 up are infinite and values below 1e-324 (less than half
// the smallest subnormal) are zero. Clamping to this range keeps the text
// short without changing the rounding.
constexpr long long scientific_limit = 400;

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

// ASCII-only, so that no locale has a say.
int to_lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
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
        if (!refill_text(r)) return EOF;
    }
}

// Moves a decimal exponent by steps of one, saturating at +-exponent_limit.
void saturating_add(long long* x, long long steps)
{
    if (steps > 0)
        *x = *x < exponent_limit - steps ? *x + steps : exponent_limit;
    else
        *x = *x > -exponent_limit - steps ? *x + steps : -exponent_limit;
}

// The grammar's sign and words are read by one code for both paths, through
// a cursor: the byte under it (not consumed) and a step past it.

// Over bytes in the buffer, which end at a NUL at the latest.
struct memory_cursor {
    const char* p;
    int peek() const { return static_cast<unsigned char>(*p); }
    void step() { ++p; }
};

// Over the file, through the reader: EOF where it ends.
struct stream_cursor {
    text_reader* r;
    int c;
    int peek() const { return c; }
    void step() { c = advance_text(r); }
};

// Consumes an optional sign; returns whether it was '-'.
template <typename Cursor> bool take_sign(Cursor& at)
{
    const int c = at.peek();
    if (c != '+' && c != '-') return false;
    at.step();
    return c == '-';
}

// Consumes the bytes of word (lower case) that follow while they match,
// leaving the byte that stopped the match. Returns the number matched.
template <typename Cursor> int match_word(Cursor& at, const char* word)
{
    int matched = 0;
    while (word[matched] != '\0' && to_lower(at.peek()) == word[matched]) {
        ++matched;
        at.step();
    }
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

// Whether c starts one of the grammar's words (infinity, nan).
bool starts_word(int c)
{
    return to_lower(c) == 'i' || to_lower(c) == 'n';
}

// Reads "inf", "infinity" or "nan" (any case) from a byte for which
// starts_word holds. The run goes on while it can still grow into a longer
// word ("infin" is consumed, and is no number).
template <typename Cursor> read_status read_word(Cursor& at, bool negative, double* value)
{
    if (to_lower(at.peek()) == 'i') {
        bool complete = match_word(at, "inf") == 3;
        if (complete && to_lower(at.peek()) == 'i') complete = match_word(at, "inity") == 5;
        if (!complete) return read_status::not_a_number;
        *value = infinity(negative);
        return read_status::value;
    }
    if (match_word(at, "nan") != 3) return read_status::not_a_number;
    *value = not_a_number(negative);
    return read_status::value;
}

// Rounds the decimal text [first, last), which the grammar has accepted
// and which has no '+' sign, to binary64.
double convert(const char* first, const char* last)
{
    // Out-of-range results come back as infinity or zero; some versions of the
    // converter also flag them with result_out_of_range, which is no error here.
    double value = 0;
    fast_float::from_chars(first, last, value);
    return value;
}

// Significant digits that one 64-bit word holds whatever they are: 10^19 < 2^64.
constexpr std::ptrdiff_t word_digits = 19;

// Rounds +-m * 10^exponent to binary64, m < 10^19 being the significant digits
// of the decimal text [first, last) (as convert takes it), without reading the
// text again where that decides:
// - Clinger's fast path, where binary64 is evaluated in binary64 (see
//   NUMREAD_BINARY64_DIVISION): for m <= 2^53 and |exponent| <= 22, m and
//   10^|exponent| are binary64 values exactly, so one IEEE division or
//   multiplication rounds the exact value once, correctly; the product stays
//   below 2^53 * 10^22, far from overflow.
// - Otherwise the converter's own exact step for up to 19 digits (Eisel and
//   Lemire's: m times a 128-bit approximation of 10^exponent, in integers
//   only), which gives the correctly rounded binary64 or says that its
//   approximation cannot decide; only then is the text read by the converter
//   whole, which compares the digits exactly. This is the order in which the
//   converter itself takes a decimal of up to 19 significant digits, so the
//   bits are its own.
// On the x87 the converter's own shortcut is no help: it multiplies m by
// 10^k in x87 registers, which rounds twice and misses by an ulp about once
// in 5,000 random such decimals (FastPathLimits in
// tests/unit/numread_test.cpp holds two). So every decimal of up to 19
// significant digits is rounded here, and the converter sees only longer
// ones, which it does not take that shortcut for, and those the exact step
// cannot decide, which lie outside the shortcut's range (exponents below -27
// or above 55).
double round_decimal(bool negative, std::uint64_t m, long long exponent, const char* first,
                     const char* last)
{
#ifdef NUMREAD_BINARY64_DIVISION
    constexpr long long exact_max = sizeof exact_powers_of_ten / sizeof exact_powers_of_ten[0] - 1;
    if (m <= std::uint64_t(1) << 53 && exponent >= -exact_max && exponent <= exact_max) {
        double v = static_cast<double>(m); // exact: m <= 2^53
        if (exponent < 0)
            v /= exact_powers_of_ten[-exponent];
        else
            v *= exact_powers_of_ten[exponent];
        return negate_if(negative, v);
    }
#endif
    using binary                           = fast_float::binary_format<double>;
    const fast_float::adjusted_mantissa am = fast_float::compute_float<binary>(exponent, m);
    if (am.power2 < 0) return convert(first, last);
    double v = 0;
    fast_float::to_float(negative, am, v);
    return v;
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
    if (scientific > scientific_limit) scientific = scientific_limit;
    if (scientific < -scientific_limit) scientific = -scientific_limit;
    exponent = scientific - (count - 1);

    // "-" digits "e" exponent: the exponent has at most four digits here.
    char text[1 + kept_digits + 1 + 2 + 8];
    char* p = text;
    if (negative) *p++ = '-';
    for (int i = 0; i < count; ++i)
        *p++ = digits[i];
    const long long scale = exponent;
    *p++                  = 'e';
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
    if (count > word_digits) return convert(text, p);
    std::uint64_t m = 0;
    for (int i = 0; i < count; ++i)
        m = m * 10 + decimal_digit_value(digits[i]);
    return round_decimal(negative, m, scale, text, p);
}

// One value as a scan of the buffer finds it.
struct scanned {
    const char* stop; // the byte after the run
    read_status status;
    double value;
};

// Adds to *exponent the exponent written from e, an 'e' or 'E': [sign]
// digits, saturating. Returns the byte after it, or nullptr, having added
// nothing, when it has no digits.
const char* take_exponent(const char* e, long long* exponent)
{
    ++e;
    const bool negative = *e == '-';
    e += negative || *e == '+';
    if (!is_digit(*e)) return nullptr;
    long long written = 0;
    for (; is_digit(*e); ++e)
        if (written < exponent_limit / 10) written = written * 10 + (*e - '0');
    *exponent += negative ? -written : written;
    return e;
}

// The rest of a decimal whose sign (if any) is at p and whose digits the scan
// has taken (d): the exponent, if any, and the value. The run ends where the
// grammar stops it; a NUL stops it as any other byte would, and the caller
// tells whether the run may go on after it.
scanned finish_decimal(const char* p, const decimal_digits& d)
{
    const bool negative         = *p == '-';
    const char* const first     = p + (negative || *p == '+');
    const bool has_point        = *d.point == '.';
    const std::ptrdiff_t digits = d.end - first - has_point;
    // "." with no digit on either side cannot be a number.
    if (digits == 0) return {d.point + 1, read_status::not_a_number, 0};

    long long exponent = has_point ? -(d.end - d.point - 1) : 0;
    const char* stop   = d.end;
    if ((*stop | 0x20) == 'e') {
        stop = take_exponent(stop, &exponent);
        // An exponent with no digits: the run is no number ("1e", "1e+").
        if (stop == nullptr) {
            const char* const e = d.end + 1;
            return {e + (*e == '-' || *e == '+'), read_status::not_a_number, 0};
        }
    }

    const char* const text = negative ? p : first; // the converter takes no '+'
    if (digits > word_digits) {
        // Leading zeros are no significant digits, and leave m unchanged.
        std::ptrdiff_t zeros = 0;
        for (const char* z = first; z != d.end && (*z == '0' || *z == '.'); ++z)
            zeros += *z == '0';
        if (digits - zeros > word_digits) return {stop, read_status::value, convert(text, stop)};
    }
    return {stop, read_status::value, round_decimal(negative, d.m, exponent, text, stop)};
}

// Scans one value in the buffer from p, a byte that is not white space, up to
// end, where a NUL stops the scan as any other byte would: the caller tells
// whether the run may go on after it.
scanned scan_double(const char* p, const char* end)
{
    memory_cursor at{p};
    const bool negative = take_sign(at);
    if (!is_digit(*at.p) && *at.p != '.') {
        scanned s{nullptr, read_status::not_a_number, 0};
        if (starts_word(*at.p)) s.status = read_word(at, negative, &s.value);
        s.stop = at.p;
        return s;
    }
    return finish_decimal(p, scan_decimal_digits(at.p, end));
}

// Stores what a scan of the run from r->next found and moves past it.
read_status take_scanned(text_reader* r, const scanned& s, double* value)
{
    if (s.status == read_status::value)
        *value = s.value;
    else
        r->run_start = bytes_consumed(r);
    r->next = static_cast<std::size_t>(s.stop - r->buffer);
    return s.status;
}

// read_double for a run that does not fit in the buffer, from its first byte
// c, not consumed: the digits are gathered as they come, in memory that does
// not depend on the run's length.
read_status read_long_double(text_reader* r, int c, double* value)
{
    stream_cursor at{r, c};
    const bool negative = take_sign(at);
    if (starts_word(at.peek())) return read_word(at, negative, value);
    c = at.peek();

    // The value is digits * 10^exponent, digits holding the significant
    // digits with leading zeros dropped, up to kept_digits of them.
    char digits[kept_digits + 1];
    int count          = 0;
    bool sticky        = false;
    long long exponent = 0;
    bool any_digit     = false;

    c = take_digits(r, [&](const char* p, const char* last) {
        any_digit |= p != last;
        for (; p != last && count < kept_digits; ++p)
            if (count > 0 || *p != '0') digits[count++] = *p;
        // Digits past the kept ones scale the value up.
        saturating_add(&exponent, last - p);
        for (; p != last; ++p)
            sticky |= *p != '0';
    });
    if (c == '.') {
        advance_text(r);
        c = take_digits(r, [&](const char* p, const char* last) {
            any_digit |= p != last;
            // Fraction digits scale the value down while digits are kept.
            const char* const first = p;
            for (; p != last && count < kept_digits; ++p)
                if (count > 0 || *p != '0') digits[count++] = *p;
            saturating_add(&exponent, first - p);
            for (; p != last; ++p)
                sticky |= *p != '0';
        });
    }
    if (!any_digit) return read_status::not_a_number;

    if (c == 'e' || c == 'E') {
        c                 = advance_text(r);
        bool exp_negative = false;
        if (c == '+' || c == '-') {
            exp_negative = c == '-';
            c            = advance_text(r);
        }
        if (!is_digit(c)) return read_status::not_a_number;
        long long written = 0;
        take_digits(r, [&](const char* p, const char* last) {
            for (; p != last; ++p)
                if (written < exponent_limit / 10) written = written * 10 + (*p - '0');
        });
        exponent += exp_negative ? -written : written;
    }

    *value = convert(negative, digits, count, sticky, exponent);
    return read_status::value;
}

// read_double from r->next on, where the scan in place could not decide:
// white space up to the end of the bytes held, words, runs that reach the end
// of the bytes held and runs longer than the buffer.
[[gnu::noinline]] read_status read_any_double(text_reader* r, double* value)
{
    for (;;) {
        if (skip_text_space(r) == EOF) return read_status::end;
        const char* const p   = r->buffer + r->next;
        const char* const end = r->buffer + r->end;
        const scanned s       = scan_double(p, end);
        if (s.stop != end || r->ended) return take_scanned(r, s, value);
        // The run reaches the end of the bytes held and may go on after them:
        // it is scanned again from its start once more bytes are in, or read
        // in bounded memory when it fills the whole buffer.
        if (r->next == 0 && r->end == r->capacity) {
            // A run this long is rare: no cost worth avoiding. Its first
            // bytes are kept for a report, as the buffer moves on.
            r->run_start       = r->base;
            r->run_head_length = r->end < sizeof r->run_head ? r->end : sizeof r->run_head;
            std::memcpy(r->run_head, r->buffer, r->run_head_length);
            return read_long_double(r, static_cast<unsigned char>(*p), value);
        }
        refill_text(r);
    }
}

} // namespace

namespace
{

// read_double_rest past its usual case.
[[gnu::noinline]] read_status read_decimal_or_any(text_reader* r, double* value, const char* p,
                                                  const char* point, const char* q, std::uint64_t m)
{
    r->next         = static_cast<std::size_t>(p - r->buffer);
    const bool sign = *p == '-' || *p == '+';
    // No digit and no point: a word, no number, or the end of the bytes held.
    if (q == p + sign) return read_any_double(r, value);
    const scanned s = finish_decimal(p, decimal_digits{point, q, m});
    if (s.stop != r->buffer + r->end || r->ended) return take_scanned(r, s, value);
    return read_any_double(r, value);
}

} // namespace

double round_short_decimal(bool negative, std::uint64_t m, long long exponent, const char* first,
                           const char* last)
{
    return round_decimal(negative, m, exponent, first, last);
}

read_status read_double_rest(text_reader* r, double* value, const char* p, const char* point,
                             const char* q, std::uint64_t m)
{
    // The usual case: 1 to 19 digits, leading zeros included, and an exponent
    // or none, ending before the end of the bytes held; the rest as
    // finish_decimal takes it.
    const bool negative         = *p == '-';
    const char* const first     = p + (negative || *p == '+');
    const bool has_point        = *point == '.';
    const std::ptrdiff_t digits = q - first - has_point;
    if (digits > 0 && digits <= word_digits) {
        long long exponent = has_point ? point + 1 - q : 0;
        const char* stop   = (*q | 0x20) == 'e' ? take_exponent(q, &exponent) : q;
        if (stop != nullptr && (stop != r->buffer + r->end || r->ended)) {
            r->next = static_cast<std::size_t>(stop - r->buffer);
            *value  = round_decimal(negative, m, exponent, negative ? p : first, stop);
            return read_status::value;
        }
    }
    return read_decimal_or_any(r, value, p, point, q, m);
}

read_status read_count(text_reader* r, long long* value)
{
    int c = skip_text_space(r);
    if (c == EOF) return read_status::end;

    const long long start = bytes_consumed(r);
    bool negative         = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        // The byte after the sign is taken in while the sign is still held,
        // so that a run of the sign alone stays in the buffer for a report.
        if (r->next + 1 == r->end) refill_text(r);
        c = advance_text(r);
    }
    if (!is_digit(c)) {
        r->run_start       = start;
        r->run_head_length = 0;
        return read_status::not_a_number;
    }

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

static_assert(sizeof(text_reader::run_head) == stop_text_max, "a long run's head is kept whole");

stop_text text_where_stopped(text_reader* r, read_status s)
{
    stop_text t;
    if (s != read_status::not_a_number) {
        t.at_1a = r->at_1a;
        if (r->count_lines) t.place = text_place_of(r, bytes_consumed(r));
        return t;
    }
    // A run holds no line feed: its first byte's place is known after it.
    if (r->count_lines) t.place = text_place_of(r, r->run_start);
    char bytes[stop_text_max + 1]; // one more tells that more follow
    const bool failed   = r->failed;
    const long long got = text_at(r, r->run_start, bytes, sizeof bytes);
    r->failed           = failed; // the bytes past the stop are shown, not judged
    if (got < 0) {
        t.held   = false;
        t.length = r->run_head_length;
        std::memcpy(t.bytes, r->run_head, t.length);
        t.more = true;
        return t;
    }
    t.length = static_cast<std::size_t>(got) < stop_text_max ? static_cast<std::size_t>(got)
                                                             : stop_text_max;
    std::memcpy(t.bytes, bytes, t.length);
    t.more = static_cast<std::size_t>(got) > stop_text_max;
    return t;
}

found_value value_found(const stop_text& t, std::size_t most)
{
    std::size_t n = 0;
    while (n < t.length && !is_text_space(t.bytes[n]))
        ++n;
    // Past the bytes kept the value may go on: t.more says so.
    const bool more = n > most || (n == t.length && t.more);
    return {t.bytes, n < most ? n : most, more};
}
