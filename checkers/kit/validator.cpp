#include "validator.h"

#include "escape.h"
#include "halfcut_words.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace
{

// The bytes of a file with their line and column, read through a buffer. A
// failed read is not the end of the file: it is recorded, and reads as the
// end only to stop the validation.
struct byte_reader {
    std::FILE* file;
    char buffer[64 * 1024];
    std::size_t next = 0, end = 0;
    long long line = 1, column = 1;
    long long taken = 0; // bytes consumed
    bool failed     = false;

    int peek()
    {
        if (next == end) {
            if (failed) return EOF;
            end    = std::fread(buffer, 1, sizeof buffer, file);
            next   = 0;
            failed = end == 0 && std::ferror(file) != 0;
            if (end == 0) return EOF;
        }
        return static_cast<unsigned char>(buffer[next]);
    }
    void take()
    {
        ++next;
        ++column;
        ++taken;
    }
};

// What a value may be where it is read: a count, a coordinate, or nothing
// (after the last point).
enum class value_form { count, coordinate, nothing };

// Whether byte c can continue a value of form f of which length bytes have
// been read, a "." among them when dot is set (the byte before c is prev).
bool continues(value_form f, std::size_t length, bool dot, int prev, int c)
{
    const bool digit = c >= '0' && c <= '9';
    switch (f) {
    case value_form::count:
        return digit;
    case value_form::coordinate:
        if (digit) return true;
        if (c == '-') return length == 0;
        return c == '.' && !dot && prev >= '0' && prev <= '9';
    case value_form::nothing:
        break;
    }
    return false;
}

// Bytes of a value read past its first byte that cannot continue it: enough
// to show the text found there (40 bytes, and one to tell that more follow).
constexpr std::size_t shown_after_fault = 41;

// A value ends at halfcut's white space (\v and \f, which validate rejects,
// included) or at the end of the file.
bool separates(int c)
{
    return c == EOF || is_text_space(static_cast<char>(c));
}

// One value of the input: its bytes (up to validate_max_value + 1) and where
// it starts. An empty text means the end of the file.
struct value {
    std::string text;
    std::size_t length = 0;
    long long line = 0, column = 0;
};

// Shows text as found, cut to 40 bytes, with bytes outside printable ASCII
// as \xHH, the backslash and the double quote included.
std::string shown(const std::string& text, std::size_t length)
{
    const std::size_t shown_bytes = std::min<std::size_t>(text.size(), 40);
    char out[40 * escape_max];
    std::size_t written = 0;
    escape_into(text.data(), shown_bytes, escape_style{false, quote_escape::hex}, out, sizeof out,
                &written);
    return std::string(out, written) + (length > shown_bytes ? "..." : "");
}

struct validator {
    byte_reader in;
    input_validation result;

    bool fail(validate_rule rule, long long line, long long column, const std::string& found,
              std::size_t length)
    {
        result.rule        = rule;
        result.line        = line;
        result.column      = column;
        result.found       = shown(found, length);
        result.bytes_read  = in.taken;
        result.read_failed = in.failed;
        return false;
    }

    // Skips white space, then reads a value of form f; false at a problem in
    // the space. The value is read only as far as it can be judged: up to
    // validate_max_value + 1 bytes, and once a byte cannot continue the
    // form, only what its text shows: a file never valid past a point (a
    // NUL byte, /dev/zero) is not read to its end.
    bool next(value* v, value_form f)
    {
        for (;;) {
            const int c = in.peek();
            if (c == ' ' || c == '\t') {
                in.take();
            } else if (c == '\n') {
                in.take();
                ++in.line;
                in.column = 1;
            } else if (c == '\r') {
                const long long line = in.line, column = in.column;
                in.take();
                if (in.peek() != '\n') return fail(validate_rule::bare_cr, line, column, "\r", 1);
            } else if (c == '\v' || c == '\f') {
                return fail(validate_rule::bad_space, in.line, in.column, std::string(1, char(c)),
                            1);
            } else {
                break;
            }
        }
        v->text.clear();
        v->length         = 0;
        v->line           = in.line;
        v->column         = in.column;
        std::size_t limit = validate_max_value + 1;
        bool fits = true, dot = false;
        int prev = EOF;
        for (int c = in.peek(); !separates(c) && v->length < limit; c = in.peek()) {
            if (fits && !continues(f, v->length, dot, prev, c)) {
                fits  = false;
                limit = std::min(limit, std::max(v->length + 1, shown_after_fault));
            }
            dot  = dot || c == '.';
            prev = c;
            v->text += static_cast<char>(c);
            ++v->length;
            in.take();
        }
        return true;
    }
};

// |a| <= limit for plain decimals, exactly: by the integer digits, then the
// digits after them.
bool within(const std::string& a, const std::string& limit)
{
    auto parts = [](const std::string& s, std::string* whole, std::string* fraction) {
        std::size_t i         = s[0] == '-' ? 1 : 0;
        const std::size_t dot = s.find('.');
        *whole                = s.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
        *fraction             = dot == std::string::npos ? "" : s.substr(dot + 1);
        whole->erase(0, std::min(whole->find_first_not_of('0'), whole->size()));
        while (!fraction->empty() && fraction->back() == '0')
            fraction->pop_back();
    };
    std::string aw, af, lw, lf;
    parts(a, &aw, &af);
    parts(limit, &lw, &lf);
    if (aw.size() != lw.size()) return aw.size() < lw.size();
    if (aw != lw) return aw < lw;
    return af <= lf; // digit strings without trailing zeros compare as strings
}

struct point_key {
    std::uint64_t x, y;
    int set;
    bool operator==(const point_key& o) const { return x == o.x && y == o.y && set == o.set; }
};

struct point_hash {
    std::size_t operator()(const point_key& k) const
    {
        std::uint64_t h = k.x * 0x9E3779B97F4A7C15ull ^ k.y * 0x632BE59BD9B4E019ull;
        if (k.set != 0) h = ~h;
        h ^= h >> 29;
        return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9ull);
    }
};

