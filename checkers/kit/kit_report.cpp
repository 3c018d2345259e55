/*
 * Puts the outcome of validating or solving a halfcut input into English on a stream the caller
 * passes. The two public functions are independent: one words the rule an input broke, the other
 * the reason no answer was given. Each switches on an enum in a result that is already filled in
 * and only read here, and nothing is kept between calls. When a search merely came up empty, the
 * second hands its counters to a helper that words them and ends by saying nothing is proven.
 */
#include "kit_report.h"

#include "decimal.h"
#include "halfcut_words.h"
#include "place_names.h"
#include "plural.h"
#include "split.h"

#include <cmath>
#include <cstdio>
#include <string>

// Builds one line from pieces: verdict and place, the clause of the broken rule, the text found,
// then the newline. A new case must therefore add only its clause, without a line end. Rule none
// adds no clause, yet the rest of the line is still written.
void report_problem(const char* verdict, const input_validation& v, const validate_limits& limits,
                    std::FILE* err)
{
    std::fprintf(err, "%s: %s: ", verdict, line_column(v.place).text);
    // Borrowed from v.item, so it holds only while v is unchanged.
    const char* item = v.item.c_str();
    switch (v.rule) {
    case validate_rule::none:
        break;
    case validate_rule::ends_early:
        std::fprintf(err, "the file ends where %s is due", item);
        break;
    case validate_rule::count_form:
        std::fprintf(err, "%s is not a count (decimal digits: an integer, 0 or more)", item);
        break;
    case validate_rule::count_limit:
        // A negative max_points means there is no option to name, so the text speaks of file size
        // instead. Zero is a real limit and takes the first wording.
        if (limits.max_points >= 0)
            std::fprintf(err, "%s is over the limit of %lld %s a set (--max-points)", item,
                         limits.max_points, plural(limits.max_points, "point", "points"));
        else
            std::fprintf(err, "%s is beyond any size a file can hold", item);
        break;
    case validate_rule::coordinate_form:
        std::fprintf(
            err,
            "%s is not a plain decimal number (an optional \"-\", digits, optionally \".\" "
            "and digits)",
            item);
        break;
    case validate_rule::not_integer:
        std::fprintf(err, "%s is not an integer (--integers)", item);
        break;
    case validate_rule::coordinate_limit:
        // The bound is text and is printed unchanged, so no conversion can round it. The minus
        // sign is put in front here.
        std::fprintf(err, "%s is outside [-%s, %s] (--max-abs)", item, limits.max_abs.c_str(),
                     limits.max_abs.c_str());
        break;
    case validate_rule::too_long:
        std::fprintf(err, "%s is longer than %zu bytes", item, validate_max_value);
        break;
    case validate_rule::bad_space:
        std::fprintf(err, "white space other than space, tab, LF and CR LF, before %s", item);
        break;
    case validate_rule::bare_cr:
        std::fprintf(
            err,
            "a carriage return not followed by a line feed (line ends are LF or CR LF), before %s",
            item);
        break;
    case validate_rule::trailing:
        std::fputs("text after the last point", err);
        break;
    }
    // At the end of the file there is no text to quote.
    if (v.rule != validate_rule::ends_early) std::fprintf(err, ": found \"%s\"", v.found.c_str());
    std::fputc('\n', err);
}

namespace
{

// "1,000,000,000": a bound as the usage and the README state it.
std::string grouped(long long n)
{
    // Expects n of 0 or more, as a minus sign would be counted as a digit.
    std::string digits = std::to_string(n), out;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one at k = 1
        // (6 left) and k = 4 (3 left), giving 1,234,567. Without k > 0, 123456 would start with a
        // comma.
        if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
        out += digits[k];
    }
    return out;
}

