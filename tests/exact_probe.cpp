// The exact room's functions on doubles given as their bits, one request a
// line on standard input, one answer a line on standard output, for
// tests/exact_oracle.py to hold against exact rationals. Every double and
// every number is written in hexadecimal bits or decimal integers, so that
// no C runtime's float formatting comes between.
//
//   orient X0 Y0 X1 Y1 X2 Y2  -> finite sign cross.m cross.e distance.m distance.e
//   second PX PY VX VY        -> qx qy finite no_direction, then for x and y:
//                                rounded error.m error.e nearest direction
//   point PX PY VX VY X Y     -> finite halfcut exact rounding_decides distance.m distance.e
//   sumtext P V Q             -> exact_sum_text, or - when empty
//   decimal M E DIGITS        -> the text
//   double M E                -> the double's bits
#include "exact_orient.h"
#include "halfcut_exact.h"
#include "split.h"
#include "wide_number.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

double from_bits(std::uint64_t b)
{
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

std::string hex(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, b, 16).ptr);
}

std::string integer(long long v)
{
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

std::string wide(wide_number w)
{
    return hex(w.m) + " " + integer(w.e);
}

// The words of a request line: its name, then numbers.
struct request {
    char name[16]         = {};
    std::uint64_t bits[6] = {};
    long long numbers[3]  = {};
    int count             = 0;
};

bool read_request(const char* line, request* r)
{
    const char* p   = line;
    const char* end = line + std::strlen(line);
    while (p < end && *p != ' ' && *p != '\n' && *p != '\r')
        ++p;
    const std::size_t n = static_cast<std::size_t>(p - line);
    if (n == 0 || n >= sizeof r->name) return false;
    std::memcpy(r->name, line, n);
    const bool decimal_args =
        std::strcmp(r->name, "decimal") == 0 || std::strcmp(r->name, "double") == 0;
    const int most = decimal_args ? 3 : 6;
    while (p < end && r->count < most) {
        while (p < end && *p == ' ')
            ++p;
        if (p >= end || *p == '\n' || *p == '\r') break;
        std::from_chars_result got{};
        if (decimal_args && r->count > 0) {
            got = std::from_chars(p, end, r->numbers[r->count]);
        } else {
            got = std::from_chars(p, end, r->bits[r->count], 16);
        }
        if (got.ec != std::errc()) return false;
        p = got.ptr;
        ++r->count;
    }
    return true;
}

std::string answer(const request& r)
{
    double v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = from_bits(r.bits[i]);
    if (std::strcmp(r.name, "orient") == 0 && r.count == 6) {
        return integer(exact_finite(v[0], v[1], v[2], v[3], v[4], v[5])) + " " +
               integer(exact_orientation(v[0], v[1], v[2], v[3], v[4], v[5])) + " " +
               wide(exact_cross(v[0], v[1], v[2], v[3], v[4], v[5])) + " " +
               wide(exact_distance(v[0], v[1], v[2], v[3], v[4], v[5]));
    }
    if (std::strcmp(r.name, "second") == 0 && r.count == 4) {
        const split_count line     = start_split(v[0], v[1], v[2], v[3]);
        const exact_second_point f = exact_second_point_of(line, v[2], v[3]);
        std::string s = hex(line.qx) + " " + hex(line.qy) + " " + integer(f.finite) + " " +
                        integer(f.no_direction);
        for (int k = 0; k < 2; ++k)
            s += " " + integer(f.rounded[k]) + " " + wide(f.error[k]) + " " + hex(f.nearest[k]) +
                 " " + hex(f.direction[k]);
        return s;
    }
    if (std::strcmp(r.name, "point") == 0 && r.count == 6) {
        const split_count line = start_split(v[0], v[1], v[2], v[3]);
        const exact_point p    = exact_point_of(line, v[4], v[5]);
        if (exact_side(line, v[4], v[5]) != p.exact) return "exact_side disagrees";
        return integer(p.finite) + " " + integer(p.halfcut) + " " + integer(p.exact) + " " +
               integer(rounding_decides(p)) + " " + wide(p.distance);
    }
    if (std::strcmp(r.name, "sumtext") == 0 && r.count == 3) {
        const wide_text t = exact_sum_text(v[0], v[1], v[2]);
        return t.text[0] != '\0' ? t.text : "-";
    }
    if (std::strcmp(r.name, "decimal") == 0 && r.count == 3) {
        const wide_number w{v[0], static_cast<int>(r.numbers[1])};
        return wide_decimal(w, static_cast<int>(r.numbers[2])).text;
    }
    if (std::strcmp(r.name, "double") == 0 && r.count == 2) {
        return hex(wide_to_double(wide_number{v[0], static_cast<int>(r.numbers[1])}));
    }
    return "bad request";
}

} // namespace

int main()
{
    char line[512];
    while (std::fgets(line, sizeof line, stdin)) {
        request r;
        const std::string out = read_request(line, &r) ? answer(r) : "bad request";
        if (std::fputs(out.c_str(), stdout) < 0 || std::fputc('\n', stdout) == EOF) return 1;
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdin) ? 0 : 1;
}
