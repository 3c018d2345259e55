#include "svg.h"

#include "drawing.h"
#include "halfcut_words.h"
#include "legend.h"
#include "writer.h"

#include <cmath>

using namespace picture;

namespace
{

// The main view's content: every finite point, the line's points, the point
// on the line.
picture_bounds content(const picture_input& p, const halfcut_judgement& j, bool line_drawn)
{
    picture_bounds b = p.bounds;
    if (line_drawn) {
        include_point(&b, j.answer[0], j.answer[1]);
        if (j.line == line_check::valid && std::isfinite(j.qx) && std::isfinite(j.qy))
            include_point(&b, j.qx, j.qy);
    }
    if (j.hit && std::isfinite(j.on_line.x) && std::isfinite(j.on_line.y))
        include_point(&b, j.on_line.x, j.on_line.y);
    if (!b.any) { // nothing to fit: the box of allowed points
        include_point(&b, -halfcut_point_max, -halfcut_point_max);
        include_point(&b, halfcut_point_max, halfcut_point_max);
    }
    return b;
}

// Heading: the verdict and the files, each line no wider than the canvas.
void put_heading(const drawing& d, picture_names names)
{
    const double room = d.width - 20 - margin;
    text_line(d.to, 20, 26, 18, true, room, "id=\"verdict\"",
              format_text("halfcut: %s / %s%s", halfcut_score(d.j),
                          d.j.outcome == halfcut_outcome::no_answer_file
                              ? shown_name(names.answer).text
                              : "",
                          halfcut_comment(d.j).text)
                  .text);
    text_line(d.to, 20, 46, 12, false, room, "fill=\"#444\"",
              format_text("input %s, answer %s", shown_name(names.input).text,
                          shown_name(names.answer).text)
                  .text);
}

} // namespace

void write_svg(std::FILE* to, const halfcut_judgement& j, const picture_input& p,
               picture_names names)
{
    const bool line_drawn = j.values_read == 4 && std::isfinite(j.answer[0]) &&
                            std::isfinite(j.answer[1]) && std::isfinite(j.answer[2]) &&
                            std::isfinite(j.answer[3]) && (j.answer[2] != 0 || j.answer[3] != 0);
    const bool hit_drawn = j.hit && std::isfinite(j.on_line.x) && std::isfinite(j.on_line.y);
    drawing d{to, j, p, {}, line_drawn, hit_drawn, {}, 0, 0, {}, 0};

    // The layout: the scale's labels decide where the plot starts, the
    // legend's length and the insets how tall the canvas is.
    d.v           = view_of(content(p, j, line_drawn), plot_left_min, plot_top, plot_size);
    d.scale[1]    = scale_of(d.v, 1, false);
    d.v.left      = std::fmax(plot_left_min, std::ceil(d.scale[1].widest) + 6 + margin);
    d.scale[0]    = scale_of(d.v, 0, true);
    d.inset_count = find_insets(d.v, p, j, hit_drawn, d.insets);
    for (int k = 0; k < d.inset_count; ++k)
        d.insets[k].v.left += d.v.left - plot_left_min;
    const double legend_left = d.v.left + plot_size + legend_gap;
    d.width                  = legend_left + legend_indent + legend_width + margin;
    column measure{nullptr, legend_left};
    put_legend(d, measure);
    put_notes(d, measure);
    d.height =
        std::fmax(std::fmax(min_height, measure.y + margin), d.inset_count > 0 ? inset_bottom : 0);

    std::fprintf(to,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                 "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\">\n",
                 int(d.width), int(d.height), int(d.width), int(d.height));
    std::fprintf(to, "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", int(d.width),
                 int(d.height));
    put_heading(d, names);
    put_plot(d);
    for (int k = 0; k < d.inset_count; ++k)
        put_inset(d, k);
    column c{to, legend_left};
    put_legend(d, c);
    put_notes(d, c);
    std::fputs("</svg>\n", to);
}
