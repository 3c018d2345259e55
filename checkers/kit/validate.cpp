#include "commands.h"
#include "halfcut_words.h"
#include "input.h"
#include "kattis_status.h"
#include "kit_report.h"
#include "plural.h"
#include "solver.h"
#include "validator.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace
{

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
    "shared by both, looked for among the first 1000000 points) go to standard\n"
    "output; they do not make it invalid, nor does --solvable.\n"
    "Exit status: 0 valid, 1 invalid (42 and 43 with --kattis), 2 usage error or\n"
    "unreadable file.\n";

static_assert(text_says(usage_text, kattis_accepted, " (valid)") &&
                  text_says(usage_text, kattis_wrong, " (invalid)") &&
                  text_says(usage_text, kattis_accepted, " and ") &&
                  text_says(usage_text, kattis_wrong, " with --kattis"),
              "the usage names the Kattis statuses that validate returns");
static_assert(text_says(usage_text, validate_max_value, " bytes") &&
                  text_says(usage_text, validate_max_tracked, " points)"),
              "the usage names the validator's limits");

// "  line 1, column 9: point 3 of the first set repeats point 1, at line 1, column 3",
// for each duplicate located, then how many more there are.
void report_located(const std::vector<duplicate_point>& located, long long count, bool shared,
                    std::FILE* out)
{
    for (const duplicate_point& d : located) {
        std::fprintf(out, "  line %lld, column %lld: point %lld of the %s set %s point %lld",
                     d.point.line, d.point.column, d.point.index, set_name(d.point.set),
                     shared ? "is" : "repeats", d.earlier.index);
        if (shared) std::fprintf(out, " of the %s set", set_name(d.earlier.set));
        std::fprintf(out, ", at line %lld, column %lld\n", d.earlier.line, d.earlier.column);
    }
    const long long more = count - static_cast<long long>(located.size());
    if (more > 0) std::fprintf(out, "  and %lld more\n", more);
}

} // namespace

namespace
{

void report_facts(const input_validation& v, std::FILE* out)
{
    std::fprintf(out, "valid: the first set has %lld %s, the second %lld\n", v.n[0],
                 plural(v.n[0], "point", "points"), v.n[1]);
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
        report_located(v.repeats[j], v.repeated[j], false, out);
    }
    if (v.shared > 0) {
        std::fprintf(out, "degenerate: %lld %s of the second set also %s in the first\n", v.shared,
                     plural(v.shared, "point", "points"), plural(v.shared, "occurs", "occur"));
        report_located(v.shares, v.shared, true, out);
    }
    if (!v.all_tracked)
        std::fprintf(out, "repeated points were looked for among the first %lld points only\n",
                     validate_max_tracked);
}

// Reads a value for an option: "--name VALUE" or "--name=VALUE".
bool option_value(const char* name, int argc, char* argv[], int* i, const char** value)
{
    const std::size_t length = std::strlen(name);
    if (std::strncmp(argv[*i], name, length) != 0) return false;
    if (argv[*i][length] == '=') {
        *value = argv[*i] + length + 1;
        return true;
    }
    if (argv[*i][length] != '\0') return false;
    *value = *i + 1 < argc ? argv[++*i] : nullptr;
    return true;
}

} // namespace

int validate_halfcut(int argc, char* argv[], std::FILE* out, std::FILE* err)
{
    validate_limits limits;
    bool solvable = false, kattis = false;
    const char* path = nullptr;
    // The Kattis tools call an input validator with the problem's flags after
    // the run script's own words: past --kattis, what validate does not know
    // is one of those flags, never a path (the input is standard input).
    int kattis_from = argc;
    for (int i = 0; i < argc && kattis_from == argc; ++i)
        if (std::strcmp(argv[i], "--kattis") == 0) kattis_from = i;
    for (int i = 0; i < argc; ++i) {
        const char* value = nullptr;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage_text, out);
            return status_accept;
        } else if (std::strcmp(argv[i], "--integers") == 0) {
            limits.integers = true;
        } else if (std::strcmp(argv[i], "--solvable") == 0) {
            solvable = true;
        } else if (std::strcmp(argv[i], "--kattis") == 0) {
            kattis = true;
        } else if (option_value("--max-points", argc, argv, &i, &value)) {
            const char* end = value ? value + std::strlen(value) : nullptr;
            if (!value || *value == '\0' ||
                std::from_chars(value, end, limits.max_points).ptr != end ||
                limits.max_points < 0) {
                std::fputs("checkers validate halfcut: --max-points needs a count, 0 or more\n",
                           err);
                return status_usage;
            }
        } else if (option_value("--max-abs", argc, argv, &i, &value)) {
            if (!value || !plain_decimal(value) || value[0] == '-') {
                std::fputs(
                    "checkers validate halfcut: --max-abs needs a plain decimal, 0 or more\n", err);
                return status_usage;
            }
            limits.max_abs = value;
        } else if (i > kattis_from) {
            continue; // a flag of the problem's, not validate's
        } else if ((argv[i][0] != '-' || std::strcmp(argv[i], "-") == 0) && !path) {
            path = argv[i];
        } else {
            std::fputs(usage_text, err);
            return status_usage;
        }
    }

    std::FILE* f = nullptr;
    if (!path || std::strcmp(path, "-") == 0) {
#ifdef _WIN32
        // The rules for line ends are applied here: the C runtime must not
        // turn CR LF into LF, nor stop at a byte 0x1A.
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        f = stdin;
    } else if (!(f = open_input_file(path))) {
        std::fprintf(err, "checkers validate halfcut: cannot open %s\n", path);
        return status_usage;
    }
    halfcut_points points;
    int over = -1;
    input_validation v;
    try {
        v = validate_input(f, limits, solvable ? &points : nullptr, &over);
    } catch (const std::bad_alloc&) {
        if (f != stdin) std::fclose(f);
        std::fputs("checkers validate halfcut: out of memory while reading the input's points\n",
                   err);
        return status_usage;
    }
    if (f != stdin) std::fclose(f);

    if (v.read_failed) { // what the file holds is not known: neither valid nor invalid
        std::fprintf(err, "checkers validate halfcut: cannot read %s: an input error\n",
                     path ? path : "standard input");
        return status_usage;
    }
    if (v.rule != validate_rule::none) {
        report_problem("invalid", v, limits, err);
        return kattis ? kattis_wrong : status_reject;
    }
    report_facts(v, out);
    if (solvable) {
        halfcut_solution s;
        try {
            s = solve_halfcut_read(std::move(points), over);
        } catch (const std::bad_alloc&) {
            std::fflush(out);
            std::fputs("checkers validate halfcut: out of memory while solving the input "
                       "(--solvable)\n",
                       err);
            return status_usage;
        }
        if (s.status == solve_status::found) {
            std::fprintf(out, "solvable: checkers solve halfcut answers %s\n", s.line.c_str());
        } else {
            // Only a proof says "not solvable"; a search that found nothing says so.
            std::fputs(s.status == solve_status::impossible
                           ? "not solvable: "
                           : "no answer found (not proven impossible): ",
                       out);
            report_solution(s, out);
        }
    }
    return kattis ? kattis_accepted : status_accept;
}
