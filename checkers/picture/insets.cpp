/*
 * Writes the insets that find_insets has put in d.insets as SVG to d.to, and marks in the plot
 * where each one lies. The drawing is only read here, so d.insets, inset_count, the plot's view
 * and, for put_inset, insets_top must be set beforehand. put_inset takes its text from
 * inset_heading, then draws with the same helpers as the plot, given the inset's own view. The
 * index k ties the parts together: the heading, the number beside the dashed box and the element
 * ids all use k + 1. An inset of kind direction shows the plane of (vx, vy), not that of the
 * points, so each function treats it apart.
 */
#include "decimal.h"
#include "drawing.h"
#include "place_names.h"
#include "writer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace picture
{

namespace
{

// How much inset v magnifies the plot, to two significant digits: "27",
// "5,000", "2.1e+289". By logarithms: at subnormal scales the ratio itself
// overflows.
std::string magnification(const view& plot, const view& v)
{
    // The difference of the logarithms is the decimal exponent of the magnification, finite even
    // where the quotient would exceed a double.
    const double e = std::log10(per_pixel(plot)) - std::log10(per_pixel(v));
    if (e < 5) {
        const double m     = std::pow(10.0, e);
        // The unit of the second significant digit: for m = 5234 the floor of the logarithm is 3,
        // so power is 100, and 52.34 rounds to 52 and gives 5200.
        const double power = std::pow(10.0, std::floor(std::log10(std::fmax(m, 1))) - 1);
        if (m < 10) return format_text("%.2g", m);
        return count_text(static_cast<long long>(std::round(m / power) * power)).text;
    }
    const double whole = std::floor(e);
    double mantissa    = std::pow(10.0, e - whole);
    mantissa           = std::round(mantissa * 10) / 10;
    // Rounding can carry the mantissa to 10: e = 5.999 gives 9.98, which rounds to 10.0, so the
    // text is 1e+6 and not 10e+5.
    return mantissa >= 10 ? format_text("1e+%.0f", whole + 1)
                          : format_text("%.2ge+%.0f", mantissa, whole);
}

// The sign convention of sides: positive is left, negative right, zero on the line. The "it"
// refers to the line, which the heading has to name before this word.
const char* side_word(int side)
{
    return side > 0 ? "left of it" : side < 0 ? "right of it" : "on it";
}

} // namespace

std::vector<text_row> inset_heading(const drawing& d, int k)
{
    const inset& n             = d.insets[k];
    const halfcut_judgement& j = d.j;
    const std::string times    = "magnified \xc3\x97" + magnification(d.v, n.v);
    std::string what;
    switch (n.kind) {
    case inset_kind::hit:
        what = format_text("%d: the first point on the line, %s", k + 1,
                           point_name(n.set, n.index).text);
        // Without this clause the heading would call the point on the line while the inset, at the
        // scale of the exact distance, shows it beside the line.
        if (rounding_decides(n.facts))
            what += format_text(": on the line only by halfcut's double-extended rounding; "
                                "exactly %s, at %s",
                                side_word(n.facts.exact), wide_decimal(n.facts.distance, 3).text);
        what += ", " + times;
        break;
    case inset_kind::near_line:
        what = format_text("%d: nearest the line: %s, ", k + 1, point_name(n.set, n.index).text);
        if (rounding_decides(n.facts))
            what += format_text("%s by halfcut's double-extended rounding; exactly %s",
                                side_word(n.facts.halfcut), side_word(n.facts.exact));
        else
            what += side_word(n.facts.exact);
        // An exact side of 0 means distance 0, and "on it" has said that already.
        if (n.facts.exact != 0)
            what += format_text(", at %s", wide_decimal(n.facts.distance, 3).text);
        what += ", " + times;
        break;
    case inset_kind::point:
        what = format_text("%d: (px, py) = (%s, %s), outside the allowed box, %s", k + 1,
                           shortest(j.answer[0]).text, shortest(j.answer[1]).text, times.c_str());
        break;
    case inset_kind::crowd: {
        const double span = pixels(d.v, n.v.h * 2 * fill);
        // Under one pixel the size is put in words, since rounding to tenths would turn 0.03 into
        // 0.
        what = span < 1 ? format_text("%d: points that the plot crushes into a pixel, %s", k + 1,
                                      times.c_str())
                        : format_text("%d: points that the plot crushes into %s pixels, %s", k + 1,
                                      rounded(std::round(span * 10) / 10).text, times.c_str());
        break;
    }
    case inset_kind::direction:
        what = format_text("%d: the direction (vx, vy) = (%s, %s) against the allowed %s\xc2\xb2",
                           k + 1, shortest(j.answer[2]).text, shortest(j.answer[3]).text,
                           halfcut_direction_range);
        break;
    }
    std::vector<text_row> lines;
    // The sizes 12 bold and 11 plain, here and for the count below, must match those put_inset
    // writes with, or the lines are broken for another width than they take.
    for (const std::string& line : wrap(what, inset_size, 12, true))
        lines.push_back(text_row{line, true});
    if (n.kind != inset_kind::direction) {
        // The same limit and the same stores as in put_inset's call of put_points, so that the
        // numbers written agree with the marks drawn. Change both together.
        const view_points vp = points_in(d, n.v, inset_points_max, false);
        std::string count;
        if (vp.inside_known && vp.inside == 0)
            count = "no point of the input in this window";
        else if (vp.inside_known && vp.drawn == vp.inside)
            count = format_text("every point in this window drawn: %s", count_text(vp.drawn).text);
        else if (vp.inside_known)
            count = format_text("%s of %s points in this window drawn", count_text(vp.drawn).text,
                                count_text(vp.inside).text);
        else
            count = format_text("%s points drawn of at least %s in this window",
                                count_text(vp.drawn).text,
                                count_text(std::max(vp.inside, vp.held)).text);
        for (const std::string& line : wrap(count, inset_size, 11, false))
            lines.push_back(text_row{line, false});
    }
    return lines;
}

void put_inset_places(const drawing& d)
{
    std::FILE* to = d.to;
    for (int k = 0; k < d.inset_count; ++k) {
        if (d.insets[k].kind == inset_kind::direction) continue;
        const view& w  = d.insets[k].v;
        const double x = to_x(d.v, w.cx), y = to_y(d.v, w.cy);
        // Half the window's width in plot pixels, kept between 7 and the plot's size: a window far
        // below a pixel still gets a box 14 pixels wide, and a huge one keeps bounded coordinates.
        const double r = std::fmax(7, std::fmin(pixels(d.v, w.h / fill), d.v.size));
        std::fprintf(to, "<g class=\"inset-place\" fill=\"none\" stroke=\"#555\">\n");
        open_rect(to, x - r, y - r, 2 * r, 2 * r);
        std::fputs(" stroke-dasharray=\"3 2\"/>\n", to);
        std::fputs("</g>\n", to);
        // The number beside the box, on the side towards the plot's middle.
        // Numbers of places close together stand side by side.
        int beside = 0;
        // Each earlier inset centred within 20 pixels in both coordinates moves the number 12
        // pixels right: the third of three at one spot has beside = 2 and moves 24.
        for (int e = 0; e < k; ++e)
            beside += std::fabs(to_x(d.v, d.insets[e].v.cx) - x) < 20 &&
                      std::fabs(to_y(d.v, d.insets[e].v.cy) - y) < 20;
        const double lx = (x > d.v.left + d.v.size / 2 ? x - r - 12 : x + r + 3) + 12 * beside;
        // SVG's y grows downwards, so a place in the lower half gets its number above the box and
        // one in the upper half below it.
        const double ly = y > d.v.top + d.v.size / 2 ? y - r - 3 : y + r + 13;
        text_at(to, lx, ly, 12, true, "fill=\"#555\"");
        std::fprintf(to, "%d</text>\n", k + 1);
    }
}

namespace
{

// The direction of a refused answer: the allowed box of directions, the
// axes, and the arrow from (0, 0) to (vx, vy), in the colour of what
// decided where it is refused.
void put_direction(const drawing& d, const view& v)
{
    std::FILE* to              = d.to;
    const halfcut_judgement& j = d.j;
    const double m             = halfcut_direction_max;
    // The corner given is the top left one, (-m, m), since y points up in the view and down on the
    // canvas. Where the box is larger than the view, put_inset's clip path cuts it.
    open_rect(to, to_x(v, -m), to_y(v, m), to_x(v, m) - to_x(v, -m), to_y(v, -m) - to_y(v, m));
    std::fputs(" class=\"allowed-direction\" fill=\"none\" stroke=\"#777\" stroke-width=\"1.2\" "
               "stroke-dasharray=\"6 4\"/>\n",
               to);
    const double x0 = to_x(v, 0), y0 = to_y(v, 0);
    // A zero direction has no way to point, so a dot at the origin stands for the arrow.
    if (j.line == line_check::zero_direction) {
        std::fprintf(to,
                     "<circle class=\"direction\" cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"%s\"/>\n",
                     x0, y0, hit_colour);
        return;
    }
    const double x1 = to_x(v, j.answer[2]), y1 = to_y(v, j.answer[3]);
    char attributes[96];
    std::snprintf(attributes, sizeof attributes,
                  "class=\"direction\" stroke=\"%s\" stroke-width=\"2.5\"", hit_colour);
    segment(to, x0, y0, x1, y1, attributes);
    const double len = std::hypot(x1 - x0, y1 - y0);
    // The head is a triangle with its tip at the arrow's end and its base 12 pixels back, 5 to
    // either side: for an arrow to the right, (x1 - 12, y1 + 5) and (x1 - 12, y1 - 5). The test
    // keeps a length of 0 out of the division.
    if (len > 0) {
        const double ux = (x1 - x0) / len, uy = (y1 - y0) / len;
        const double c[3][2] = {{x1, y1},
                                {x1 - 12 * ux - 5 * uy, y1 - 12 * uy + 5 * ux},
                                {x1 - 12 * ux + 5 * uy, y1 - 12 * uy - 5 * ux}};
        std::snprintf(attributes, sizeof attributes, "class=\"direction\" fill=\"%s\"", hit_colour);
        polygon(to, c, 3, attributes);
    }
}

} // namespace

// Draws on a copy of the inset's view, because add_inset sets its left and size but the top comes
// from the layout. What belongs inside the square goes in a clipped group; the heading, frame,
// scale bar and centre stay outside it.
void put_inset(const drawing& d, int k)
{
    std::FILE* to  = d.to;
    const inset& n = d.insets[k];
    view v         = n.v;
    v.top          = d.insets_top;
    std::fprintf(to, "<g id=\"inset%d\">\n", k + 1);
    // What it magnifies, its last line just above the square.
    const std::vector<text_row> heading = inset_heading(d, k);
    // Counted up from the last line, 8 pixels above the square: three lines stand 36, 22 and 8
    // pixels above it.
    for (std::size_t l = 0; l < heading.size(); ++l)
        text_line(
            to, v.left, d.insets_top - 8 - static_cast<double>(heading.size() - 1 - l) * inset_step,
            heading[l].bold ? 12 : 11, heading[l].bold, "class=\"inset-heading\"", heading[l].text);
    char clip[32];
    // Ids are shared by the whole SVG document, so each inset needs its own, or its group could be
    // clipped to another inset's square.
    std::snprintf(clip, sizeof clip, "inset-clip%d", k + 1);
    clip_path(to, clip, v);
    frame(to, v, "fill=\"white\" stroke=\"none\"");
    std::fprintf(to, "<g clip-path=\"url(#%s)\">\n", clip);
    if (n.kind == inset_kind::direction) {
        put_axes(to, v, "class=\"axes\"");
        put_direction(d, v);
    } else {
        // SVG paints later elements over earlier ones, so this order is what keeps the shading
        // under the points and the line and the ringed first point over them.
        if (d.line_drawn) put_sides(d, v, false);
        put_allowed_box(to, v, false);
        put_axes(to, v, "class=\"axes\"");
        // The marks need px, py, vx and vy, so they are drawn only when all four values were read.
        if (d.j.values_read == 4) put_answer_marks(d, v, false);
        put_points(d, v, inset_points_max, false);
        if (d.line_drawn) put_line(d, v, false);
        if (d.hit_drawn && in_view(v, d.j.on_line.x, d.j.on_line.y)) put_hit(d, v, false);
    }
    // The clipped group ends before the frame, whose stroke would otherwise lose its outer half,
    // and before the bar and text, which lie below the square.
    std::fputs("</g>\n", to);
    frame(to, v, "class=\"frame\" fill=\"none\" stroke=\"#444\"");
    // The scale, under the inset where no point hides it: a bar about a
    // quarter of the inset wide.
    const double step = scale_step(v.h / fill);
    // The bar's length comes from the step in the view's own scale, so it stays true to its label
    // at any magnification.
    const double bar  = pixels(v, step);
    const double y    = v.top + v.size + 12;
    std::fputs("<g class=\"scale-bar\" stroke=\"#222\" stroke-width=\"1.5\">\n", to);
    segment(to, v.left, y, v.left + bar, y, "");
    segment(to, v.left, y - 4, v.left, y + 4, "");
    segment(to, v.left + bar, y - 4, v.left + bar, y + 4, "");
    std::fputs("</g>\n", to);
    text_line(to, v.left + bar + 6, y + 4, 11, false, "class=\"scale-value\" fill=\"#222\"",
              rounded(step).text);
    text_lines(to, v.left, v.top + v.size + 30, 11, false, v.size, inset_step,
               "class=\"centre\" fill=\"#444\"",
               format_text("around (%s, %s)", shortest(v.cx).text, shortest(v.cy).text));
    std::fputs("</g>\n", to);
}

} // namespace picture
