#include "kit_report.h"

#include "decimal.h"
#include "halfcut_words.h"
#include "place_names.h"
#include "plural.h"
#include "split.h"

#include <cstdio>

void report_problem(const char* verdict, const input_validation& v, const validate_limits& limits,
                    std::FILE* err)
{
    std::fprintf(err, "%s: %s: ", verdict, line_column(v.place).text);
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
    if (v.rule != validate_rule::ends_early) std::fprintf(err, ": found \"%s\"", v.found.c_str());
    std::fputc('\n', err);
}

void report_solution(const halfcut_solution& s, std::FILE* err)
{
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
    case solve_reason::majority:
        std::fprintf(
            err,
            "impossible: the point (%s, %s) makes up %lld of the %s set's points, more than "
            "half: a line through none of them leaves all its copies on one side\n",
            shortest(s.x).text, shortest(s.y).text, s.count, name);
        break;
    case solve_reason::on_every_line:
        std::fprintf(err,
                     "impossible: %s is (%s, %s): halfcut's ccw is 0 for it whatever the line, "
                     "so every line goes through it\n",
                     point_name(s.set, s.index).text, shortest(s.x).text, shortest(s.y).text);
        break;
    case solve_reason::too_many:
        std::fprintf(err,
                     "too large: the %s set holds %lld points, more than the %lld that solve "
                     "holds: no answer is searched for\n",
                     name, s.count, solve_max_points);
        break;
    case solve_reason::no_line:
        std::fprintf(err,
                     "tried %d %s; %d had lines splitting both sets, of which %d missed the box "
                     "%s^2 of allowed points; %d candidate %s checked, %d of them rejected by "
                     "halfcut's arithmetic\n",
                     s.tried.directions, plural(s.tried.directions, "direction", "directions"),
                     s.tried.common_gap, s.tried.miss_box, halfcut_point_range, s.tried.candidates,
                     plural(s.tried.candidates, "answer was", "answers were"), s.tried.spoiled);
        if (s.tried.distinct > 0)
            std::fprintf(err,
                         "the directions searched include those of %s %lld %s of the %lld "
                         "distinct %s and the box's corners, and one between each two "
                         "neighbouring ones\n",
                         s.tried.every_pair ? "all" : "a sample of", s.tried.pairs,
                         plural(s.tried.pairs, "pair", "pairs"), s.tried.distinct,
                         plural(s.tried.distinct, "point", "points"));
        std::fputs("the input is not proven impossible\n", err);
        if (s.tried.infinite)
            std::fputs("the input has points with an infinite coordinate: halfcut finds such a "
                       "point off the line only when the line's two points straddle its finite "
                       "coordinate\n",
                       err);
        break;
    }
}