// What the searches did when they found nothing, a line each, and that
// nothing is proven.
void report_searches(const solve_tried& t, std::FILE* err)
{
    // The counts nest, as probe_complete raises them: with 12 directions, 5 splitting and 2
    // missing the box, 3 went on to candidate points.
    std::fprintf(err,
                 "the bisection tried %d %s; %d had lines splitting both sets, of which %d missed "
                 "the box %s^2 of allowed points\n",
                 t.directions, plural(t.directions, "direction", "directions"), t.common_gap,
                 t.miss_box, halfcut_point_range);
    if (!t.exact_ran) {
        std::fputs("the exact search did not run: the input has points with an infinite "
                   "coordinate, which halfcut finds off the line only when the line's two points "
                   "straddle its finite coordinate\n",
                   err);
    } else {
        // Only a search neither stopped at its bound nor made to leave anything out may say that
        // no line exists.
        const bool whole = !t.exact_bound && t.crowded == 0 && t.narrow_cells == 0;
        // Leaves the sentence open; the line end comes from whichever branch on exact_cells is
        // taken below.
        if (t.exact_bound)
            std::fprintf(err, "the exact search stopped at its bound of %s point evaluations, ",
                         grouped(solve_work_bound).c_str());
        else
            std::fputs("the exact search ran to its end, ", err);
        std::fprintf(err, "through %lld %s of directions and %lld %s of lines", t.regions,
                     plural(t.regions, "region", "regions"), t.cells,
                     plural(t.cells, "cell", "cells"));
        // Tested before whole, because a complete search may still have found lines that rounding
        // spoiled, and then the claim that none exist would be false.
        if (t.exact_cells > 0)
            std::fprintf(err,
                         ": %lld %s lines valid in exact arithmetic, but halfcut's rounding "
                         "rejected every answer tried there\n",
                         t.exact_cells, plural(t.exact_cells, "cell had", "cells had"));
        else if (whole)
            std::fputs(": in exact arithmetic no line passes through none of the points, splits "
                       "both sets and meets the box\n",
                       err);
        else
            std::fputs(": none had lines valid in exact arithmetic\n", err);
        if (t.crowded > 0)
            std::fprintf(err,
                         "it left out %lld %s of directions where more than %zu points lie near "
                         "every cut\n",
                         t.crowded, plural(t.crowded, "region", "regions"), 2 * solve_cell_nodes);
        if (t.narrow_cells > 0)
            std::fprintf(err, "it left out %lld %s too narrow to hold a direction of doubles\n",
                         t.narrow_cells, plural(t.narrow_cells, "cell", "cells"));
    }
    std::fprintf(err, "%lld candidate %s checked, %lld of them rejected by halfcut's arithmetic\n",
                 t.candidates, plural(t.candidates, "answer was", "answers were"), t.spoiled);
    // Written on every path, even after an exact search that ran whole: proofs of impossibility
    // have reasons of their own in report_solution.
    std::fputs("the input is not proven impossible\n", err);
}

} // namespace

// The reason decides which fields are read: set and count for an odd set, also x and y for a
// majority, index in place of count for a point on every line, and tried when no line was found.
// Reason none writes nothing.
void report_solution(const halfcut_solution& s, std::FILE* err)
{
    // Looked up before the switch, so s.set is read even for reasons that name no set.
    const char* name = set_name(s.set);
    switch (s.reason) {
    case solve_reason::none:
        break;
    case solve_reason::odd_set:
        std::fprintf(err,
                     "impossible: the %s set has %lld %s, an odd number: a line through none of "
                     "them cannot leave as many on one side as on the other\n",
                     name, s.count, plural(s.count, "point", "points"));
        break;
    // For example, with 6 copies among 10 points each side needs 5, but the copies all fall on the
    // same side.
    case solve_reason::majority:
        std::fprintf(
            err,
            "impossible: the point (%s, %s) makes up %lld of the %s set's points, more than "
            "half: a line through none of them leaves all its copies on one side\n",
            shortest(s.x).text, shortest(s.y).text, s.count, name);
        break;
    // NaN or two infinities take the first wording. A single infinity does not: (inf, 1e300) takes
    // the second, which rests on the size of both coordinates.
    case solve_reason::on_every_line:
        if (std::isnan(s.x) || std::isnan(s.y) || (std::isinf(s.x) && std::isinf(s.y)))
            std::fprintf(err,
                         "impossible: %s is (%s, %s): halfcut's ccw is 0 for it whatever the "
                         "line, so every line goes through it\n",
                         point_name(s.set, s.index).text, shortest(s.x).text, shortest(s.y).text);
        else
            std::fprintf(err,
                         "impossible: %s is (%s, %s): both its coordinates lie beyond 2^63 in "
                         "magnitude, where halfcut's differences from the line's two points "
                         "round to the coordinates themselves, so its ccw is 0 whatever the "
                         "line: every line goes through it\n",
                         point_name(s.set, s.index).text, shortest(s.x).text, shortest(s.y).text);
        break;
    // A limit of the solver, not a property of the input, hence "too large" and not "impossible".
    case solve_reason::too_many:
        std::fprintf(err,
                     "too large: the %s set holds %lld points, more than the %lld that solve "
                     "holds: no answer is searched for\n",
                     name, s.count, solve_max_points);
        break;
    case solve_reason::no_line:
        report_searches(s.tried, err);
        break;
    }
}
