/*
 * Runs the validate command: reads the options, validates the input from a file or standard input,
 * then reports either the first problem on err or the sizes and degenerate facts on out. With
 * --solvable the same reading also fills a point set, which is handed to the solver once the input
 * has proved valid, so standard input is read only once. What the solver finds is printed but does
 * not make the input invalid. --kattis changes the statuses for valid and invalid, while usage
 * errors and unreadable input keep theirs.
 */
#include "binary_stdin.h"
#include "commands.h"
#include "file_ptr.h"
#include "halfcut_words.h"
#include "input.h"
#include "kattis_status.h"
#include "kit_report.h"
#include "place_names.h"
#include "plural.h"
#include "solver.h"
#include "validator.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Written with fputs, not as a format, so a percent sign in it would print as it stands.
constexpr char usage_text[] =
    "usage: checkers validate halfcut [INPUT] [OPTIONS]\n"
    "Checks that a halfcut test input is in the strict form: two sets, each a count\n"
    "(decimal digits) and then exactly that many points as x y, every coordinate a\n"
    "plain decimal number (an optional \"-\", digits, optionally \".\" and digits; no\n"
    "\"+\", exponent, inf, nan or hexadecimal), separated by spaces, tabs and line\n"
    "ends (LF or CR LF), nothing but those after the last point, no value longer\n"
    "than 1000 bytes. Reads standard input when INPUT is missing or \"-\".\n"
    "Options:\n"
    "  --max-points N  at most N points a set\n"
    "  --max-abs X     every coordinate in [-X, X], X a plain decimal (compared exactly)\n"
    "  --integers      integer coordinates only (no \".\")\n"
    "  --solvable      also report whether checkers solve halfcut finds an answer\n"
    "  --kattis        exit statuses 42 (valid) and 43 (invalid), for Kattis-format\n"
    "                  input validators; every argument after it that is not one of\n"
    "                  these options (the problem's flags) is ignored, bare words\n"
    "                  included: only an INPUT before --kattis is a path\n"
    "The first problem is reported on standard error with its line and column (in\n"
    "bytes, from 1) and the text found there. A valid input's sizes and what makes it\n"
    "degenerate (an odd set, which has no answer; points repeated within a set or\n"
    "shared by both, looked for among the first 20000000 points) go to standard\n"
    "output; they do not make it invalid, nor does --solvable.\n"
    "Exit status: 0 valid, 1 invalid (42 and 43 with --kattis), 2 usage error or\n"
    "unreadable file.\n";

// Each number is looked for together with the words that follow it, because the usage gives both
// statuses twice: once with their meaning and once in the list of exit statuses.
static_assert(text_says(usage_text, kattis_accepted, " (valid)") &&
                  text_says(usage_text, kattis_wrong, " (invalid)") &&
                  text_says(usage_text, kattis_accepted, " and ") &&
                  text_says(usage_text, kattis_wrong, " with --kattis"),
              "the usage names the Kattis statuses that validate returns");
static_assert(text_says(usage_text, validate_max_value, " bytes") &&
                  text_says(usage_text, validate_max_tracked, " points)"),
              "the usage names the validator's limits");

// "  line 1, column 9: point 3 of the first set repeats point 1, at line 1, column 3",
// for each duplicate located, then how many more there are. A point shared
// by both sets names the set of the earlier one too.
void report_located(const std::vector<duplicate_point>& located, long long count, bool shared,
                    std::FILE* out)
{
    for (const duplicate_point& d : located) {
        // A repeat lies within one set, which the heading line already names, so -1 is passed for
        // the earlier point's set. A shared point has its earlier copy in the other set, which
        // must be named.
        const point_place& e = d.earlier;
        std::fprintf(out, "  %s: %s %s %s, at %s\n", line_column(d.point.place).text,
                     point_name(d.point.set, d.point.index).text, shared ? "is" : "repeats",
                     points_name(shared ? e.set : -1, e.index, e.index).text,
                     line_column(e.place).text);
    }
    // count covers all the duplicates found, located only those kept with their places: 12 found
    // with 10 located ends in "and 2 more".
    const long long more = count - static_cast<long long>(located.size());
    if (more > 0) std::fprintf(out, "  and %lld more\n", more);
}

