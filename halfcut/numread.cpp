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

// The value of a decimal digit, or more than 9 for any other byte.
unsigned digit_value(char c)
{
    return unsigned(static_cast<unsigned char>(c)) - '0';
}

// ASCII-only, so that no locale has a say.
int to_lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The fast path's limits: significands up to 2^53 and the powers of ten that
// binary64 holds exactly.
constexpr std::uint64_t fast_significand_max = std::uint64_t(1) << 53;
constexpr double exact_powers_of_ten[]       = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Platform hazard: the fast path's one division must be rounded once, to
// binary64. The x87 would round it to its 64-bit significand first (a double
// rounding); SSE2 on x86-64, Windows x64 included, and aarch64 evaluate
// binary64 operations in binary64, which FLT_EVAL_METHOD 0 promises. No fused
// operation is involved (and -ffp-contract=off is set for the whole build).
static_assert(FLT_EVAL_METHOD == 0, "binary64 operations must be evaluated in binary64");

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
    if (scientific > scientific_limit) scientific = scientific_limit;
    if (scientific < -scientific_limit) scientific = -scientific_limit;
    exponent = scientific - (count - 1);

    // "-" digits "e" exponent: the exponent has at most four digits here.
    char text[1 + kept_digits + 1 + 2 + 8];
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

// -v when negative holds, else v, without a branch: the sign of each
// coordinate is as good as random, and a mispredicted branch costs more than
// the rest of a short number's conversion.
double negate_if(bool negative, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits ^= std::uint64_t(negative) << 63;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A short plain decimal, the usual coordinate, is rounded by the reader with
// one division (Clinger's fast path): digits d, k of them after the point, no
// exponent, the integer m they make at most 2^53 and k at most 22. Then m and
// 10^k are both binary64 values exactly (10^k = 5^k 2^k and 5^22 < 2^53), and
// IEEE division rounds the exact quotient m / 10^k, the decimal's value, to
// the nearest binary64, ties to even, in the one rounding mode nothing here
// changes: the converter's result, bit for bit. With no exponent no
// multiplication is ever needed.
//
// Scans such a run from p, a byte that is not white space, in the buffer,
// where a NUL stops it. Returns the byte after the run, its value in *value;
// nullptr, having stored nothing, when the run is anything else (which
// scan_double then reads).
const char* scan_plain_decimal(const char* p, double* value)
{
    const bool negative = *p == '-';
    p += negative || *p == '+';
    // m wraps past 19 digits (unsigned arithmetic), but then it is not used.
    std::uint64_t m = 0;
    const char* q   = p;
    for (unsigned d; (d = digit_value(*q)) <= 9; ++q)
        m = m * 10 + d;
    std::ptrdiff_t digits   = q - p;
    std::ptrdiff_t fraction = 0;
    if (*q == '.') {
        const char* const first = ++q;
        for (unsigned d; (d = digit_value(*q)) <= 9; ++q)
            m = m * 10 + d;
        fraction = q - first;
        digits += fraction;
    }
    if (digits == 0 || digits > 19 || m > fast_significand_max ||
        fraction >= std::ptrdiff_t(sizeof exact_powers_of_ten / sizeof exact_powers_of_ten[0]) ||
        *q == 'e' || *q == 'E')
        return nullptr;
    double v = static_cast<double>(m); // exact: m <= 2^53
    if (fraction > 0) v /= exact_powers_of_ten[fraction];
    *value = negate_if(negative, v); // -0 for "-0"
    return q;
}

// Scans one value in the buffer from p, a byte that is not white space, up to
// end, where a NUL stops the scan as any other byte would: the caller tells
// whether the run may go on after it.
scanned scan_double(const char* p, const char* end)
{
    scanned s{nullptr, read_status::not_a_number, 0};
    const char* const sign = p;
    memory_cursor at{p};
    const bool negative = take_sign(at);
    p                   = at.p;

    if (!is_digit(*p) && *p != '.') {
        if (starts_word(*p)) s.status = read_word(at, negative, &s.value);
        s.stop = at.p;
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
    // An out-of-range result is a value, as in convert.
    s.stop   = p;
    s.status = read_status::value;
    return s;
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

// read_double past its fast path: any value, and runs that reach the end of
// the bytes held. Out of line, so that the fast path stays small.
[[gnu::noinline]] read_status read_any_double(text_reader* r, double* value)
{
    for (;;) {
        if (skip_text_space(r) == EOF) return read_status::end;
        const char* const p   = r->buffer + r->next;
        const char* const end = r->buffer + r->end;
        const scanned s       = scan_double(p, end);
        if (s.stop != end || r->ended) {
            if (s.status == read_status::value)
                *value = s.value;
            else
                r->run_start = bytes_consumed(r);
            r->next = static_cast<std::size_t>(s.stop - r->buffer);
            return s.status;
        }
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

read_status read_double(text_reader* r, double* value)
{
    // The usual case first: white space, then a short plain decimal that ends
    // before the end of the bytes held (or at the end of the file).
    const char* const p   = skip_held_space(r->buffer + r->next);
    const char* const end = r->buffer + r->end;
    if (p != end) {
        double v;
        const char* const stop = scan_plain_decimal(p, &v);
        if (stop != nullptr && (stop != end || r->ended)) {
            r->next = static_cast<std::size_t>(stop - r->buffer);
            *value  = v;
            return read_status::value;
        }
    }
    r->next = static_cast<std::size_t>(p - r->buffer);
    return read_any_double(r, value);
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