// What is due at a value: "the count of the first set" (index 0), "y of
// point 3 of the second set".
std::string value_name(int set, long long index, bool y)
{
    char name[96];
    if (index == 0)
        std::snprintf(name, sizeof name, "the count of the %s set", set_name(set));
    else
        std::snprintf(name, sizeof name, "%c of point %lld of the %s set", y ? 'y' : 'x', index,
                      set_name(set));
    return name;
}

std::uint64_t bits(double v)
{
    v += 0.0; // -0 and +0 are one point to halfcut
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

} // namespace

bool plain_decimal(const std::string& t)
{
    std::size_t i            = t.size() > 0 && t[0] == '-' ? 1 : 0;
    const std::size_t digits = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i;
    if (i == digits) return false;
    if (i < t.size() && t[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i;
        if (i == fraction) return false;
    }
    return i == t.size();
}

input_validation validate_input(std::FILE* f, const validate_limits& limits, halfcut_points* points,
                                int* over)
{
    validator v{};
    v.in.file = f;
    if (points) *points = halfcut_points{};
    if (over) *over = -1;
    input_validation& r = v.result;
    std::unordered_map<point_key, point_place, point_hash> seen; // each point's first place
    long long tracked = 0;
    value w;

    for (int j = 0; j < 2; ++j) {
        r.item = value_name(j, 0, false);
        if (!v.next(&w, value_form::count)) return r;
        if (w.length == 0) {
            v.fail(validate_rule::ends_early, w.line, w.column, "", 0);
            return r;
        }
        if (w.length > validate_max_value) {
            v.fail(validate_rule::too_long, w.line, w.column, w.text, w.length);
            return r;
        }
        if (w.text.find_first_not_of("0123456789") != std::string::npos) {
            v.fail(validate_rule::count_form, w.line, w.column, w.text, w.length);
            return r;
        }
        long long n       = 0;
        const auto parsed = std::from_chars(w.text.data(), w.text.data() + w.text.size(), n);
        if (parsed.ec != std::errc() || (limits.max_points >= 0 && n > limits.max_points)) {
            v.fail(validate_rule::count_limit, w.line, w.column, w.text, w.length);
            return r;
        }
        r.n[j] = n;

        for (long long i = 1; i <= n; ++i) {
            double xy[2];
            point_place place{j, i, 0, 0};
            for (int k = 0; k < 2; ++k) {
                r.item = value_name(j, i, k == 1);
                if (!v.next(&w, value_form::coordinate)) return r;
                validate_rule broken = validate_rule::none;
                if (w.length == 0)
                    broken = validate_rule::ends_early;
                else if (w.length > validate_max_value)
                    broken = validate_rule::too_long;
                else if (!plain_decimal(w.text))
                    broken = validate_rule::coordinate_form;
                else if (limits.integers && w.text.find('.') != std::string::npos)
                    broken = validate_rule::not_integer;
                else if (!limits.max_abs.empty() && !within(w.text, limits.max_abs))
                    broken = validate_rule::coordinate_limit;
                if (broken != validate_rule::none) {
                    v.fail(broken, w.line, w.column, w.text, w.length);
                    return r;
                }
                if (k == 0) {
                    place.line   = w.line;
                    place.column = w.column;
                }
                // fast_float, as halfcut's reader: a decimal beyond the
                // doubles rounds to infinity or zero, where std::from_chars
                // reports it out of range and leaves xy[k] unwritten.
                fast_float::from_chars(w.text.data(), w.text.data() + w.text.size(), xy[k]);
            }
            if (tracked < validate_max_tracked) {
                ++tracked;
                const point_key key{bits(xy[0]), bits(xy[1]), j};
                const auto first = seen.emplace(key, place);
                if (!first.second &&
                    ++r.repeated[j] <= static_cast<long long>(validate_max_located))
                    r.repeats[j].push_back({place, first.first->second});
                if (j == 1) {
                    const auto in_first = seen.find(point_key{key.x, key.y, 0});
                    if (in_first != seen.end() &&
                        ++r.shared <= static_cast<long long>(validate_max_located))
                        r.shares.push_back({place, in_first->second});
                }
            } else {
                r.all_tracked = false;
            }
            if (points) {
                points->total[j] += 1;
                if (static_cast<long long>(points->x[j].size()) < solve_max_points) {
                    points->x[j].push_back(xy[0]);
                    points->y[j].push_back(xy[1]);
                } else if (over && *over < 0) {
                    *over = j;
                }
            }
        }
    }
    r.item = "the end of the file after the last point";
    if (v.next(&w, value_form::nothing) && w.length > 0)
        v.fail(validate_rule::trailing, w.line, w.column, w.text, w.length);
    r.bytes_read  = v.in.taken;
    r.read_failed = v.in.failed;
    return r;
}

input_validation locate_stop(const input_progress& p)
{
    input_validation r;
    r.item   = value_name(p.stop_set, p.stop_index, p.stop_at_y);
    r.rule   = p.stop == read_status::end ? validate_rule::ends_early
               : p.stop_index == 0        ? validate_rule::count_form
                                          : validate_rule::coordinate_form;
    r.line   = p.found.place.line;
    r.column = p.found.place.column;
    if (p.stop == read_status::not_a_number) {
        // What halfcut found there: up to its next white space.
        const found_value v = value_found(p.found, 40);
        r.found             = shown(std::string(v.bytes, v.length), v.length + v.more);
    }
    return r;
}
