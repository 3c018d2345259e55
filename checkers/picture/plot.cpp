/*
 * Writes the main plot as SVG elements to the drawing's stream, back to front, since a later
 * element covers an earlier one. put_plot sets that order and checks what the input and judging
 * provide before it calls the other functions here. Those take a view and a flag that names their
 * elements by id in the main plot and by class elsewhere, where the same element may occur again.
 */
#include "drawing.h"
#include "writer.h"

#include <cstdio>

namespace picture
{

void put_allowed_box(std::FILE* to, const view& v, bool main)
{
    // In view coordinates the square reaches 1 / fill from its centre. A box wholly beyond one
    // side is skipped, while one that surrounds the view is still written and left to the caller's
    // clip.
    const double edge = 1 / fill;
    const double l    = place_of(-halfcut_point_max, v.cx, v.h),
                 r    = place_of(halfcut_point_max, v.cx, v.h);
    const double b    = place_of(-halfcut_point_max, v.cy, v.h),
                 t    = place_of(halfcut_point_max, v.cy, v.h);
    if (l > edge || r < -edge || b > edge || t < -edge) return;
    const double x0 = to_x(v, -halfcut_point_max), x1 = to_x(v, halfcut_point_max);
    // Pixels grow downwards, so the largest y gives the top edge and the height comes out
    // positive.
    const double y0 = to_y(v, halfcut_point_max), y1 = to_y(v, -halfcut_point_max);
    std::fprintf(to, "<rect %s=\"allowed\"", main ? "id" : "class");
    std::fputs(" x=\"", to);
    put_px(to, x0);
    std::fputs("\" y=\"", to);
    put_px(to, y0);
    std::fputs("\" width=\"", to);
    put_px(to, x1 - x0);
    std::fputs("\" height=\"", to);
    put_px(to, y1 - y0);
    std::fputs("\" fill=\"none\" stroke=\"#777\" stroke-width=\"1.2\" stroke-dasharray=\"6 4\"/>\n",
               to);
}

void put_answer_marks(const drawing& d, const view& v, bool main)
{
    const halfcut_judgement& j = d.j;
    // (px, py) in the colour of what decided, where it was refused for it.
    answer_mark(d.to, false, to_x(v, j.answer[0]), to_y(v, j.answer[1]),
                j.line == line_check::point_range ? hit_colour : line_colour,
                main ? "id=\"point\"" : "class=\"point\"");
    // The second point is marked only for a valid line; the first is marked even when refused.
    if (j.line == line_check::valid)
        answer_mark(d.to, true, to_x(v, j.qx), to_y(v, j.qy), line_colour,
                    main ? "id=\"second\"" : "class=\"second\"");
}

// Reads on_line unchecked, so call it only when there is a hit to draw.
void put_hit(const drawing& d, const view& v, bool main)
{
    std::FILE* to              = d.to;
    const halfcut_judgement& j = d.j;
    const double hx = to_x(v, j.on_line.x), hy = to_y(v, j.on_line.y);
    std::fprintf(to, "<g %s=\"on-line\" fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\">\n",
                 main ? "id" : "class", hit_colour);
    // Set 0's shape is a circle, used here as a ring whatever the point's set.
    point_shape(to, 0, hx, hy, 12, "");
    char extra[64]; // the point itself, over the marks of other points
    // The leading space is needed: point_shape appends this straight after an attribute's closing
    // quote.
    std::snprintf(extra, sizeof extra, " stroke=\"%s\" stroke-width=\"2\"",
                  set_colour[j.on_line.set]);
    point_shape(to, j.on_line.set, hx, hy, 5.5, extra);
    // The four ticks run from 7 to 17 pixels out, crossing the ring at 12 and leaving the point
    // itself clear.
    segment(to, hx - 17, hy, hx - 7, hy, "");
    segment(to, hx + 7, hy, hx + 17, hy, "");
    segment(to, hx, hy - 17, hx, hy - 7, "");
    segment(to, hx, hy + 7, hx, hy + 17, "");
    std::fputs("</g>\n", to);
}

void put_plot(const drawing& d)
{
    std::FILE* to = d.to;
    clip_path(to, "plot", d.v);
    std::fputs("<g clip-path=\"url(#plot)\">\n", to);
    frame(to, d.v, "fill=\"white\" stroke=\"none\"");
    if (d.line_drawn) put_sides(d, d.v, true);
    put_allowed_box(to, d.v, true);
    put_grid(to, d.v, d.scale);
    put_axes(to, d.v, "id=\"axes\"");
    // The clipped group closes here so that the scale is not cut off at the plot's square.
    std::fputs("</g>\n", to);
    put_scale(to, d.v, d.scale);
    std::fputs("<g clip-path=\"url(#plot)\">\n", to);
    if (d.j.values_read == 4) put_answer_marks(d, d.v, true);
    std::fputs("<g id=\"points\">\n", to);
    // Draws from the sample, not the near stores; places the grid adds can exceed the limit, which
    // then thins them.
    put_points(d, d.v, picture_points_max, true);
    std::fputs("</g>\n", to);
    if (d.line_drawn) put_line(d, d.v, true); // over the points, in sight among many
    if (d.hit_drawn) put_hit(d, d.v, true);
    put_inset_places(d);
    std::fputs("</g>\n", to);
    frame(to, d.v, "fill=\"none\" stroke=\"#444\"");
}

} // namespace picture