// Prints what is known of a valid input. The odd sizes of both sets come first, then the repeats
// set by set, then the points in common. None of this affects the exit status, which the caller
// chooses.
void report_facts(const input_validation& v, std::FILE* out)
{
    std::fprintf(out, "valid: the %s set has %lld %s, the %s %lld\n", set_name(0), v.n[0],
                 plural(v.n[0], "point", "points"), set_name(1), v.n[1]);
    for (int j = 0; j < 2; ++j) {
        if (v.n[j] % 2 != 0)
            std::fprintf(
                out,
                "degenerate: the %s set has %lld %s, an odd number: no line splits it evenly\n",
                set_name(j), v.n[j], plural(v.n[j], "point", "points"));
    }
    for (int j = 0; j < 2; ++j) {
        if (v.repeated[j] > 0)
            std::fprintf(out, "degenerate: %lld %s of the %s set %s an earlier point of that set\n",
                         v.repeated[j], plural(v.repeated[j], "point", "points"), set_name(j),
                         plural(v.repeated[j], "repeats", "repeat"));
        // Stands outside the condition above: for a count of 0 with an empty list it prints
        // nothing.
        report_located(v.repeats[j], v.repeated[j], false, out);
    }
    if (v.shared > 0) {
        // Counted from the second set's side: these are its points that the first set has as well,
        // so the sets are named in that order.
        std::fprintf(out, "degenerate: %lld %s of the %s set also %s in the %s\n", v.shared,
                     plural(v.shared, "point", "points"), set_name(1),
                     plural(v.shared, "occurs", "occur"), set_name(0));
        report_located(v.shares, v.shared, true, out);
    }
    // Without this line, a report of no repeats could be taken to cover the points past the
    // tracked ones.
    if (!v.all_tracked)
        std::fprintf(out, "repeated points were looked for among the first %lld points only\n",
                     v.tracked);
}

// What the command line asks of validate.
struct validate_options {
    validate_limits limits;
    bool solvable = false, kattis = false;
    bool help        = false;   // the usage is asked for
    const char* path = nullptr; // the input; null or "-" for standard input
};

// Reads a value for an option: "--name VALUE" or "--name=VALUE".
bool option_value(const char* name, int argc, char* argv[], int* i, const char** value)
{
    const std::size_t length = std::strlen(name);
    // Only a prefix is compared here; the character after it decides. "--max-points=5" and
    // "--max-points" match, while a longer name such as "--max-pointsX" is refused below.
    if (std::strncmp(argv[*i], name, length) != 0) return false;
    if (argv[*i][length] == '=') {
        *value = argv[*i] + length + 1;
        return true;
    }
    if (argv[*i][length] != '\0') return false;
    *value = *i + 1 < argc ? argv[++*i] : nullptr;
    // True means that the option was recognised, not that it has a value: as the last argument it
    // leaves *value null, which the caller must test. In the two-word form *i has moved on to the
    // value, so the caller's loop does not read it as an argument of its own.
    return true;
}

// Reads the command line into *o. Returns false, having written why to err,
// when it is not validate's. --help ends the reading where it stands.
bool read_options(int argc, char* argv[], validate_options* o, std::FILE* err)
{
    // The Kattis tools call an input validator with the problem's flags after
    // the run script's own words: past --kattis, what validate does not know
    // is one of those flags, never a path (the input is standard input).
    int kattis_from = argc;
    // Finds the first --kattis before the main loop. Without one, kattis_from stays argc and the
    // test i > kattis_from below is never true.
    for (int i = 0; i < argc && kattis_from == argc; ++i)
        if (std::strcmp(argv[i], "--kattis") == 0) kattis_from = i;
    for (int i = 0; i < argc; ++i) {
        const char* value = nullptr;
        // Arguments before --help have already been checked, so a bad one there fails first; those
        // after it are not looked at.
        if (is_help(argv[i])) {
            o->help = true;
            return true;
        } else if (std::strcmp(argv[i], "--integers") == 0) {
            o->limits.integers = true;
        } else if (std::strcmp(argv[i], "--solvable") == 0) {
            o->solvable = true;
        } else if (std::strcmp(argv[i], "--kattis") == 0) {
            o->kattis = true;
        } else if (option_value("--max-points", argc, argv, &i, &value)) {
            const char* end = value ? value + std::strlen(value) : nullptr;
            // An empty value, as in "--max-points=", needs its own test: from_chars would stop at
            // its end as if all of it had been read. Trailing text, as in "12x", leaves the
            // pointer short of the end.
            if (!value || *value == '\0' ||
                std::from_chars(value, end, o->limits.max_points).ptr != end ||
                o->limits.max_points < 0) {
                std::fputs("checkers validate halfcut: --max-points needs a count, 0 or more\n",
                           err);
                return false;
            }
        } else if (option_value("--max-abs", argc, argv, &i, &value)) {
            // The sign is tested apart because plain_decimal allows a leading "-", as coordinates
            // may have one; this refuses "-0" too.
            if (!value || !plain_decimal(value) || value[0] == '-') {
                std::fputs(
                    "checkers validate halfcut: --max-abs needs a plain decimal, 0 or more\n", err);
                return false;
            }
            // Handed on as text rather than as a double, since the usage promises an exact
            // comparison.
            o->limits.max_abs = value;
        } else if (i > kattis_from) {
            // Must come after the known options, so that --integers still works past --kattis, and
            // before the path, so that a bare word among the problem's flags is not opened as a
            // file.
            continue; // a flag of the problem's, not validate's
        } else if ((argv[i][0] != '-' || std::strcmp(argv[i], "-") == 0) && !o->path) {
            // A lone "-" is accepted as a path although it starts like an option. A second path
            // fails the test on o->path and ends in the usage.
            o->path = argv[i];
        } else {
            std::fputs(usage_text, err);
            return false;
        }
    }
    return true;
}

