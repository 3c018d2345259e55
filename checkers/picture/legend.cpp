#include "legend.h"

#include "halfcut_words.h"
#include "place_names.h"
#include "plural.h"
#include "writer.h"

#include <cmath>
#include <cstring>

namespace picture
{

namespace
{

void put_mark(std::FILE* to, mark m, double x, double y)
{
    switch (m) {
    case mark::none:
        break;
    case mark::set0:
    case mark::set1: {
        const int s = m == mark::set1;
        std::fprintf(to, "<g %s>\n", set_style[s]);
        point_shape(to, s, x + 8, y - 4, 5, "");
        std::fputs("</g>\n", to);
        break;
    }
    case mark::line: {
        char attributes[96];
        std::snprintf(attributes, sizeof attributes, "stroke=\"%s\" stroke-width=\"%g\"",
                      line_colour, line_width);
        segment(to, x, y - 4, x + 18, y - 4, attributes);
        break;
    }
    case mark::point:
    case mark::second:
        answer_mark(to, m == mark::second, x + 8, y - 4, "");
        break;
    case mark::hit:
        std::fprintf(to,
                     "<circle cx=\"%d\" cy=\"%d\" r=\"7\" fill=\"none\" stroke=\"%s\" "
                     "stroke-width=\"2.5\"/>\n",
                     int(x + 8), int(y - 4), hit_colour);
        break;
    case mark::allowed:
        std::fprintf(to,
                     "<rect x=\"%d\" y=\"%d\" width=\"16\" height=\"10\" fill=\"#f4f4ee\" "
                     "stroke=\"#888\" stroke-dasharray=\"4 2\"/>\n",
                     int(x), int(y - 10));
        break;
    case mark::inset:
        std::fprintf(to,
                     "<rect x=\"%d\" y=\"%d\" width=\"14\" height=\"12\" fill=\"none\" "
                     "stroke=\"#555\" stroke-dasharray=\"3 2\"/>\n",
                     int(x + 1), int(y - 11));
        break;
    }
}

// The legend of one set: its mark, its counts, and how the line split it.
void put_set_legend(const drawing& d, column& c, int s)
{
    const halfcut_judgement& j = d.j;
    const picture_set& set     = d.p.sets[s];
    line(c, s == 0 ? mark::set0 : mark::set1, heading,
         format_text("%s set (%s): count %s", set_name(s), set_shape[s], count_text(set.count).text)
             .text);
    line(c, mark::none, plain,
         format_text("%s %s in the file%s%s", count_text(set.present).text,
                     plural(set.present, "point", "points"), set.missing > 0 ? ", missing " : "",
                     set.missing > 0 ? count_text(set.missing).text : "")
             .text);
    if (set.missing > 0) line(c, mark::none, plain, "missing points count at (0, 0): large mark");
    if (j.hit && s > j.on_line.set)
        line(c, mark::none, plain, "not classified: the run stopped before it");
    else if (j.input_read)
        line(c, mark::none, plain,
             format_text("left %s, right %s%s", count_text(j.left[s]).text,
                         count_text(j.right[s]).text,
                         j.hit && s == j.on_line.set         ? " (up to the stop)"
                         : !j.hit && j.left[s] != j.right[s] ? ": not even"
                                                             : "")
                 .text);
    else
        line(c, mark::none, plain, "not classified: the answer decides");
    c.y += 8;
}

// The legend of the answer: the line and its two points, or why there is no
// line.
void put_answer_legend(const drawing& d, column& c)
{
    const halfcut_judgement& j = d.j;
    const double px = j.answer[0], py = j.answer[1], vx = j.answer[2], vy = j.answer[3];
    if (d.line_drawn) {
        pair_line(c, mark::line, plain, "the line, its arrow along (vx, vy)", " = ",
                  shortest(vx).text, shortest(vy).text);
        pair_line(c, mark::point, plain, "(px, py)", " = ", shortest(px).text, shortest(py).text);
        if (j.line == line_check::valid)
            pair_line(c, mark::second, plain, "(px + vx, py + vy)", " = ", shortest(j.qx).text,
                      shortest(j.qy).text);
    } else if (j.bad_value >= 0) { // a value ended the run, not a file that cannot be used
        line(c, mark::none, plain,
             format_text("no line: the answer's %s value %s", answer_ordinal(j.bad_value),
                         j.fault == value_fault::missing ? "is missing" : "is not a number")
                 .text);
    } else if (j.values_read == 4) {
        pair_line(c, mark::none, plain, "no line: (vx, vy)", " = ", shortest(vx).text,
                  shortest(vy).text);
    }
}

// The legend of the first point on the line.
void put_hit_legend(const drawing& d, column& c)
{
    const halfcut_judgement& j = d.j;
    line(c, mark::hit, plain,
         format_text("first point on the line: %s", point_name(j.on_line.set, j.on_line.index).text)
             .text);
    if (j.on_line.missing)
        line(c, mark::none, plain, "a missing point, at (0, 0)");
    else
        pair_line(c, mark::none, plain, "at", " ", shortest(j.on_line.x).text,
                  shortest(j.on_line.y).text);
    if (!d.hit_drawn) line(c, mark::none, plain, "(not drawn: a coordinate is not finite)");
}

} // namespace

void line(column& c, mark m, style s, const char* text)
{
    if (c.to) {
        put_mark(c.to, m, c.left, c.y);
        text_line(c.to, c.left + legend_indent, c.y, s.font, s.bold, legend_width, s.attributes,
                  text);
    }
    c.y += line_step;
}

void put(column& c, const char* text)
{
    if (c.to) std::fputs(text, c.to);
}

void pair_line(column& c, mark m, style s, const char* label, const char* between, const char* a,
               const char* b)
{
    const text_buffer whole = format_text("%s%s(%s, %s)", label, between, a, b);
    if (text_width(characters(whole.text, std::strlen(whole.text)), s.font, s.bold) <=
        legend_width) {
        line(c, m, s, whole.text);
        return;
    }
    line(c, m, s, format_text("%s%s", label, between).text);
    line(c, mark::none, s, format_text("(%s, %s)", a, b).text);
}

void put_legend(const drawing& d, column& c)
{
    put(c, "<g id=\"legend\">\n");
    for (int s = 0; s < 2; ++s)
        put_set_legend(d, c, s);
    put_answer_legend(d, c);
    if (d.j.hit) put_hit_legend(d, c);
    const double half  = d.v.h2 / fill;
    const double edge2 = halfcut_point_max / 2; // the box's edge, halved as cx2 and cy2 are
    const bool covers  = d.v.cx2 - half >= -edge2 && d.v.cx2 + half <= edge2 &&
                        d.v.cy2 - half >= -edge2 && d.v.cy2 + half <= edge2;
    line(c, mark::allowed, plain,
         format_text("allowed (px, py): %s\xc2\xb2%s", halfcut_point_range,
                     covers ? ", all of the view" : "")
             .text);
    if (d.inset_count > 0) line(c, mark::inset, plain, "magnified below: the insets, by number");
    put(c, "</g>\n");
}

} // namespace picture
