#include "svg.h"

#include "decimal.h"
#include "escape.h"
#include "halfcut_words.h"
#include "input.h"
#include "numread.h"
#include "plural.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace
{

void include(picture_input* p, double x, double y)
{
    if (!p->any) {
        p->min_x = p->max_x = x;
        p->min_y = p->max_y = y;
        p->any              = true;
        return;
    }
    p->min_x = std::fmin(p->min_x, x);
    p->max_x = std::fmax(p->max_x, x);
    p->min_y = std::fmin(p->min_y, y);
    p->max_y = std::fmax(p->max_y, y);
}

// The sample's random numbers: splitmix64, which is the same on every
// platform (the standard library's distributions are not).
std::uint64_t next_random(std::uint64_t* state)
{
    std::uint64_t z = (*state += 0x9e3779b97f4a7c15u);
    z               = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z               = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// Offers the finite-th finite point of s to its sample: the first
// picture_points_max are kept, and each later one replaces a kept point
// with the chance that keeps every point of the set equally likely to be
// drawn.
void keep(picture_set& s, const input_item& item, std::uint64_t* random)
{
    ++s.finite;
    const picture_point point{item.x, item.y, item.index};
    if (s.drawn.size() < picture_points_max) {
        s.drawn.push_back(point);
        return;
    }
    const std::uint64_t k = next_random(random) % static_cast<std::uint64_t>(s.finite);
    if (k < picture_points_max) s.drawn[k] = point;
}

// Cuts s's sample to a uniform random sample of quota of its points (a
// partial shuffle: a random subset of a uniform sample is uniform).
void cut_sample(picture_set& s, std::size_t quota, std::uint64_t* random)
{
    if (s.drawn.size() <= quota) return;
    for (std::size_t i = 0; i < quota; ++i) {
        const std::uint64_t left = s.drawn.size() - i;
        const std::size_t k      = i + static_cast<std::size_t>(next_random(random) % left);
        std::swap(s.drawn[i], s.drawn[k]);
    }
    s.drawn.resize(quota);
}

} // namespace

void start_picture_input(picture_input* p)
{
    *p      = picture_input{};
    p->read = true;
    for (picture_set& s : p->sets)
        s.drawn.reserve(picture_points_max);
}

void add_picture_item(picture_input* p, const input_item& item)
{
    picture_set& s = p->sets[item.set];
    if (item.missing) {
        s.missing += item.count;
        include(p, 0, 0);
        return;
    }
    ++s.present;
    if (!std::isfinite(item.x) || !std::isfinite(item.y)) {
        if (p->not_finite_count < picture_listed_max)
            p->not_finite[p->not_finite_count] = listed_point{item.set, item.index, item.x, item.y};
        ++p->not_finite_count;
        return;
    }
    include(p, item.x, item.y);
    keep(s, item, &p->random);
}

void finish_picture_input(picture_input* p, const input_progress& progress)
{
    for (int s = 0; s < 2; ++s)
        p->sets[s].count = progress.n[s];
    std::uint64_t& random = p->random;

    // Past the picture's budget the smaller set keeps its share, the larger
    // the rest.
    picture_set &a = p->sets[0], &b = p->sets[1];
    if (a.drawn.size() + b.drawn.size() > picture_points_max) {
        picture_set& smaller    = a.finite <= b.finite ? a : b;
        picture_set& larger     = &smaller == &a ? b : a;
        const std::size_t share = smaller.drawn.size() < picture_points_min_share
                                      ? smaller.drawn.size()
                                      : picture_points_min_share;
        cut_sample(smaller, share, &random);
        cut_sample(larger, picture_points_max - share, &random);
    }
}

namespace
{

// Layout in pixels: the plot is a square, the legend stands to its right.
constexpr double width = 1200, height = 820;
constexpr double plot_left = 80, plot_top = 60, plot_size = 720;
constexpr double legend_left = 830;
// Content fills the middle 90% of the plot, so points on its bounds stay
// clear of the frame.
constexpr double fill = 0.9;
// Pixel coordinates are clamped to this, so that a shape far out of view
// (the box of allowed points in a view of 1e-9) stays a number a renderer
// takes; it is clipped to the plot all the same.
constexpr double pixel_limit = 1e5;

const char* const set_colour[2] = {"#1f6fb4", "#e8700a"};
const char* const set_shape[2]  = {"circles", "squares"};
const char* const hit_colour    = "#d62728";

// Maps coordinates to pixels with one scale for both axes. Computed on
// halves so that no sum or difference of doubles up to the largest
// overflows: t = (x/2 - c/2) / (h/2) lies in [-1, 1] for every point in view.
struct view {
    double cx2, cy2; // the centre, halved
    double h2;       // half the half-size of the content, > 0
};

double clamp_pixel(double v)
{
    if (!(v > -pixel_limit)) return -pixel_limit; // NaN included
    if (v > pixel_limit) return pixel_limit;
    return v;
}

double to_x(const view& v, double x)
{
    return clamp_pixel(plot_left + plot_size / 2 * (1 + fill * ((x * 0.5 - v.cx2) / v.h2)));
}

double to_y(const view& v, double y)
{
    return clamp_pixel(plot_top + plot_size / 2 * (1 - fill * ((y * 0.5 - v.cy2) / v.h2)));
}

view fit(const picture_input& p, const halfcut_judgement& j, bool line_drawn)
{
    // The content's bounds: every finite point, the line's points, the
    // point on the line.
    picture_input b = {};
    if (p.any) {
        include(&b, p.min_x, p.min_y);
        include(&b, p.max_x, p.max_y);
    }
    if (line_drawn) {
        include(&b, j.answer[0], j.answer[1]);
        if (j.line == line_check::valid && std::isfinite(j.qx) && std::isfinite(j.qy))
            include(&b, j.qx, j.qy);
    }
    if (j.hit && std::isfinite(j.on_line.x) && std::isfinite(j.on_line.y))
        include(&b, j.on_line.x, j.on_line.y);
    if (!b.any) { // nothing to fit: the box of allowed points
        include(&b, -halfcut_point_max, -halfcut_point_max);
        include(&b, halfcut_point_max, halfcut_point_max);
    }
    view v;
    v.cx2      = (b.min_x * 0.5 + b.max_x * 0.5) * 0.5;
    v.cy2      = (b.min_y * 0.5 + b.max_y * 0.5) * 0.5;
    double h   = std::fmax(b.max_x * 0.5 - b.min_x * 0.5, b.max_y * 0.5 - b.min_y * 0.5);
    double mag = std::fmax(std::fabs(v.cx2), std::fabs(v.cy2)) * 2;
    if (h == 0) h = std::fmax(1.0, mag / 2); // one point: a view around it
    // Not finer than the coordinates can tell apart, nor than a normal double.
    h    = std::fmax(h, std::fmax(mag * 1e-12, 1e-290));
    v.h2 = h * 0.5;
    return v;
}

// Writes a pixel coordinate to one decimal.
void put_px(std::FILE* to, double v)
{
    char buf[32];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    std::fwrite(buf, 1, static_cast<std::size_t>(r.ptr - buf), to);
}

// Writes printf-formatted text as XML character data.
void put_text(std::FILE* to, const char* format, ...)
{
    char buf[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    for (const char* c = buf; *c; ++c) {
        switch (*c) {
        case '&':
            std::fputs("&amp;", to);
            break;
        case '<':
            std::fputs("&lt;", to);
            break;
        case '>':
            std::fputs("&gt;", to);
            break;
        default:
            std::fputc(*c, to);
            break;
        }
    }
}

// A file name, escaped to ASCII and cut to a length that fits the heading.
void put_name(std::FILE* to, const char* name)
{
    char shown[160];
    std::size_t n         = 0;
    const std::size_t len = std::strlen(name);
    for (std::size_t i = 0; i < len && n + escape_max + 4 < sizeof shown; ++i)
        n += escape_byte(static_cast<unsigned char>(name[i]), shown + n);
    shown[n] = '\0';
    put_text(to, "%s%s", shown, n < escaped_width(name, len) ? "..." : "");
}

void text_at(std::FILE* to, double x, double y, const char* attributes)
{
    std::fputs("<text x=\"", to);
    put_px(to, x);
    std::fputs("\" y=\"", to);
    put_px(to, y);
    std::fprintf(to, "\"%s%s>", *attributes ? " " : "", attributes);
}

void point_shape(std::FILE* to, int set, double x, double y, double r, const char* extra)
{
    if (set == 0) {
        std::fputs("<circle cx=\"", to);
        put_px(to, x);
        std::fputs("\" cy=\"", to);
        put_px(to, y);
        std::fputs("\" r=\"", to);
        put_px(to, r);
    } else {
        std::fputs("<rect x=\"", to);
        put_px(to, x - r);
        std::fputs("\" y=\"", to);
        put_px(to, y - r);
        std::fputs("\" width=\"", to);
        put_px(to, 2 * r);
        std::fputs("\" height=\"", to);
        put_px(to, 2 * r);
    }
    std::fprintf(to, "\"%s/>\n", extra);
}

void segment(std::FILE* to, double x1, double y1, double x2, double y2, const char* attributes)
{
    std::fputs("<line x1=\"", to);
    put_px(to, x1);
    std::fputs("\" y1=\"", to);
    put_px(to, y1);
    std::fputs("\" x2=\"", to);
    put_px(to, x2);
    std::fputs("\" y2=\"", to);
    put_px(to, y2);
    std::fprintf(to, "\" %s/>\n", attributes);
}

// A step of 1, 2 or 5 times a power of ten near raw: an eighth of the
// view's width, passed as such so that it does not overflow.
double scale_step(double raw)
{
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    double f     = raw / power;
    return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * power;
}

// The scale: grid lines across the plot, or their labels along its bottom
// and left.
void put_scale(std::FILE* to, const view& v, bool grid)
{
    const double half = v.h2 / fill; // the view's half-size, halved
    const double step = scale_step(half * 0.5);
    std::fputs(grid ? "<g id=\"grid\" stroke=\"#ddd\">\n"
                    : "<g id=\"scale\" font-size=\"12\" fill=\"#444\">\n",
               to);
    for (int axis = 0; axis < 2; ++axis) {
        const double c2 = axis == 0 ? v.cx2 : v.cy2;
        const double k0 = std::ceil((c2 - half) / (step * 0.5));
        const double k1 = std::floor((c2 + half) / (step * 0.5));
        for (double k = k0; k <= k1 && k - k0 < 30; ++k) {
            const double value = k * step + 0.0; // + 0.0: no "-0" label
            if (!std::isfinite(value)) continue;
            const double at = axis == 0 ? to_x(v, value) : to_y(v, value);
            if (grid && axis == 0) segment(to, at, plot_top, at, plot_top + plot_size, "");
            if (grid && axis == 1) segment(to, plot_left, at, plot_left + plot_size, at, "");
            if (grid) continue;
            if (axis == 0)
                text_at(to, at, plot_top + plot_size + 18, "text-anchor=\"middle\"");
            else
                text_at(to, plot_left - 6, at + 4, "text-anchor=\"end\"");
            put_text(to, "%s", rounded(value).text);
            std::fputs("</text>\n", to);
        }
    }
    std::fputs("</g>\n", to);
}

// The axes x = 0 and y = 0 where they are in view.
void put_axes(std::FILE* to, const view& v)
{
    const double half = v.h2 / fill;
    std::fputs("<g id=\"axes\" stroke=\"#999\" stroke-width=\"1\">\n", to);
    if (std::fabs(v.cy2) <= half) {
        const double y = to_y(v, 0);
        segment(to, plot_left, y, plot_left + plot_size, y, "");
    }
    if (std::fabs(v.cx2) <= half) {
        const double x = to_x(v, 0);
        segment(to, x, plot_top, x, plot_top + plot_size, "");
    }
    std::fputs("</g>\n", to);
}

// The box halfcut_point_range^2 of allowed (px, py), where it meets the view.
void put_allowed_box(std::FILE* to, const view& v)
{
    const double half      = v.h2 / fill;
    constexpr double edge2 = halfcut_point_max / 2; // the box's edge, halved as cx2 and cy2 are
    if (v.cx2 - half > edge2 || v.cx2 + half < -edge2 || v.cy2 - half > edge2 ||
        v.cy2 + half < -edge2)
        return;
    const double x0 = to_x(v, -halfcut_point_max), x1 = to_x(v, halfcut_point_max);
    const double y0 = to_y(v, halfcut_point_max), y1 = to_y(v, -halfcut_point_max);
    std::fputs("<rect id=\"allowed\" x=\"", to);
    put_px(to, x0);
    std::fputs("\" y=\"", to);
    put_px(to, y0);
    std::fputs("\" width=\"", to);
    put_px(to, x1 - x0);
    std::fputs("\" height=\"", to);
    put_px(to, y1 - y0);
    std::fputs("\" fill=\"#f4f4ee\" stroke=\"#888\" stroke-dasharray=\"6 4\"/>\n", to);
}

// The line through (px, py) in direction (vx, vy), clipped to the plot, with
// an arrow head at its end in the line's direction. Clipping runs on the
// plot's own coordinates u in [-1, 1], where (px, py) lies inside, so the
// segment is never empty; the direction keeps its proportions there.
void put_line(std::FILE* to, const view& v, const halfcut_judgement& j)
{
    const double px = to_x(v, j.answer[0]), py = to_y(v, j.answer[1]);
    const double m  = std::fmax(std::fabs(j.answer[2]), std::fabs(j.answer[3]));
    const double dx = j.answer[2] / m, dy = -j.answer[3] / m; // pixels grow downwards
    double s0 = -1e9, s1 = 1e9;
    const double lo[2] = {plot_left, plot_top},
                 hi[2] = {plot_left + plot_size, plot_top + plot_size};
    const double p[2] = {px, py}, d[2] = {dx, dy};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) continue;
        double a = (lo[k] - p[k]) / d[k], b = (hi[k] - p[k]) / d[k];
        if (a > b) std::swap(a, b);
        s0 = std::fmax(s0, a);
        s1 = std::fmin(s1, b);
    }
    const double x0 = px + s0 * dx, y0 = py + s0 * dy, x1 = px + s1 * dx, y1 = py + s1 * dy;
    segment(to, x0, y0, x1, y1, "id=\"line\" stroke=\"#222\" stroke-width=\"1.6\"");
    // The arrow head: 14 pixels long, 5 either side, its tip at the end.
    const double len = std::hypot(dx, dy), ux = dx / len, uy = dy / len;
    std::fputs("<polygon id=\"arrow\" fill=\"#222\" points=\"", to);
    const double tip[2] = {x1, y1}, b1[2] = {x1 - 14 * ux - 5 * uy, y1 - 14 * uy + 5 * ux},
                 b2[2]       = {x1 - 14 * ux + 5 * uy, y1 - 14 * uy - 5 * ux};
    const double* corners[3] = {tip, b1, b2};
    for (const double* c : corners) {
        put_px(to, c[0]);
        std::fputc(',', to);
        put_px(to, c[1]);
        std::fputc(' ', to);
    }
    std::fputs("\"/>\n", to);
}

} // namespace

