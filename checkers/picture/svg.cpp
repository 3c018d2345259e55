#include "svg.h"

#include "drawing.h"
#include "halfcut_words.h"
#include "legend.h"
#include "writer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace picture;

namespace
{

// The main view's content: every finite point, the line's points, the point
// on the line.
picture_bounds content(const picture_input& p, const halfcut_judgement& j)
{
    picture_bounds b = p.bounds;
    if (j.values_read == 4 && std::isfinite(j.answer[0]) && std::isfinite(j.answer[1])) {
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

constexpr double verdict_font = 18, names_font = 12, names_step = 16;

// The heading's lines: the verdict, then the files, wrapped to room.
std::vector<std::string> verdict_lines(const halfcut_judgement& j, picture_names names, double room)
{
    return wrap(format_text("halfcut: %s / %s%s", halfcut_score(j),
                            j.outcome == halfcut_outcome::no_answer_file
                                ? shown_name(names.answer).c_str()
                                : "",
                            halfcut_comment(j).text),
                room, verdict_font, true);
}

std::vector<std::string> name_lines(picture_names names, double room)
{
    return wrap(format_text("input %s, answer %s", shown_name(names.input).c_str(),
                            shown_name(names.answer).c_str()),
                room, names_font, false);
}

// Heading: the verdict and the files, each line no wider than the canvas.
void put_heading(const drawing& d, picture_names names)
{
    const double room = d.width - 20 - margin;
    double y          = heading_top;
    std::fputs("<g id=\"heading\">\n", d.to);
    for (const std::string& line : verdict_lines(d.j, names, room)) {
        text_line(d.to, 20, y, verdict_font, true, "class=\"verdict\"", line);
        y += 22;
    }
    for (const std::string& line : name_lines(names, room)) {
        text_line(d.to, 20, y - 2, names_font, false, "class=\"names\" fill=\"#444\"", line);
        y += names_step;
    }
    std::fputs("</g>\n", d.to);
}

// The hatch of the line's left side, for a reader who cannot tell its
// colour from the right side's.
void put_defs(std::FILE* to)
{
    std::fprintf(to,
                 "<defs><pattern id=\"hatch\" width=\"8\" height=\"8\" "
                 "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
                 "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"8\" stroke=\"%s\" stroke-width=\"1.5\"/>"
                 "</pattern></defs>\n",
                 hatch_colour);
}

} // namespace

void write_svg(std::FILE* to, const halfcut_judgement& j, const picture_input& p,
               picture_names names)
{
    const bool valid       = j.values_read == 4 && j.line == line_check::valid;
    const judged_line line = valid ? line_of(j) : judged_line{};
    const bool hit_drawn   = j.hit && std::isfinite(j.on_line.x) && std::isfinite(j.on_line.y);
    drawing d{to, j,  p, line, valid && line.direction, hit_drawn, {}, {}, 0, 0, 0, 0,
              0,  {}, 0, false};

    // The layout: the scale's labels decide where the plot starts, the
    // heading's lines where its top is, the legend's length and the insets
    // how tall the canvas is.
    d.v                      = view_of(content(p, j), plot_left_min, 0, plot_size);
    d.scale[1]               = scale_of(d.v, 1, false);
    d.v.left                 = std::fmax(plot_left_min, std::ceil(d.scale[1].widest) + 6 + margin);
    d.scale[0]               = scale_of(d.v, 0, true);
    const double legend_left = d.v.left + plot_size + legend_gap;
    d.width                  = legend_left + legend_indent + legend_width + margin;
    const double room        = d.width - 20 - margin;
    d.top = heading_top + 22.0 * static_cast<double>(verdict_lines(j, names, room).size()) +
            names_step * static_cast<double>(name_lines(names, room).size()) - 4;
    d.v.top = d.top;
    find_insets(&d);
    double below = d.top + plot_size + 30; // the scale's labels
    if (d.inset_count > 0) {
        double above = 0, under = 0;
        for (int k = 0; k < d.inset_count; ++k) {
            above          = std::max(above, static_cast<double>(inset_heading(d, k).size()));
            const inset& n = d.insets[k];
            under          = std::max(under, static_cast<double>(
                                        wrap(format_text("around (%s, %s)", shortest(n.v.cx).text,
                                                                  shortest(n.v.cy).text),
                                                      inset_size, 11, false)
                                            .size()));
        }
        d.insets_lines = above;
        d.insets_top   = d.top + plot_size + inset_below + above * inset_step;
        below          = d.insets_top + inset_size + 30 + under * inset_step;
    }
    const view_points main = points_in(d, d.v, picture_points_max, true);
    for (int s = 0; s < 2; ++s) {
        d.times_shown = d.times_shown || main.missing[s] > 1;
        for (const shown_point& q : main.marks[s])
            d.times_shown = d.times_shown || (q.times > 1 && q.times_known);
    }
    column measure{nullptr, legend_left, d.top + 12};
    put_legend(d, measure);
    put_notes(d, measure);
    d.height = std::ceil(std::fmax(below, measure.y) + margin);

    std::fprintf(to,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                 "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\">\n",
                 int(d.width), int(d.height), int(d.width), int(d.height));
    std::fprintf(to, "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", int(d.width),
                 int(d.height));
    put_defs(to);
    put_heading(d, names);
    put_plot(d);
    for (int k = 0; k < d.inset_count; ++k)
        put_inset(d, k);
    column c{to, legend_left, d.top + 12};
    put_legend(d, c);
    put_notes(d, c);
    std::fputs("</svg>\n", to);
}
