#include "validator.h"

#include "duplicates.h"
#include "escape.h"
#include "halfcut_points.h"
#include "numread.h"
#include "place_names.h"
#include "text_source.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

// The input's buffer, process-wide, so that a run takes it neither from the
// heap nor from the stack; and the one that converts a coordinate's text.
char input_buffer[text_buffer_size];
char value_buffer[validate_max_value + 3];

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

// One value of the input: its bytes (up to validate_max_value + 1) and where
// it starts. An empty text means the end of the file.
struct value {
    std::string text;
    std::size_t length = 0;
    text_place place{};
};

// Shows text as found, cut to stop_text_max - 1 bytes, with bytes outside
// printable ASCII as \xHH, the backslash and the double quote included.
std::string shown(const std::string& text, std::size_t length)
{
    constexpr std::size_t most    = stop_text_max - 1;
    const std::size_t shown_bytes = std::min(text.size(), most);
    char out[most * escape_max];
    std::size_t written = 0;
    escape_into(text.data(), shown_bytes, escape_hex_only, out, sizeof out, &written);
    return std::string(out, written) + (length > shown_bytes ? "..." : "");
}

// The reading: halfcut's byte source, with its lines counted, and the first
// problem found.
struct validator {
    text_reader in;
    text_mark mark; // the last place asked for
    input_validation result;
    // What is due: the count of set due_set (due_index 0) or a coordinate of
    // its point due_index, or the end of the file (past_points). Named only
    // for a problem.
    int due_set         = 0;
    long long due_index = 0;
    bool due_y          = false;
    bool past_points    = false;

    text_place here() { return text_place_after(&in, &mark, bytes_consumed(&in)); }

    bool fail(validate_rule rule, text_place place, const std::string& found, std::size_t length)
    {
        result.item        = past_points ? "the end of the file after the last point"
                                         : value_name(due_set, due_index, due_y).text;
        result.rule        = rule;
        result.place       = place;
        result.found       = shown(found, length);
        result.bytes_read  = bytes_consumed(&in);
        result.read_failed = in.failed;
        return false;
    }

    // Skips white space; false at a problem in it.
    bool skip_space()
    {
        for (int c = peek_text(&in);;) {
            if (c == ' ' || c == '\t' || c == '\n') {
                c = advance_text(&in);
            } else if (c == '\r') {
                const text_place at = here();
                c                   = advance_text(&in);
                if (c != '\n') return fail(validate_rule::bare_cr, at, "\r", 1);
            } else if (c == '\v' || c == '\f') {
                return fail(validate_rule::bad_space, here(), std::string(1, char(c)), 1);
            } else {
                return true;
            }
        }
    }

    // Reads a value of form f, only as far as it can be judged: up to
    // validate_max_value + 1 bytes, and once a byte cannot continue the
    // form, only what its text shows, so that a file never valid past a
    // point (a NUL byte, /dev/zero) is not read to its end. A value ends at
    // halfcut's white space (\v and \f included) or where the text ends; a
    // byte 0x1A that ends it is the value's last byte, never consumed.
    void read_value(value* v, value_form f)
    {
        v->text.clear();
        v->length         = 0;
        v->place          = here();
        std::size_t limit = validate_max_value + 1;
        bool fits = true, dot = false;
        int prev        = EOF;
        const auto take = [&](int c) {
            if (fits && !continues(f, v->length, dot, prev, c)) {
                fits  = false;
                limit = std::min(limit, std::max(v->length + 1, stop_text_max));
            }
            dot  = dot || c == '.';
            prev = c;
            v->text += static_cast<char>(c);
            ++v->length;
        };
        int c = peek_text(&in);
        for (; c != EOF && !is_text_space(static_cast<char>(c)) && v->length < limit;
             c = advance_text(&in))
            take(c);
        if (c == EOF && in.at_1a && v->length < limit) take(0x1A);
    }

