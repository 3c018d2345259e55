/*
 * Runs the solve command: takes one path, has the solver read the file and search it, then turns
 * the solution's status into text and an exit status. An answer goes to out, while reasons, notes
 * and errors go to err, so out holds nothing but the answer line or the usage asked for. A
 * malformed input is reported before the result, and its status replaces the result's.
 */
#include "commands.h"
#include "halfcut_words.h"
#include "input.h"
#include "kit_report.h"
#include "place_names.h"
#include "plural.h"
#include "solver.h"
#include "validator.h"

#include <cstdio>
#include <cstring>

namespace
{

// The usage, a format for halfcut's comment on a correct answer.
constexpr char usage_text[] =
    "usage: checkers solve halfcut INPUT\n"
    "Prints one answer line \"px py vx vy\" that halfcut judges \"%s\"\n"
    "for the test input INPUT, read exactly as halfcut reads it. Every value is the\n"
    "shortest decimal that reads back to the value checked, and the answer was judged\n"
    "with halfcut's own arithmetic before it is printed.\n"
    "Exit status: 0 an answer is printed; 1 no answer exists (the reason on standard\n"
    "error: a set of odd size, a point that makes up more than half of its set, or a\n"
    "point that halfcut finds on every line); 2 usage error or unreadable file; 3 no\n"
    "answer found, though none is proven impossible (what was tried on standard\n"
    "error); 4 the input is malformed: halfcut's reading of it stops at text that is\n"
    "not a number, or at the end of the file before the counts are met (a count\n"
    "included). Where and why comes first on standard error, in the words of\n"
    "checkers validate halfcut; the rest is still solved as halfcut reads it, and an\n"
    "answer found is printed all the same, but the test is broken. 5 a set holds\n"
    "more than 2000000 points present, more than solve holds: no answer is searched\n"
    "for. Status 4 stands before 1, 3 and 5.\n";
// Ties the number written in the usage to the constant: changing one without the other stops the
// build.
static_assert(text_says(usage_text, solve_max_points, " points present"),
              "the usage names the most points that solve holds");

// The quoted judgement comes from halfcut's own wording of a correct outcome, not from a copy of
// it. usage_text is a printf format here, so a literal percent sign added to it must be doubled.
void put_usage(std::FILE* to)
{
    halfcut_judgement correct;
    correct.outcome = halfcut_outcome::correct;
    std::fprintf(to, usage_text, halfcut_comment(correct).text);
}

// A malformed input: where halfcut stops reading it and why, in validate's
// words, then what halfcut makes of the rest (every value from there on is
// 0). The place and the text come from the reading itself: nothing is read
// again, so a pipe or a FIFO is told as a regular file is.
void report_malformed(const input_progress& p, std::FILE* err)
{
    report_problem("malformed", locate_stop(p), validate_limits{}, err);
    std::fputs(p.stop == read_status::end
                   ? "note: halfcut stops reading there: every value missing from there on is 0\n"
                   : "note: halfcut stops reading there: that value and every later one are 0\n",
               err);
    // The stop fell on the first set's count, so both counts read as 0. Returning here keeps the
    // last note below from naming the second set again.
    if (p.stop_index == 0 && p.stop_set == 0) {
        std::fputs("note: both sets are empty\n", err);
        return;
    }
    if (p.stop_index > 0) {
        if (p.stop_at_y)
            std::fprintf(err, "note: %s has no y, which is 0\n",
                         point_name(p.stop_set, p.stop_index).text);
        // A count of 5 with 3 points present leaves 2 missing, which halfcut takes as points at
        // (0, 0).
        const long long missing = p.n[p.stop_set] - p.present[p.stop_set];
        if (missing > 0)
            std::fprintf(err,
                         "note: the %s set's count is not met: its %lld missing %s at (0, 0)\n",
                         set_name(p.stop_set), missing, plural(missing, "point is", "points are"));
    }
    // Either the second set's own count was the stop, or the reading stopped within the first
    // set's points and that count, coming later, is 0 as well.
    if (p.stop_index == 0 || p.stop_set == 0)
        std::fprintf(err, "note: the %s set is empty\n", set_name(1));
}

constexpr char command[] = "checkers solve halfcut";

} // namespace

int solve_halfcut(int argc, char* argv[], std::FILE* out, std::FILE* err)
{
    if (argc == 1 && is_help(argv[0])) {
        put_usage(out);
        return status_accept;
    }
    // argv[0] is the first argument, not the program's name. A lone "-" is refused too: unlike
    // validate, solve does not read standard input.
    if (argc != 1 || argv[0][0] == '-') {
        put_usage(err);
        return status_usage;
    }

    halfcut_solution s;
    const int solved =
        unless_out_of_memory(command, "reading and solving the input", out, err, [&] {
            s = solve_halfcut_file(argv[0]);
            return status_accept;
        });
    if (solved != status_accept) return solved;
    // Tested before the malformed report: after a failed read, the end of what was read is not the
    // file's, so a stop there says nothing about the input.
    if (s.status == solve_status::unreadable) {
        if (s.read.read_failed)
            std::fprintf(err, "%s: cannot read %s: an input error\n", command, argv[0]);
        else
            std::fprintf(err, "%s: cannot open %s\n", command, argv[0]);
        return status_usage;
    }
    // A malformed input is said first and decides the status; what solve
    // finds for halfcut's reading of it is still given.
    const bool malformed = s.read.stopped;
    if (malformed) report_malformed(s.read, err);
    int status = status_accept;
    switch (s.status) {
    case solve_status::found:
        std::fprintf(out, "%s\n", s.line.c_str());
        break;
    // Returned above; the case stays so that the switch names each status.
    case solve_status::unreadable:
        break;
    case solve_status::impossible:
        report_solution(s, err);
        status = status_reject;
        break;
    case solve_status::not_found:
        // With too many points no search was run, so the report goes without the words that would
        // suggest one.
        if (s.reason != solve_reason::too_many) std::fputs("no answer found: ", err);
        report_solution(s, err);
        status = s.reason == solve_reason::too_many ? status_too_large : status_not_found;
        break;
    }
    return malformed ? status_malformed : status;
}
