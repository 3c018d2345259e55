// checkers solve halfcut's core on an arbitrary input. An answer it finds,
// written out as it prints it, must be judged "Correct solution." by the
// checker itself. When it says no answer exists, the stated reason must hold
// for the sets as halfcut reads them, counted here: a set of odd size, a
// point that is more than half of its set, or a point with a NaN, or with
// both coordinates beyond 2^63 in magnitude, infinities included (ccw is 0
// for it on every line); and the checker must accept none of a few lines.
// Conversely, when one of these holds, solve must say that no answer exists.
//
// Input: the input file, as it is (fuzz/run.sh bounds its size: solve holds
// every point).

#include "file_ptr.h"
#include "halfcut.h"
#include "input.h"
#include "numread.h"
#include "solver.h"
#include "support.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct point {
    double x, y;
    long long copies; // more than 1 for the points at (0, 0) that a count adds
    bool missing;
};

// The sets as halfcut's own reader gives them.
struct sets {
    std::vector<point> points[2];
    long long size[2] = {};
};

sets read_sets(const std::string& path)
{
    const file_ptr f(open_input_file(path.c_str()));
    if (f == nullptr) fuzz::fail("cannot open the input");
    static char buffer[text_buffer_size];
    input_reader r;
    attach_input(&r, f.get(), buffer, sizeof buffer);
    sets s;
    input_item item;
    while (next_input_item(&r, &item)) {
        s.points[item.set].push_back({item.x, item.y, item.count, item.missing});
        s.size[item.set] += item.count;
    }
    return s;
}

bool on_every_line(double x, double y)
{
    const double beyond = 9223372036854775808.0; // 2^63
    return std::isnan(x) || std::isnan(y) || (std::fabs(x) > beyond && std::fabs(y) > beyond);
}

// How many points of a set equal (x, y); -0 and +0 are one value.
long long copies_of(const sets& s, int j, double x, double y)
{
    long long n = 0;
    for (const point& p : s.points[j])
        if (p.x == x && p.y == y) n += p.copies;
    return n;
}

// Whether n of a set of size points is more than half of it; a count may
// be as large as INT64_MAX, so 2 * n is not computed.
bool more_than_half(long long n, long long size)
{
    return n > size - n;
}

// Whether some point is more than half of its set: the most frequent value
// of each set, counted in a map (NaN points excluded: they are no value).
bool has_majority(const sets& s)
{
    for (int j = 0; j < 2; ++j) {
        std::map<std::pair<double, double>, long long> count;
        for (const point& p : s.points[j]) {
            if (std::isnan(p.x) || std::isnan(p.y)) continue;
            const long long n = count[{p.x + 0.0, p.y + 0.0}] += p.copies;
            if (more_than_half(n, s.size[j])) return true;
        }
    }
    return false;
}

bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

bool accepted(const std::string& input, const std::string& answer_line)
{
    const std::string answer = fuzz::place("answer", fuzz::file_kind::bytes, answer_line + "\n");
    return judge_halfcut(input.c_str(), answer.c_str()).outcome == halfcut_outcome::correct;
}

void check_reason(const halfcut_solution& sol, const sets& s)
{
    fuzz::check(sol.set == 0 || sol.set == 1, "the reason names no set");
    const int j = sol.set;
    switch (sol.reason) {
    case solve_reason::odd_set:
        fuzz::check(s.size[j] % 2 != 0 && sol.count == s.size[j], "the set said odd is not");
        return;
    case solve_reason::majority:
        fuzz::check(sol.count == copies_of(s, j, sol.x, sol.y) &&
                        more_than_half(sol.count, s.size[j]),
                    "the point said over half of its set is not");
        return;
    case solve_reason::on_every_line: {
        // The index counts the points of the set; the run of missing points
        // (at (0, 0)) is finite, so it is never the one.
        bool found      = false;
        long long index = 0;
        for (const point& p : s.points[j]) {
            index += p.copies;
            if (!p.missing && index == sol.index)
                found = same(p.x, sol.x) && same(p.y, sol.y) && on_every_line(p.x, p.y);
        }
        fuzz::check(found, "the point said on every line is not");
        return;
    }
    case solve_reason::none:
    case solve_reason::too_many:
    case solve_reason::no_line:
        break;
    }
    fuzz::fail("an impossible input with a reason that proves nothing");
}

// Lines through the box, of several directions: none may be correct.
const char* const probes[] = {"0 0 1 0",         "0 0 0 1",        "0 0 -1 1",
                              "0.5 0.25 1 0.75", "-3.5 7 -0.3 -1", "1000 -1000 1 1"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input    = fuzz::place("input", fuzz::file_kind::bytes,
                                             std::string(reinterpret_cast<const char*>(data), size));
    const halfcut_solution sol = solve_halfcut_file(input.c_str());
    const sets s               = read_sets(input);

    bool provable = s.size[0] % 2 != 0 || s.size[1] % 2 != 0 || has_majority(s);
    for (int j = 0; j < 2; ++j)
        for (const point& p : s.points[j])
            provable = provable || (!p.missing && on_every_line(p.x, p.y));

    switch (sol.status) {
    case solve_status::found:
        if (!accepted(input, sol.line)) {
            std::fprintf(stderr, "answer: %s\n", sol.line.c_str());
            fuzz::fail("the checker does not accept the answer solve prints");
        }
        fuzz::check(!provable, "solve answers an input that cannot have an answer");
        break;
    case solve_status::impossible:
        check_reason(sol, s);
        for (const char* line : probes)
            fuzz::check(!accepted(input, line),
                        "the checker accepts an answer to an impossible input");
        break;
    case solve_status::not_found:
        fuzz::check(!provable, "solve finds no proof where one of its reasons holds");
        break;
    case solve_status::unreadable:
        fuzz::fail("solve cannot read the input");
    }
    return 0;
}