void write_svg(std::FILE* to, const halfcut_judgement& j, const picture_input& p,
               picture_names names)
{
    const double px = j.answer[0], py = j.answer[1], vx = j.answer[2], vy = j.answer[3];
    const bool line_drawn = j.values_read == 4 && std::isfinite(px) && std::isfinite(py) &&
                            std::isfinite(vx) && std::isfinite(vy) && (vx != 0 || vy != 0);
    const view v = fit(p, j, line_drawn);

    std::fprintf(to,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                 "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\">\n",
                 int(width), int(height), int(width), int(height));
    std::fprintf(to, "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", int(width),
                 int(height));

    // Heading: the verdict and the files.
    text_at(to, 20, 26, "id=\"verdict\" font-size=\"18\" font-weight=\"bold\"");
    put_text(to, "halfcut: %s / ", halfcut_score(j));
    if (j.outcome == halfcut_outcome::no_answer_file) put_name(to, names.answer);
    put_text(to, "%s", halfcut_comment(j).text);
    std::fputs("</text>\n", to);
    text_at(to, 20, 46, "font-size=\"12\" fill=\"#444\"");
    put_text(to, "input ");
    put_name(to, names.input);
    put_text(to, ", answer ");
    put_name(to, names.answer);
    std::fputs("</text>\n", to);

    // The plot, clipped to its square.
    std::fputs("<defs><clipPath id=\"plot\"><rect x=\"", to);
    put_px(to, plot_left);
    std::fputs("\" y=\"", to);
    put_px(to, plot_top);
    std::fprintf(to, "\" width=\"%d\" height=\"%d\"/></clipPath></defs>\n", int(plot_size),
                 int(plot_size));
    std::fputs("<g clip-path=\"url(#plot)\">\n", to);
    put_allowed_box(to, v);
    put_scale(to, v, true);
    put_axes(to, v);
    std::fputs("</g>\n", to);
    put_scale(to, v, false);
    std::fputs("<g clip-path=\"url(#plot)\">\n", to);
    for (int s = 0; s < 2; ++s) {
        std::fprintf(to, "<g id=\"set%d\" fill=\"%s\" fill-opacity=\"0.85\">\n", s, set_colour[s]);
        // Large marks while they stay apart, small ones for many points.
        const double r = p.sets[s].drawn.size() <= 200    ? 4.5
                         : p.sets[s].drawn.size() <= 2000 ? 3
                                                          : 2;
        for (const picture_point& q : p.sets[s].drawn)
            point_shape(to, s, to_x(v, q.x), to_y(v, q.y), r, "");
        if (p.sets[s].missing > 0) { // points at (0, 0): one hollow mark, larger
            char extra[80];
            std::snprintf(extra, sizeof extra,
                          " id=\"missing%d\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\"", s,
                          set_colour[s]);
            point_shape(to, s, to_x(v, 0), to_y(v, 0), 6 + 3 * s, extra);
        }
        std::fputs("</g>\n", to);
    }
    if (line_drawn) {
        put_line(to, v, j);
        point_shape(to, 0, to_x(v, px), to_y(v, py), 4.5, " id=\"point\" fill=\"#222\"");
        if (j.line == line_check::valid)
            point_shape(to, 0, to_x(v, j.qx), to_y(v, j.qy), 4.5,
                        " id=\"second\" fill=\"white\" stroke=\"#222\" stroke-width=\"1.5\"");
    }
    const bool hit_drawn = j.hit && std::isfinite(j.on_line.x) && std::isfinite(j.on_line.y);
    if (hit_drawn) {
        const double hx = to_x(v, j.on_line.x), hy = to_y(v, j.on_line.y);
        std::fputs("<g id=\"on-line\" fill=\"none\" stroke=\"", to);
        std::fputs(hit_colour, to);
        std::fputs("\" stroke-width=\"2.5\">\n", to);
        point_shape(to, 0, hx, hy, 11, "");
        char extra[64]; // the point itself, above the marks of the line's points
        std::snprintf(extra, sizeof extra, " fill=\"%s\" stroke=\"none\"",
                      set_colour[j.on_line.set]);
        point_shape(to, j.on_line.set, hx, hy, 4.5, extra);
        segment(to, hx - 17, hy, hx - 6, hy, "");
        segment(to, hx + 6, hy, hx + 17, hy, "");
        segment(to, hx, hy - 17, hx, hy - 6, "");
        segment(to, hx, hy + 6, hx, hy + 17, "");
        std::fputs("</g>\n", to);
    }
    std::fputs("</g>\n", to);
    std::fputs("<rect x=\"", to);
    put_px(to, plot_left);
    std::fputs("\" y=\"", to);
    put_px(to, plot_top);
    std::fprintf(to, "\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"#444\"/>\n",
                 int(plot_size), int(plot_size));

    // The legend: what each mark is, and the counts.
    double y          = plot_top + 12;
    auto line_of_text = [&](const char* attributes) {
        text_at(to, legend_left + 26, y, attributes);
        y += 19;
    };
    std::fputs("<g id=\"legend\" font-size=\"13\">\n", to);
    for (int s = 0; s < 2; ++s) {
        const picture_set& set = p.sets[s];
        char extra[64];
        std::snprintf(extra, sizeof extra, " fill=\"%s\"", set_colour[s]);
        point_shape(to, s, legend_left + 8, y - 4, 5, extra);
        line_of_text("font-weight=\"bold\"");
        put_text(to, "%s set (%s): count %s", set_name(s), set_shape[s],
                 count_text(set.count).text);
        std::fputs("</text>\n", to);
        line_of_text("");
        put_text(to, "%s %s in the file", count_text(set.present).text,
                 plural(set.present, "point", "points"));
        if (set.missing > 0) put_text(to, ", %s missing", count_text(set.missing).text);
        std::fputs("</text>\n", to);
        if (set.missing > 0) {
            line_of_text("");
            put_text(to, "missing points count at (0, 0): hollow mark");
            std::fputs("</text>\n", to);
        }
        line_of_text("");
        if (j.hit && s > j.on_line.set)
            put_text(to, "not classified: the run stopped before it");
        else if (j.input_read)
            put_text(to, "left %s, right %s%s", count_text(j.left[s]).text,
                     count_text(j.right[s]).text,
                     j.hit && s == j.on_line.set         ? " (up to the stop)"
                     : !j.hit && j.left[s] != j.right[s] ? ": not even"
                                                         : "");
        else
            put_text(to, "not classified: the answer decides");
        std::fputs("</text>\n", to);
        y += 8;
    }
    if (line_drawn) {
        segment(to, legend_left, y - 4, legend_left + 18, y - 4,
                "stroke=\"#222\" stroke-width=\"1.6\"");
        line_of_text("");
        put_text(to, "the line, its arrow along (vx, vy) = (%s, %s)", shortest(vx).text,
                 shortest(vy).text);
        std::fputs("</text>\n", to);
        point_shape(to, 0, legend_left + 8, y - 4, 4.5, " fill=\"#222\"");
        line_of_text("");
        put_text(to, "(px, py) = (%s, %s)", shortest(px).text, shortest(py).text);
        std::fputs("</text>\n", to);
        if (j.line == line_check::valid) {
            point_shape(to, 0, legend_left + 8, y - 4, 4.5,
                        " fill=\"white\" stroke=\"#222\" stroke-width=\"1.5\"");
            line_of_text("");
            put_text(to, "(px + vx, py + vy) = (%s, %s)", shortest(j.qx).text, shortest(j.qy).text);
            std::fputs("</text>\n", to);
        }
    } else if (j.bad_value >= 0) { // a value ended the run, not a file that cannot be used
        line_of_text("");
        put_text(to, "no line: the answer's %s value %s", answer_ordinal(j.bad_value),
                 j.fault == value_fault::missing ? "is missing" : "is not a number");
        std::fputs("</text>\n", to);
    } else if (j.values_read == 4) {
        line_of_text("");
        put_text(to, "no line: (vx, vy) = (%s, %s)", shortest(vx).text, shortest(vy).text);
        std::fputs("</text>\n", to);
    }
    if (j.hit) {
        std::fprintf(to,
                     "<circle cx=\"%d\" cy=\"%d\" r=\"7\" fill=\"none\" stroke=\"%s\" "
                     "stroke-width=\"2.5\"/>\n",
                     int(legend_left + 8), int(y - 4), hit_colour);
        line_of_text("");
        put_text(to, "first point on the line: point %s of the %s set",
                 count_text(j.on_line.index).text, set_name(j.on_line.set));
        std::fputs("</text>\n", to);
        line_of_text("");
        if (j.on_line.missing)
            put_text(to, "a missing point, at (0, 0)");
        else
            put_text(to, "at (%s, %s)", shortest(j.on_line.x).text, shortest(j.on_line.y).text);
        std::fputs("</text>\n", to);
        if (!hit_drawn) {
            line_of_text("");
            put_text(to, "(not drawn: a coordinate is not finite)");
            std::fputs("</text>\n", to);
        }
    }
    {
        std::fprintf(to,
                     "<rect x=\"%d\" y=\"%d\" width=\"16\" height=\"10\" fill=\"#f4f4ee\" "
                     "stroke=\"#888\" stroke-dasharray=\"4 2\"/>\n",
                     int(legend_left), int(y - 10));
        line_of_text("");
        const double half  = v.h2 / fill;
        const double edge2 = halfcut_point_max / 2; // the box's edge, halved as cx2 and cy2 are
        const bool covers  = v.cx2 - half >= -edge2 && v.cx2 + half <= edge2 &&
                            v.cy2 - half >= -edge2 && v.cy2 + half <= edge2;
        put_text(to, "allowed (px, py): %s\xc2\xb2%s", halfcut_point_range,
                 covers ? ", all of the view" : "");
        std::fputs("</text>\n", to);
    }
    std::fputs("</g>\n", to);

    // Notes: thinning, points not drawn.
    y += 12;
    const auto thinned_set = [&](int s) {
        return static_cast<long long>(p.sets[s].drawn.size()) < p.sets[s].finite;
    };
    const bool thinned = thinned_set(0) || thinned_set(1);
    if (thinned) {
        std::fputs("<g id=\"thinning\" font-size=\"12\" fill=\"#a00\">\n", to);
        line_of_text("font-weight=\"bold\"");
        put_text(to, "Thinned: a random sample is drawn");
        std::fputs("</text>\n", to);
        for (int s = 0; s < 2; ++s) {
            if (!thinned_set(s)) continue;
            line_of_text("");
            put_text(to, "%s set: %s of %s %s", set_name(s),
                     count_text(static_cast<long long>(p.sets[s].drawn.size())).text,
                     count_text(p.sets[s].finite).text,
                     plural(p.sets[s].finite, "point", "points"));
            std::fputs("</text>\n", to);
        }
        line_of_text("");
        put_text(to, "the same sample on every run; every point");
        std::fputs("</text>\n", to);
        line_of_text("");
        put_text(to, "is counted and fits in the view");
        std::fputs("</text>\n", to);
        std::fputs("</g>\n", to);
    }
    if (p.not_finite_count > 0) {
        std::fputs("<g id=\"not-finite\" font-size=\"12\">\n", to);
        line_of_text("font-weight=\"bold\"");
        put_text(to, "Not drawn, not finite: %s point%s", count_text(p.not_finite_count).text,
                 p.not_finite_count == 1 ? "" : "s");
        std::fputs("</text>\n", to);
        const long long listed =
            p.not_finite_count < picture_listed_max ? p.not_finite_count : picture_listed_max;
        for (long long k = 0; k < listed; ++k) {
            const listed_point& q = p.not_finite[k];
            line_of_text("");
            put_text(to, "point %s of the %s set: (%s, %s)", count_text(q.index).text,
                     set_name(q.set), shortest(q.x).text, shortest(q.y).text);
            std::fputs("</text>\n", to);
        }
        if (p.not_finite_count > listed) {
            line_of_text("");
            put_text(to, "and %s more", count_text(p.not_finite_count - listed).text);
            std::fputs("</text>\n", to);
        }
        std::fputs("</g>\n", to);
    }
    if (!p.read) {
        line_of_text("fill=\"#a00\"");
        put_text(to, "the input file cannot be opened or read: no points");
        std::fputs("</text>\n", to);
    }
    std::fputs("</svg>\n", to);
}
