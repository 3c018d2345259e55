// checkers explain halfcut: halfcut's verdict, then the facts of its
// judgement that decided it, and on request a picture. The facts come from
// judge_halfcut_reader; the picture's points and the text where the input's
// reading stopped come from the same pass, through halfcut's reader.
#include "commands.h"
#include "decimal.h"
#include "escape.h"
#include "file_ptr.h"
#include "halfcut.h"
#include "halfcut_words.h"
#include "input.h"
#include "input_facts.h"
#include "place_names.h"
#include "plural.h"
#include "svg.h"
#include "whole_file.h"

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
    "back as the same double), the range test that failed, the line's second\n"
    "point as computed, for each set the points left and right of the line and\n"
    "the missing points counted at (0, 0), the first point on the line, where\n"
    "the input's reading stopped early, with the text found there, and how many\n"
    "values follow the second set, which halfcut never reads (a count may be\n"
    "wrong). Sets are named the first and the second, points from 1.\n"
    "\n"
    "  --svg FILE  also write a picture of the test and the answer to FILE, a\n"
    "              plain SVG file: the two sets, the line with its direction,\n"
    "              the point on the line, the box of allowed (px, py), a scale\n"
    "              and the counts. Of an input of more than 20,000 points, a\n"
    "              random sample of 20,000 is drawn (the same on every run;\n"
    "              each set keeps at least 10,000, or all it has), which the\n"
    "              picture says; every point is still counted.\n"
    "\n"
    "Exit status: 0 halfcut accepts (score 10); 1 it does not (score 0, also for\n"
    "a file it cannot open: that is halfcut's verdict as well); 2 usage error, or\n"
    "the picture cannot be written.\n";
static_assert(text_says(help, picture_points_max, " points, a", ',') &&
                  text_says(help, picture_points_max, " is drawn", ',') &&
                  text_says(help, picture_points_min_share, ", or all", ','),
              "the usage names the picture's sample sizes");

void put_point(std::FILE* out, double x, double y)
{
    std::fprintf(out, "(%s, %s)", shortest(x).text, shortest(y).text);
}

void put_verdict(std::FILE* out, const halfcut_judgement& j, const char* answer_path)
{
    std::fprintf(out, "halfcut: score %s, comment \"", halfcut_score(j));
    if (j.outcome == halfcut_outcome::no_answer_file) {
        put_escaped(out, answer_path, std::strlen(answer_path));
        put_escaped(out, "\n", 1);
    }
    const halfcut_comment_text c = halfcut_comment(j);
    put_escaped(out, c.text, std::strlen(c.text));
    std::fputs("\"\n", out);
}

void put_answer_values(std::FILE* out, const halfcut_judgement& j)
{
    std::fputs("answer:", out);
    for (int k = 0; k < 4; ++k) {
        std::fprintf(out, "%s %s = ", k ? "," : "", answer_name(k));
        if (k < j.values_read)
            std::fputs(shortest(j.answer[k]).text, out);
        else if (k > j.bad_value)
            std::fputs("(not read)", out);
        else if (j.fault == value_fault::missing)
            std::fputs("(missing)", out);
        else if (j.fault == value_fault::nan)
            std::fputs("nan", out);
        else
            std::fputs("(not a number)", out);
    }
    std::fputs("\n  each value as the shortest decimal that reads back as the same double\n", out);
}

// "vx = 1.5 is outside [-1, 1]" for each of the two values outside.
void put_outside(std::FILE* out, const halfcut_judgement& j, int first, const char* range,
                 double bound)
{
    bool listed = false;
    for (int k = first; k < first + 2; ++k) {
        const double v = j.answer[k];
        if (v < -bound || v > bound) {
            std::fprintf(out, "%s%s = %s is outside %s", listed ? ", and " : "", answer_name(k),
                         shortest(v).text, range);
            listed = true;
        }
    }
}

void put_invalid_line(std::FILE* out, const halfcut_judgement& j)
{
    switch (j.line) {
    case line_check::zero_direction:
        std::fputs("why: the direction (vx, vy) is (0, 0): it names no line\n", out);
        break;
    case line_check::direction_range:
        std::fputs("why: the direction is out of range: ", out);
        put_outside(out, j, 2, halfcut_direction_range, halfcut_direction_max);
        std::fputc('\n', out);
        break;
    case line_check::point_range:
        std::fputs("why: the line's point is out of range: ", out);
        put_outside(out, j, 0, halfcut_point_range, halfcut_point_max);
        std::fputc('\n', out);
        break;
    case line_check::valid:
        break;
    }
    std::fprintf(out,
                 "  the tests, in halfcut's order: direction not (0, 0); vx and vy in %s; px and "
                 "py in %s\n",
                 halfcut_direction_range, halfcut_point_range);
}

// Why a file cannot be used, after "the input file" or "the answer file".
void put_file_fault(std::FILE* out, file_fault fault)
{
    switch (fault) {
    case file_fault::absent:
        std::fputs("cannot be opened: no such file", out);
        break;
    case file_fault::directory:
        std::fputs("cannot be opened: the path names a directory", out);
        break;
    case file_fault::cannot_open:
        std::fputs("cannot be opened: opening it failed (too many open files, no memory, no "
                   "permission or an I/O error)",
                   out);
        break;
    case file_fault::no_status:
        std::fputs("cannot be opened: it opened, but the system cannot say what it is (its status "
                   "cannot be read)",
                   out);
        break;
    case file_fault::read_error:
        std::fputs("cannot be read: reading it failed with an input error", out);
        break;
    case file_fault::none:
        std::fputs("cannot be opened", out);
        return;
    }
    if (!own_fault(fault))
        std::fputs(", a failure of the system, not a verdict on the contestant", out);
}

