// checkers explain halfcut: halfcut's verdict, then the facts of its
// judgement that decided it, and on request a picture. The facts come from
// judge_halfcut_reader; the picture's points and the text where the input's
// reading stopped come from the same pass, through halfcut's reader.
#include "commands.h"
#include "decimal.h"
#include "escape.h"
#include "file_ptr.h"
#include "halfcut.h"
#include "halfcut_exact.h"
#include "halfcut_explained.h"
#include "halfcut_words.h"
#include "input.h"
#include "input_facts.h"
#include "place_names.h"
#include "plural.h"
#include "point_watch.h"
#include "svg.h"
#include "whole_file.h"
#include "wide_number.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

constexpr char help[] =
    "usage: checkers explain halfcut INPUT ANSWER [--svg FILE]\n"
    "\n"
    "Judges ANSWER against INPUT exactly as halfcut does (the same reader, the\n"
    "same arithmetic) and states halfcut's verdict, its score and comment, then\n"
    "why: the four answer values as read (each the shortest decimal that reads\n"
    "back as the same double) and any text after them, the range test that\n"
    "failed, the line's second point as computed beside the exact sums where\n"
    "they differ (and when it is (px, py) itself, that the line has no\n"
    "direction), for each set the points left and right of the line and the\n"
    "missing points counted at (0, 0), a set of odd count (no answer can be\n"
    "correct), the first point on the line and whether it is on it only by\n"
    "halfcut's double-extended rounding, the points whose side that rounding\n"
    "changed against their exact side, where the input's reading stopped\n"
    "early, with the text found there, and how many values follow the second\n"
    "set, which halfcut never reads (a count may be wrong). Sets are named the\n"
    "first and the second, points from 1; places are lines and columns.\n"
    "\n"
    "  --svg FILE  also write a picture of the test and the answer to FILE, a\n"
    "              plain SVG file: the two sets, the line halfcut judges\n"
    "              (through (px, py) and its second point as halfcut computes\n"
    "              it) with its two sides shaded, the first point on the line,\n"
    "              the box of allowed (px, py), a scale and the counts, and up\n"
    "              to three insets that magnify the decisive places: the\n"
    "              first point on the line (at the scale of its exact distance\n"
    "              where rounding alone put it there), the points nearest the\n"
    "              line, crowds. Of an input of more than 20,000 points, a\n"
    "              random sample of 20,000 is drawn in the plot (the same on\n"
    "              every run; each set keeps at least 10,000, or all it has),\n"
    "              which the picture says; the insets draw every point of\n"
    "              their windows or say how many, and every point is counted.\n"
    "\n"
    "Exit status: 0 halfcut accepts (score 10); 1 it does not (score 0, also for\n"
    "a file it cannot open: that is halfcut's verdict as well); 2 usage error, or\n"
    "the picture cannot be written.\n";
static_assert(text_says(help, picture_points_max, " points, a", ',') &&
                  text_says(help, picture_points_max, " is drawn", ',') &&
                  text_says(help, picture_points_min_share, ", or all", ','),
              "the usage names the picture's sample sizes");

int svg_failed(std::FILE* err, const char* svg, const whole_file& picture)
{
    std::fputs(picture.status == whole_file_status::same_as_read
                   ? "checkers explain halfcut: the picture would overwrite the input or the "
                     "answer: "
                   : "checkers explain halfcut: cannot write the picture to ",
               err);
    put_escaped(err, svg, std::strlen(svg));
    std::fputc('\n', err);
    return status_usage;
}

// What the command line asks of explain halfcut.
struct explain_options {
    const char* files[2] = {nullptr, nullptr}; // the input and the answer
    const char* svg      = nullptr;            // the picture's file, if asked for
    bool help            = false;              // the usage is asked for
};

// Reads the command line into *o; false when it is not explain halfcut's.
bool read_options(int argc, char* argv[], explain_options* o)
{
    for (int i = 0; i < argc; ++i) {
        if (is_help(argv[i])) {
            o->help = true;
            return true;
        }
    }
    int named = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--svg") == 0 && i + 1 < argc && !o->svg)
            o->svg = argv[++i];
        else if (std::strcmp(argv[i], "--svg") != 0 && named < 2)
            o->files[named++] = argv[i];
        else
            named = 3;
    }
    return named == 2;
}