// What checkers solve halfcut finds for a valid input (--solvable).
void report_solvable(halfcut_points points, int over, std::FILE* out)
{
    // over goes along with the points: a set past the solver's limit keeps only its size, and the
    // solver must answer that it is too large instead of searching what was stored.
    const halfcut_solution s = solve_halfcut_read(std::move(points), over);
    if (s.status == solve_status::found) {
        std::fprintf(out, "solvable: checkers solve halfcut answers %s\n", s.line.c_str());
        return;
    }
    // Only a proof says "not solvable"; a search that found nothing says so.
    std::fputs(s.status == solve_status::impossible ? "not solvable: "
                                                    : "no answer found (not proven impossible): ",
               out);
    // Finishes the line begun above, which was left without a newline.
    report_solution(s, out);
}

constexpr char command[] = "checkers validate halfcut";

} // namespace

int validate_halfcut(int argc, char* argv[], std::FILE* out, std::FILE* err)
{
    validate_options o;
    // The reason is already on err, so nothing is added here.
    if (!read_options(argc, argv, &o, err)) return status_usage;
    if (o.help) {
        std::fputs(usage_text, out);
        return status_accept;
    }
    const bool from_stdin = !o.path || std::strcmp(o.path, "-") == 0;
    // Stays null for standard input, so that it owns only a file opened here.
    const file_ptr file(from_stdin ? nullptr : open_input_file(o.path));
    if (!from_stdin && !file) {
        std::fprintf(err, "%s: cannot open %s\n", command, o.path);
        // The same status with or without --kattis: an input that could not be opened is judged
        // neither valid nor invalid.
        return status_usage;
    }
    // Declared outside the lambda because the solver takes them over after the reading is done.
    // They stay empty without --solvable, when validate_input is given a null pointer in their
    // place.
    halfcut_points points;
    int over = -1;
    input_validation v;
    const int read = unless_out_of_memory(command, "reading the input's points", out, err, [&] {
        v = validate_input(from_stdin ? binary_stdin() : file.get(), o.limits,
                           o.solvable ? &points : nullptr, &over);
        return status_accept;
    });
    if (read != status_accept) return read;

    if (v.read_failed) { // what the file holds is not known: neither valid nor invalid
        std::fprintf(err, "%s: cannot read %s: an input error\n", command,
                     o.path ? o.path : "standard input");
        return status_usage;
    }
    if (v.rule != validate_rule::none) {
        // Only the first problem is known, and the facts are left out: they are printed for valid
        // inputs only.
        report_problem("invalid", v, o.limits, err);
        return o.kattis ? kattis_wrong : status_reject;
    }
    report_facts(v, out);
    const int valid = o.kattis ? kattis_accepted : status_accept;
    if (!o.solvable) return valid;
    // The facts are already written when the search starts, so running out of memory here does not
    // lose them. The lambda returns valid whatever the solver finds; only a failure for lack of
    // memory gives another status.
    return unless_out_of_memory(command, "solving the input (--solvable)", out, err, [&] {
        report_solvable(std::move(points), over, out);
        return valid;
    });
}