void put_not_a_number(std::FILE* out, const halfcut_judgement& j)
{
    const int k         = j.bad_value;
    const found_value v = value_found(j.found, excerpt_max);
    std::fprintf(out, "why: the answer's %s value (%s) is present but is not a number: found \"",
                 answer_ordinal(k), answer_name(k));
    put_escaped(out, v.bytes, v.length);
    std::fputs(v.more ? "\"...\n" : "\"\n", out);
}

void put_why(std::FILE* out, const halfcut_judgement& j)
{
    const int k = j.bad_value;
    switch (j.outcome) {
    case halfcut_outcome::no_input:
        std::fputs("why: the input file ", out);
        put_file_fault(out, j.input_fault);
        std::fputc('\n', out);
        break;
    case halfcut_outcome::no_answer_file:
        std::fputs("why: the answer file ", out);
        put_file_fault(out, j.answer_fault);
        std::fputc('\n', out);
        break;
    case halfcut_outcome::missing_value:
        std::fprintf(out, "why: the answer file ends before its %s value (%s)\n", answer_ordinal(k),
                     answer_name(k));
        break;
    case halfcut_outcome::not_a_number:
        if (j.fault == value_fault::nan)
            std::fprintf(out, "why: the answer's %s value (%s) reads as NaN\n", answer_ordinal(k),
                         answer_name(k));
        else
            put_not_a_number(out, j);
        break;
    case halfcut_outcome::invalid_line:
        put_invalid_line(out, j);
        break;
    case halfcut_outcome::through_point:
        std::fprintf(out, "why: the line passes through %s, ",
                     point_name(j.on_line.set, j.on_line.index).text);
        if (j.on_line.missing) {
            std::fputs("a missing point at (0, 0)\n", out);
        } else {
            put_point(out, j.on_line.x, j.on_line.y);
            std::fputs(" as read\n", out);
            if (!std::isfinite(j.on_line.x) || !std::isfinite(j.on_line.y))
                std::fputs("  a coordinate that is not finite makes the cross product not a "
                           "number, which counts as on the line\n",
                           out);
        }
        std::fputs("  halfcut stops at the first point on the line: no later point is judged\n",
                   out);
        break;
    case halfcut_outcome::unbalanced:
        for (int s = 0; s < 2; ++s)
            if (j.left[s] != j.right[s])
                std::fprintf(out,
                             "why: the %s set is not split evenly: %s left of the line, %s right\n",
                             set_name(s), count_text(j.left[s]).text, count_text(j.right[s]).text);
        break;
    case halfcut_outcome::correct:
        std::fputs("why: no point lies on the line, and it leaves as many points of each set on "
                   "its left as on its right\n",
                   out);
        break;
    }
}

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

// The explanation in words, from the verdict on. drawn_input says that the
// picture read the input, after what followed the second set.
void put_words(std::FILE* out, const halfcut_judgement& j, const char* answer_path,
               bool drawn_input, const trailing_values& after)
{
    put_verdict(out, j, answer_path);
    put_why(out, j);
    if (j.outcome != halfcut_outcome::no_input && j.outcome != halfcut_outcome::no_answer_file)
        put_answer_values(out, j);
    if (j.line == line_check::valid && j.values_read == 4) {
        std::fputs("line: through (px, py) = ", out);
        put_point(out, j.answer[0], j.answer[1]);
        std::fputs(" and its second point (px + vx, py + vy) = ", out);
        put_point(out, j.qx, j.qy);
        std::fputs("\n  each sum rounded to 64 bits and then to a double, as halfcut computes it\n",
                   out);
    }
    if (j.input_read && j.outcome != halfcut_outcome::no_input) {
        put_sets(out, j);
        if (j.input.stopped) put_stop(out, j);
    } else if (j.outcome != halfcut_outcome::no_input) {
        // The answer decided before the input was judged; the picture may
        // have read it all the same, and then the words say so.
        const bool decided = j.answer_fault != file_fault::read_error;
        if (drawn_input)
            std::fputs(decided ? "input: not judged, read only for the picture: the answer alone "
                                 "decides the verdict\n"
                               : "input: not judged, read only for the picture\n",
                       out);
        else if (decided)
            std::fputs("input: not read: the answer alone decides the verdict\n", out);
    }
    if (j.outcome != halfcut_outcome::no_input) put_trailing(out, after);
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
    const input_observer watch{[](void* p, const input_item& item, const split_count& count) {
                                   add_picture_item(static_cast<picture_input*>(p), item, &count);
                               },
                               &drawn_points};
    const halfcut_judgement j = judge_halfcut_reader(fi ? &ri : nullptr, input_fault, fa.get(),
                                                     answer_fault, drawn_input ? &watch : nullptr);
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

    put_words(out, j, o.files[1], drawn_input, after);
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