// What the picture shows of the points, once it is written.
void put_picture_summary(std::FILE* out, const picture_input& points, bool input_opened)
{
    if (!points.read) {
        std::fprintf(out, "picture: no points drawn: the input file %s\n",
                     input_opened ? "cannot be read" : "cannot be opened");
        return;
    }
    long long drawn = 0, finite = 0;
    for (const picture_set& s : points.sets) {
        drawn += static_cast<long long>(s.drawn.size());
        finite += s.finite;
    }
    std::fprintf(out, "picture: %s of %s %s drawn", count_text(drawn).text, count_text(finite).text,
                 plural(finite, "point", "points"));
    if (drawn < finite) std::fputs(" (a random sample: every point is counted)", out);
    if (points.not_finite_count > 0)
        std::fprintf(out, "; %s not finite, listed", count_text(points.not_finite_count).text);
    std::fputc('\n', out);
}

// The readers' buffer and the picture's points, process-wide: their stores
// are reserved once, outside the stack.
char input_buffer[text_buffer_size];
picture_input drawn_points;
point_watch watched_points;

} // namespace

int explain_halfcut(int argc, char* argv[], std::FILE* out, std::FILE* err)
{
    explain_options o;
    if (!read_options(argc, argv, &o)) {
        std::fputs(
            "usage: checkers explain halfcut INPUT ANSWER [--svg FILE] (--help tells more)\n", err);
        return status_usage;
    }
    if (o.help) {
        std::fputs(help, out);
        return status_accept;
    }
    // The picture is never written over a file it explains, by any name:
    // that is known before anything is written. Its temporary file is made
    // only once everything it shows has been read, so that a run ended
    // during a slow read leaves none behind.
    const read_file reads[] = {{o.files[0], nullptr}, {o.files[1], nullptr}};
    whole_file picture;
    if (o.svg && !whole_file_allowed(o.svg, reads, 2, &picture.status))
        return svg_failed(err, o.svg, picture);

    // Each file is read once, front to back: the judging reads the input
    // through ri, the picture takes each item the judging reads and then the
    // rest through the same reader, and the text where reading stopped comes
    // from it too. So a pipe or a FIFO explains as a regular file does.
    file_fault input_fault = file_fault::none, answer_fault = file_fault::none;
    const file_ptr fi(open_input_file(o.files[0], &input_fault));
    const file_ptr fa(open_input_file(o.files[1], &answer_fault));
    input_reader ri;
    if (fi) {
        attach_input(&ri, fi.get(), input_buffer, sizeof input_buffer);
        count_text_lines(&ri.text); // where reading stops is told by line and column
    }
    const bool drawn_input = o.svg && fi;
    if (drawn_input) start_picture_input(&drawn_points);
    // Each point read goes to the picture, and to the watch that holds its
    // side against its exact side.
    start_point_watch(&watched_points, &ri);
    struct watchers {
        picture_input* picture;
        point_watch* points;
    } watching{drawn_input ? &drawn_points : nullptr, &watched_points};
    const input_observer watch{[](void* p, const input_item& item, const split_count& count) {
                                   const watchers* w = static_cast<watchers*>(p);
                                   if (w->picture) add_picture_item(w->picture, item, &count);
                                   watch_item(w->points, item);
                               },
                               &watching,
                               [](void* p, const split_count& line) {
                                   watch_line(static_cast<watchers*>(p)->points, line);
                               }};
    const halfcut_judgement j =
        judge_halfcut_reader(fi ? &ri : nullptr, input_fault, fa.get(), answer_fault, &watch);
    // The picture reads on before anything is written, so that the words can
    // say what the reading found past the second set.
    if (drawn_input) {
        if (j.hit) set_picture_hit(&drawn_points, j.on_line);
        input_item item;
        while (next_input_item(&ri, &item))
            add_picture_item(&drawn_points, item, nullptr);
        finish_picture_input(&drawn_points, ri.progress);
        if (ri.text.failed) drawn_points = picture_input{}; // the points are not known
    }
    const trailing_values after = fi ? count_trailing(&ri) : trailing_values{};
    drawn_points.after =
        values_after{after.known, after.numbers, after.at_least, after.text, after.failed};

    explain_facts facts{o.files[0], o.files[1], &watched_points, {}, drawn_input, after};
    if (j.line == line_check::valid && j.values_read == 4)
        facts.second = exact_second_point_of(j, j.answer[2], j.answer[3]);
    put_words(out, j, facts);
    const int verdict = j.outcome == halfcut_outcome::correct ? status_accept : status_reject;
    if (!o.svg) return verdict;
    if (whole_file_open(o.svg, whole_file_owner::user, reads, 2, &picture))
        write_svg(picture.f, j, drawn_points, picture_names{o.files[0], o.files[1]});
    if (whole_file_close(&picture) != whole_file_status::written) {
        std::fflush(out);
        return svg_failed(err, o.svg, picture);
    }
    put_picture_summary(out, drawn_points, fi != nullptr);
    return verdict;
}