    // Skips white space, then reads a value of form f; false at a problem in
    // the space.
    bool next(value* v, value_form f) { return skip_space() && (read_value(v, f), true); }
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

// The value halfcut's reader gives a plain decimal's text (a number of its
// grammar, whole): a decimal beyond the doubles rounds to infinity or zero.
// The reader is handed the text and a space after it, where halfcut's file
// has white space too, so that the number ends within the bytes it holds.
double halfcut_value(std::string* text)
{
    text->push_back(' ');
    text_reader r;
    attach_memory_reader(&r, text->data(), text->size(), value_buffer, sizeof value_buffer);
    double v = 0;
    read_double(&r, &v);
    text->pop_back();
    return v;
}

// Reads the count of set j into *n; false at a problem.
bool read_count(validator& v, int j, const validate_limits& limits, long long* n)
{
    value w;
    v.due_set   = j;
    v.due_index = 0;
    if (!v.next(&w, value_form::count)) return false;
    if (w.length == 0) return v.fail(validate_rule::ends_early, w.place, "", 0);
    if (w.length > validate_max_value)
        return v.fail(validate_rule::too_long, w.place, w.text, w.length);
    if (w.text.find_first_not_of("0123456789") != std::string::npos)
        return v.fail(validate_rule::count_form, w.place, w.text, w.length);
    const auto parsed = std::from_chars(w.text.data(), w.text.data() + w.text.size(), *n);
    if (parsed.ec != std::errc() || (limits.max_points >= 0 && *n > limits.max_points))
        return v.fail(validate_rule::count_limit, w.place, w.text, w.length);
    return true;
}

// Reads x (k = 0) or y (k = 1) of point i of set j into *xy, and where it
// starts into *at; false at a problem.
bool read_coordinate(validator& v, int j, long long i, int k, const validate_limits& limits,
                     double* xy, text_place* at)
{
    value w;
    v.due_set   = j;
    v.due_index = i;
    v.due_y     = k == 1;
    if (!v.next(&w, value_form::coordinate)) return false;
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
    if (broken != validate_rule::none) return v.fail(broken, w.place, w.text, w.length);
    *xy = halfcut_value(&w.text);
    *at = w.place;
    return true;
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
    attach_reader(&v.in, f, input_buffer, sizeof input_buffer);
    count_text_lines(&v.in);
    if (points) *points = halfcut_points{};
    if (over) *over = -1;
    input_validation& r = v.result;
    duplicates d;
    for (int j = 0; j < 2; ++j) {
        if (!read_count(v, j, limits, &r.n[j])) return r;
        for (long long i = 1; i <= r.n[j]; ++i) {
            double xy[2];
            point_place place{j, i, {}};
            text_place y_at;
            if (!read_coordinate(v, j, i, 0, limits, &xy[0], &place.place) ||
                !read_coordinate(v, j, i, 1, limits, &xy[1], &y_at))
                return r;
            track(&d, &r, place, xy, points != nullptr);
        }
    }
    v.past_points = true;
    value w;
    if (v.next(&w, value_form::nothing) && w.length > 0)
        v.fail(validate_rule::trailing, w.place, w.text, w.length);
    r.bytes_read  = bytes_consumed(&v.in);
    r.read_failed = v.in.failed;
    if (r.rule != validate_rule::none || r.read_failed) return r;
    r.tracked = static_cast<long long>(d.points.size());
    find_duplicates(d, &r);
    if (points) {
        for (int j = 0; j < 2; ++j) {
            points->total[j] = r.n[j];
            points->points[j].reserve(
                static_cast<std::size_t>(std::min<long long>(r.n[j], solve_max_points)));
        }
        hand_over(d, points, over);
        for (int j = 0; j < 2; ++j)
            if (r.n[j] > solve_max_points && over && *over < 0) *over = j;
    }
    return r;
}

input_validation locate_stop(const input_progress& p)
{
    input_validation r;
    r.item  = value_name(p.stop_set, p.stop_index, p.stop_at_y).text;
    r.rule  = p.stop == read_status::end ? validate_rule::ends_early
              : p.stop_index == 0        ? validate_rule::count_form
                                         : validate_rule::coordinate_form;
    r.place = p.found.place;
    if (p.stop == read_status::not_a_number) {
        // What halfcut found there: up to its next white space.
        const found_value v = value_found(p.found, stop_text_max - 1);
        r.found             = shown(std::string(v.bytes, v.length), v.length + v.more);
    }
    return r;
}
