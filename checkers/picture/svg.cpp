#include "svg.h"

#include "decimal.h"
#include "escape.h"
#include "halfcut_words.h"
#include "plural.h"
#include "xml_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

// Layout in pixels. The plot is a square with its scale on the left and at
// the bottom; it moves right as far as its widest scale label needs. The
// legend stands to its right, the insets (magnified views) in a row below it.
// The canvas is as large as its content: the legend's length decides its
// height where it is the tallest part.
constexpr double plot_top = 60, plot_size = 720;
constexpr double plot_left_min = 80;
constexpr double legend_gap    = 30;  // from the plot to the legend's marks
constexpr double legend_indent = 26;  // from the legend's marks to its text
constexpr double legend_width  = 440; // of the legend's text
constexpr double line_step     = 19;  // from one line of the legend to the next
constexpr double min_height    = 820;
constexpr double margin        = 10; // that no text comes nearer the canvas's edge
// Insets: at most three, each a square under the plot, the row no wider than it.
constexpr int insets_max      = 3;
constexpr double inset_size   = 230;
constexpr double inset_gap    = (plot_size - insets_max * inset_size) / (insets_max - 1);
constexpr double inset_top    = plot_top + plot_size + 64;
constexpr double inset_bottom = inset_top + inset_size + 44; // its scale and centre under it
// An inset draws at most this many points, a sample where more are in it.
constexpr std::size_t inset_points_max = 2000;
// A part of the plot is crushed when points that are not all at one place
// lie within this many pixels of each other.
constexpr double crushed_pixels = 3;
// The grid that finds crushed clusters: cells of plot_size / cluster_cells
// pixels, so that a cluster is a group of neighbouring occupied cells.
constexpr int cluster_cells = 60;
// The first point on the line is lost among others when another point lies
// within this many pixels of it.
constexpr double lost_pixels = 8;

// No font is known, so text widths are estimated: a character is at most
// this many ems wide in common sans-serif faces (digits, most capitals), a
// bold one a little more. Text that would pass its room is cut.
constexpr double char_em = 0.65, bold_char_em = 0.72;

// Content fills the middle 90% of a view, so points on its bounds stay
// clear of the frame.
constexpr double fill = 0.9;
// Pixel coordinates are clamped to this, so that a shape far out of view
// (the box of allowed points in a view of 1e-9) stays a number a renderer
// takes; it is clipped to the plot all the same.
constexpr double pixel_limit = 1e5;

const char* const set_colour[2] = {"#1f6fb4", "#e8700a"};
const char* const set_shape[2]  = {"circles", "squares"};
const char* const hit_colour    = "#d62728";
// The line is neither grey like the axes and the grid nor thin like them.
const char* const line_colour = "#8e24aa";
constexpr double line_width   = 2.5;
const char* const mark_colour = "#222"; // (px, py) and the second point

// Maps coordinates to pixels of a square, with one scale for both axes.
// Computed on halves so that no sum or difference of doubles up to the
// largest overflows: t = (x/2 - c/2) / (h/2) lies in [-1, 1] for every point
// of the content.
struct view {
    double cx2, cy2;        // the centre, halved
    double h2;              // half the half-size of the content, > 0
    double left, top, size; // the square it is drawn in, in pixels
};

double clamp_pixel(double v)
{
    if (!(v > -pixel_limit)) return -pixel_limit; // NaN included
    if (v > pixel_limit) return pixel_limit;
    return v;
}

double to_x(const view& v, double x)
{
    return clamp_pixel(v.left + v.size / 2 * (1 + fill * ((x * 0.5 - v.cx2) / v.h2)));
}

double to_y(const view& v, double y)
{
    return clamp_pixel(v.top + v.size / 2 * (1 - fill * ((y * 0.5 - v.cy2) / v.h2)));
}

// Pixels per unit of the coordinates.
double pixels_per_unit(const view& v)
{
    return v.size * fill / 4 / v.h2; // not over 4 * h2, which may overflow
}

// Whether (x, y) lies in the view's square.
bool in_view(const view& v, double x, double y)
{
    const double half = v.h2 / fill;
    return std::fabs(x * 0.5 - v.cx2) <= half && std::fabs(y * 0.5 - v.cy2) <= half;
}

// A view of the content of half-size h around the halved centre (cx2, cy2):
// not finer than the coordinates can tell apart, nor than a normal double.
view view_around(double cx2, double cy2, double h, double left, double top, double size)
{
    const double mag = std::fmax(std::fabs(cx2), std::fabs(cy2)) * 2;
    if (h == 0) h = std::fmax(1.0, mag / 2); // one point: a view around it
    h = std::fmax(h, std::fmax(mag * 1e-12, 1e-290));
    return view{cx2, cy2, h * 0.5, left, top, size};
}

view view_of(const picture_bounds& b, double left, double top, double size)
{
    return view_around((b.min_x * 0.5 + b.max_x * 0.5) * 0.5, (b.min_y * 0.5 + b.max_y * 0.5) * 0.5,
                       std::fmax(b.max_x * 0.5 - b.min_x * 0.5, b.max_y * 0.5 - b.min_y * 0.5),
                       left, top, size);
}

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

// Writes a pixel coordinate to one decimal.
void put_px(std::FILE* to, double v)
{
    char buf[32];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    std::fwrite(buf, 1, static_cast<std::size_t>(r.ptr - buf), to);
}

// Writes bytes [0, n) of s as XML character data.
void put_xml(std::FILE* to, const char* s, std::size_t n)
{
    put_xml_text(to, s, n, false);
}

// Text that a picture shows on one line, formatted in place.
struct text_buffer {
    char text[1200];
};

text_buffer format_text(const char* format, ...)
{
    text_buffer b;
    va_list args;
    va_start(args, format);
    std::vsnprintf(b.text, sizeof b.text, format, args);
    va_end(args);
    return b;
}

// A file name, escaped to ASCII and cut to a length that a heading holds.
struct name_text {
    char text[400];
};

name_text shown_name(const char* name)
{
    name_text shown;
    std::size_t n         = 0;
    const std::size_t len = std::strlen(name);
    for (std::size_t i = 0; i < len && n + escape_max + 4 < sizeof shown.text; ++i)
        n += escape_byte(static_cast<unsigned char>(name[i]), shown.text + n);
    std::strcpy(shown.text + n, n < escaped_width(name, len) ? "..." : "");
    return shown;
}

// Characters of UTF-8 text: the bytes that start one.
std::size_t characters(const char* s, std::size_t n)
{
    std::size_t c = 0;
    for (std::size_t i = 0; i < n; ++i)
        c += (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80;
    return c;
}

double text_width(std::size_t chars, double font, bool bold)
{
    return static_cast<double>(chars) * font * (bold ? bold_char_em : char_em);
}

void text_at(std::FILE* to, double x, double y, double font, bool bold, const char* attributes)
{
    std::fputs("<text x=\"", to);
    put_px(to, x);
    std::fputs("\" y=\"", to);
    put_px(to, y);
    std::fprintf(to, "\" font-size=\"%d\"%s%s%s>", static_cast<int>(font),
                 bold ? " font-weight=\"bold\"" : "", *attributes ? " " : "", attributes);
}

// One line of text starting at (x, y), no wider than room by the estimate:
// a longer one is cut to end in an ellipsis, and its whole text stays in
// the file as the element's <title>, which viewers show on pointing at it.
void text_line(std::FILE* to, double x, double y, double font, bool bold, double room,
               const char* attributes, const char* text)
{
    const std::size_t n    = std::strlen(text);
    const double per_char  = font * (bold ? bold_char_em : char_em);
    const std::size_t fits = static_cast<std::size_t>(std::fmax(1, std::floor(room / per_char)));
    text_at(to, x, y, font, bold, attributes);
    if (characters(text, n) <= fits) {
        put_xml(to, text, n);
    } else {
        std::fputs("<title>", to);
        put_xml(to, text, n);
        std::fputs("</title>", to);
        std::size_t cut = 0, kept = 0; // bytes of the first fits - 1 characters
        while (cut < n) {
            if ((static_cast<unsigned char>(text[cut]) & 0xc0) != 0x80 && kept++ == fits - 1) break;
            ++cut;
        }
        put_xml(to, text, cut);
        std::fputs("\xe2\x80\xa6", to); // an ellipsis
    }
    std::fputs("</text>\n", to);
}

// The start of a rect element, up to its last attribute's closing quote.
void open_rect(std::FILE* to, double x, double y, double width, double height)
{
    std::fputs("<rect x=\"", to);
    put_px(to, x);
    std::fputs("\" y=\"", to);
    put_px(to, y);
    std::fputs("\" width=\"", to);
    put_px(to, width);
    std::fputs("\" height=\"", to);
    put_px(to, height);
    std::fputc('"', to);
}

// A point's mark: a circle for set 0, a square for set 1 whose corners
// stand just out of a circle of the same size, so that either stays in
// sight on the other.
void point_shape(std::FILE* to, int set, double x, double y, double r, const char* extra)
{
    if (set == 0) {
        std::fputs("<circle cx=\"", to);
        put_px(to, x);
        std::fputs("\" cy=\"", to);
        put_px(to, y);
        std::fputs("\" r=\"", to);
        put_px(to, r);
        std::fputc('"', to);
    } else {
        const double h = r * 0.8;
        open_rect(to, x - h, y - h, 2 * h, 2 * h);
    }
    std::fprintf(to, "%s/>\n", extra);
}

void polygon(std::FILE* to, const double (*corners)[2], int n, const char* attributes)
{
    std::fputs("<polygon points=\"", to);
    for (int k = 0; k < n; ++k) {
        put_px(to, corners[k][0]);
        std::fputc(',', to);
        put_px(to, corners[k][1]);
        if (k + 1 < n) std::fputc(' ', to);
    }
    std::fprintf(to, "\" %s/>\n", attributes);
}

// (px, py): a hollow diamond; the second point: a hollow triangle. Outlines
// only, drawn under the points, so that neither covers a point.
void answer_mark(std::FILE* to, bool second, double x, double y, const char* attributes)
{
    char all[160];
    std::snprintf(all, sizeof all, "fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\"%s%s",
                  mark_colour, *attributes ? " " : "", attributes);
    if (!second) {
        const double c[4][2] = {{x, y - 7}, {x + 7, y}, {x, y + 7}, {x - 7, y}};
        polygon(to, c, 4, all);
    } else {
        const double c[3][2] = {{x, y - 7}, {x + 6.5, y + 5}, {x - 6.5, y + 5}};
        polygon(to, c, 3, all);
    }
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

void frame(std::FILE* to, const view& v, const char* attributes)
{
    open_rect(to, v.left, v.top, v.size, v.size);
    std::fprintf(to, " %s/>\n", attributes);
}

// A step of 1, 2 or 5 times a power of ten near raw, passed so that it does
// not overflow.
double scale_step(double raw)
{
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    double f     = raw / power;
    return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * power;
}

// The next step up: 1 to 2, 2 to 5, 5 to 10.
double next_step(double step)
{
    double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    double f     = step / power;
    return (f < 1.5 ? 2 : f < 3.5 ? 5 : 10) * power;
}

int exponent_of(double v)
{
    return static_cast<int>(std::floor(std::log10(v) + 1e-9));
}

// How the labels of one axis are written: all in fixed or all in scientific
// notation, with the digits their step needs, so that labels side by side
// read alike ("900000" beside "1e+06" would not).
struct notation {
    bool scientific;
    int digits; // after the decimal point (of the mantissa, in scientific)
};

notation notation_for(double largest, double step)
{
    const int e_step = exponent_of(step);
    const int e_big  = largest > 0 && std::isfinite(largest) ? exponent_of(largest) : e_step;
    if (e_big < 7 && e_step >= -4) return notation{false, std::max(0, -e_step)};
    return notation{true, std::max(0, e_big - e_step)};
}

decimal label_text(double v, notation n)
{
    decimal d{};
    *std::to_chars(d.text, d.text + sizeof d.text - 1, v,
                   n.scientific ? std::chars_format::scientific : std::chars_format::fixed,
                   n.digits)
         .ptr = '\0';
    // No "-0.00": a value that rounds to zero has no sign.
    if (d.text[0] == '-' && std::strspn(d.text + 1, "0.") == std::strcspn(d.text + 1, "e"))
        std::memmove(d.text, d.text + 1, std::strlen(d.text));
    return d;
}

// The labelled values along one axis of the main view: k * step for k in
// [k0, k1], at most 30 of them.
struct axis_scale {
    double step;
    double k0, k1;
    notation n;
    double widest; // pixels, of the widest label
};

constexpr double scale_font = 12;

axis_scale scale_of(const view& v, int axis, bool spaced)
{
    const double half = v.h2 / fill; // the view's half-size, halved
    const double c2   = axis == 0 ? v.cx2 : v.cy2;
    axis_scale a{};
    a.step = scale_step(half * 0.5); // an eighth of the view's width
    for (int tries = 0;; ++tries) {
        a.k0           = std::ceil((c2 - half) / (a.step * 0.5));
        a.k1           = std::fmin(std::floor((c2 + half) / (a.step * 0.5)), a.k0 + 29);
        const double m = std::fmax(std::fabs(a.k0 * a.step), std::fabs(a.k1 * a.step));
        a.n            = notation_for(m, a.step);
        a.widest       = 0;
        for (double k = a.k0; k <= a.k1; ++k) {
            const decimal d = label_text(k * a.step, a.n);
            a.widest = std::fmax(a.widest, text_width(std::strlen(d.text), scale_font, false));
        }
        // Labels side by side along x keep a gap between them.
        const double next = next_step(a.step);
        if (!spaced || a.widest + 12 <= a.step * pixels_per_unit(v) || tries == 8 ||
            !std::isfinite(next))
            return a;
        a.step = next;
    }
}

// The grid lines across the plot, and the labels along its bottom and left.
void put_grid(std::FILE* to, const view& v, const axis_scale (&a)[2])
{
    std::fputs("<g id=\"grid\" stroke=\"#ddd\">\n", to);
    for (int axis = 0; axis < 2; ++axis) {
        for (double k = a[axis].k0; k <= a[axis].k1; ++k) {
            const double value = k * a[axis].step;
            if (!std::isfinite(value)) continue;
            if (axis == 0) {
                const double at = to_x(v, value);
                segment(to, at, v.top, at, v.top + v.size, "");
            } else {
                const double at = to_y(v, value);
                segment(to, v.left, at, v.left + v.size, at, "");
            }
        }
    }
    std::fputs("</g>\n", to);
}

void put_scale(std::FILE* to, const view& v, const axis_scale (&a)[2])
{
    std::fputs("<g id=\"scale\" fill=\"#444\">\n", to);
    for (int axis = 0; axis < 2; ++axis) {
        for (double k = a[axis].k0; k <= a[axis].k1; ++k) {
            const double value = k * a[axis].step;
            if (!std::isfinite(value)) continue;
            const decimal d = label_text(value, a[axis].n);
            if (axis == 0)
                text_at(to, to_x(v, value), v.top + v.size + 18, scale_font, false,
                        "text-anchor=\"middle\"");
            else
                text_at(to, v.left - 6, to_y(v, value) + 4, scale_font, false,
                        "text-anchor=\"end\"");
            put_xml(to, d.text, std::strlen(d.text));
            std::fputs("</text>\n", to);
        }
    }
    std::fputs("</g>\n", to);
}

// The axes x = 0 and y = 0 where they are in view.
void put_axes(std::FILE* to, const view& v, const char* attributes)
{
    const double half = v.h2 / fill;
    std::fprintf(to, "<g %s stroke=\"#999\" stroke-width=\"1\">\n", attributes);
    if (std::fabs(v.cy2) <= half) {
        const double y = to_y(v, 0);
        segment(to, v.left, y, v.left + v.size, y, "");
    }
    if (std::fabs(v.cx2) <= half) {
        const double x = to_x(v, 0);
        segment(to, x, v.top, x, v.top + v.size, "");
    }
    std::fputs("</g>\n", to);
}

// The box halfcut_point_range^2 of allowed (px, py), where it meets the view.
bool allowed_in_view(const view& v)
{
    const double half      = v.h2 / fill;
    constexpr double edge2 = halfcut_point_max / 2; // the box's edge, halved as cx2 and cy2 are
    return !(v.cx2 - half > edge2 || v.cx2 + half < -edge2 || v.cy2 - half > edge2 ||
             v.cy2 + half < -edge2);
}

void put_allowed_box(std::FILE* to, const view& v)
{
    if (!allowed_in_view(v)) return;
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

// The line through (px, py) in direction (vx, vy), clipped to the view's
// square, with an arrow head at its end in the line's direction. It is
// drawn from the point of the line nearest the view's centre, which lies in
// the square when the line crosses it; where it does not, nothing is drawn.
void put_line(std::FILE* to, const view& v, const halfcut_judgement& j, const char* name)
{
    const double vx = j.answer[2], vy = j.answer[3];
    double ax = j.answer[0], ay = j.answer[1];
    if (!in_view(v, ax, ay)) { // the foot of the centre on the line
        const double t = ((v.cx2 * 2 - ax) * vx + (v.cy2 * 2 - ay) * vy) / (vx * vx + vy * vy);
        if (!std::isfinite(t)) return;
        ax += t * vx;
        ay += t * vy;
        if (!in_view(v, ax, ay)) return;
    }
    const double px = to_x(v, ax), py = to_y(v, ay);
    const double m  = std::fmax(std::fabs(vx), std::fabs(vy));
    const double dx = vx / m, dy = -vy / m; // pixels grow downwards
    double s0 = -1e9, s1 = 1e9;
    const double lo[2] = {v.left, v.top}, hi[2] = {v.left + v.size, v.top + v.size};
    const double p[2] = {px, py}, d[2] = {dx, dy};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) continue;
        double a = (lo[k] - p[k]) / d[k], b = (hi[k] - p[k]) / d[k];
        if (a > b) std::swap(a, b);
        s0 = std::fmax(s0, a);
        s1 = std::fmin(s1, b);
    }
    const double x0 = px + s0 * dx, y0 = py + s0 * dy, x1 = px + s1 * dx, y1 = py + s1 * dy;
    char attributes[160];
    std::snprintf(attributes, sizeof attributes, "%s=\"line\" stroke=\"%s\" stroke-width=\"%g\"",
                  name, line_colour, line_width);
    segment(to, x0, y0, x1, y1, attributes);
    // The arrow head: 16 pixels long, 6 either side, its tip at the end.
    const double len = std::hypot(dx, dy), ux = dx / len, uy = dy / len;
    const double c[3][2] = {{x1, y1},
                            {x1 - 16 * ux - 6 * uy, y1 - 16 * uy + 6 * ux},
                            {x1 - 16 * ux + 6 * uy, y1 - 16 * uy - 6 * ux}};
    std::snprintf(attributes, sizeof attributes, "%s=\"arrow\" fill=\"%s\"", name, line_colour);
    polygon(to, c, 3, attributes);
}

// A crowd of points that the main view draws within a few pixels.
struct cluster {
    picture_bounds b;
    long long points;
};

// An inset: a magnified view of a part of the main one.
struct inset {
    view v;
    bool hit; // around the first point on the line; else a crushed cluster
};

// What every part of the drawing reads.
struct drawing {
    std::FILE* to;
    const halfcut_judgement& j;
    const picture_input& p;
    view v;
    bool line_drawn; // the answer is a line: four finite values, a direction not (0, 0)
    bool hit_drawn;  // the first point on the line has finite coordinates
    axis_scale scale[2];
    double width, height;
    inset insets[insets_max];
    int inset_count;
};

// A point of the sample, or the mark of a set's missing points.
template <typename F> void each_point(const picture_input& p, F f)
{
    for (int s = 0; s < 2; ++s) {
        for (const picture_point& q : p.sets[s].drawn)
            f(s, q.x, q.y);
        if (p.sets[s].missing > 0) f(s, 0.0, 0.0);
    }
}

// The crushed clusters of the main view, the largest first: groups of
// neighbouring occupied cells of a coarse grid whose points, not all at one
// place, span less than crushed_pixels.
int crushed_clusters(const view& v, const picture_input& p, cluster* out, int max)
{
    constexpr std::size_t n = cluster_cells, empty = n * n;
    std::vector<std::size_t> parent(n * n, empty);
    std::vector<cluster> cells(n * n, cluster{picture_bounds{}, 0});
    const auto cell_of = [&](double px, double left) {
        const double c = std::floor((px - left) / v.size * static_cast<double>(n));
        return c < 0 ? 0 : c >= static_cast<double>(n) ? n - 1 : static_cast<std::size_t>(c);
    };
    each_point(p, [&](int, double x, double y) {
        const std::size_t c = cell_of(to_y(v, y), v.top) * n + cell_of(to_x(v, x), v.left);
        parent[c]           = c;
        include_point(&cells[c].b, x, y);
        ++cells[c].points;
    });
    const auto root = [&](std::size_t c) {
        while (parent[c] != c)
            c = parent[c] = parent[parent[c]];
        return c;
    };
    // Neighbours join, the diagonal ones too.
    for (std::size_t c = 0; c < n * n; ++c) {
        if (parent[c] == empty) continue;
        const std::size_t row = c / n, col = c % n;
        const std::size_t next[4] = {
            col + 1 < n ? c + 1 : empty, row + 1 < n && col > 0 ? c + n - 1 : empty,
            row + 1 < n ? c + n : empty, row + 1 < n && col + 1 < n ? c + n + 1 : empty};
        for (const std::size_t e : next) {
            if (e == empty || parent[e] == empty) continue;
            const std::size_t a = root(c), b = root(e);
            if (a != b) parent[b] = a;
        }
    }
    for (std::size_t c = 0; c < n * n; ++c) {
        if (parent[c] == empty || root(c) == c) continue;
        cluster& r = cells[root(c)];
        include_point(&r.b, cells[c].b.min_x, cells[c].b.min_y);
        include_point(&r.b, cells[c].b.max_x, cells[c].b.max_y);
        r.points += cells[c].points;
    }
    const double ppu = pixels_per_unit(v) * 2; // per halved unit
    int found        = 0;
    for (std::size_t c = 0; c < n * n; ++c) {
        if (parent[c] == empty || root(c) != c) continue;
        const cluster& r = cells[c];
        const double span2 =
            std::fmax(r.b.max_x * 0.5 - r.b.min_x * 0.5, r.b.max_y * 0.5 - r.b.min_y * 0.5);
        if (r.points < 2 || span2 == 0 || span2 * ppu >= crushed_pixels) continue;
        // Kept in order, the largest first, at most max.
        int at = found < max ? found++ : max;
        while (at > 0 && out[at - 1].points < r.points) {
            if (at < max) out[at] = out[at - 1];
            --at;
        }
        if (at < max) out[at] = r;
    }
    return found;
}

// The half-size of an inset around the first point on the line when another
// point, not at the same place, lies within lost_pixels of it in the main
// view: a few times the distance to the nearest such point. 0 when none.
double lost_half_size(const view& v, const picture_input& p, double hx, double hy)
{
    const double limit2 = lost_pixels / pixels_per_unit(v) / 2; // halved
    double nearest2     = 0;
    each_point(p, [&](int, double x, double y) {
        const double dx2 = std::fabs(x * 0.5 - hx * 0.5), dy2 = std::fabs(y * 0.5 - hy * 0.5);
        const double d2 = std::hypot(dx2, dy2);
        if (d2 > 0 && d2 <= limit2 && (nearest2 == 0 || d2 < nearest2)) nearest2 = d2;
    });
    return std::fmin(nearest2 * 6, v.h2); // no wider than half the plot's content
}

int find_insets(const view& v, const picture_input& p, const halfcut_judgement& j, bool hit_drawn,
                inset* out)
{
    int count        = 0;
    const auto place = [&](int k) { return plot_left_min + k * (inset_size + inset_gap); };
    if (hit_drawn) {
        const double h = lost_half_size(v, p, j.on_line.x, j.on_line.y);
        if (h > 0) {
            out[count++] = inset{view_around(j.on_line.x * 0.5, j.on_line.y * 0.5, h, place(0),
                                             inset_top, inset_size),
                                 true};
        }
    }
    cluster found[insets_max];
    const int clusters = crushed_clusters(v, p, found, insets_max - count);
    for (int k = 0; k < clusters; ++k) {
        // Not where the inset would crush the crowd as well: points closer
        // than the finest view tells apart.
        const view w       = view_of(found[k].b, place(count), inset_top, inset_size);
        const double span2 = std::fmax(found[k].b.max_x * 0.5 - found[k].b.min_x * 0.5,
                                       found[k].b.max_y * 0.5 - found[k].b.min_y * 0.5);
        if (span2 * pixels_per_unit(w) * 2 >= crushed_pixels) out[count++] = inset{w, false};
    }
    return count;
}

// Mixes a point's set and index into a number that decides, the same on
// every run, whether an inset with too many points draws it.
std::uint64_t point_hash(int set, long long index)
{
    std::uint64_t z = static_cast<std::uint64_t>(index) * 2 + static_cast<std::uint64_t>(set);
    z               = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z               = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

const char* const set_style[2] = {
    "fill=\"none\" stroke=\"#1f6fb4\" stroke-width=\"1.4\"",
    "fill=\"none\" stroke=\"#e8700a\" stroke-width=\"1.4\"",
};

// The points of both sets in v, at most limit of them (a fixed sample past
// it), drawn in runs that take turns in proportion to the sets' sizes, so
// that neither set lies wholly above the other. Marks are hollow: a point
// under another stays in sight.
// How many of the sample's points are in a view, and how many it draws.
struct points_shown {
    std::size_t inside, drawn;
};

points_shown put_points(std::FILE* to, const view& v, const picture_input& p, std::size_t limit)
{
    // Past the limit, the points of the smallest hashes: a sample of exactly
    // limit, the same on every run (a point's hash is its own, so the
    // threshold does not depend on the order of selection).
    std::vector<std::uint64_t> hashes;
    for (int s = 0; s < 2; ++s)
        for (const picture_point& q : p.sets[s].drawn)
            if (in_view(v, q.x, q.y)) hashes.push_back(point_hash(s, q.index));
    const std::size_t inside = hashes.size();
    std::uint64_t threshold  = UINT64_MAX;
    if (inside > limit && limit > 0) {
        std::nth_element(hashes.begin(), hashes.begin() + static_cast<std::ptrdiff_t>(limit - 1),
                         hashes.end());
        threshold = hashes[limit - 1];
    }
    hashes = std::vector<std::uint64_t>();
    std::vector<const picture_point*> shown[2];
    for (int s = 0; s < 2; ++s)
        for (const picture_point& q : p.sets[s].drawn)
            if (in_view(v, q.x, q.y) && point_hash(s, q.index) <= threshold) shown[s].push_back(&q);
    const std::size_t n[2] = {shown[0].size(), shown[1].size()};
    // Large marks while they stay apart, small ones for many points.
    const std::size_t all = n[0] + n[1];
    const double r        = all <= 400 ? 5.5 : all <= 4000 ? 3.5 : 2.2;
    const std::size_t run = std::max<std::size_t>(1, all / 200);
    std::size_t i[2]      = {0, 0};
    while (i[0] < n[0] || i[1] < n[1]) {
        const int s = i[0] >= n[0] ? 1 : i[1] >= n[1] ? 0 : i[0] * n[1] <= i[1] * n[0] ? 0 : 1;
        std::fprintf(to, "<g class=\"set%d\" %s>\n", s, set_style[s]);
        for (const std::size_t end = std::min(n[s], i[s] + run); i[s] < end; ++i[s])
            point_shape(to, s, to_x(v, shown[s][i[s]]->x), to_y(v, shown[s][i[s]]->y), r, "");
        std::fputs("</g>\n", to);
    }
    for (int s = 0; s < 2; ++s) {
        if (p.sets[s].missing == 0 || !in_view(v, 0, 0)) continue;
        // Points at (0, 0): one hollow mark, larger.
        char extra[96];
        std::snprintf(extra, sizeof extra, " class=\"missing%d\" %s stroke-width=\"2\"", s,
                      "fill=\"none\"");
        std::fprintf(to, "<g stroke=\"%s\">\n", set_colour[s]);
        point_shape(to, s, to_x(v, 0), to_y(v, 0), 7 + 3 * s, extra);
        std::fputs("</g>\n", to);
    }
    return points_shown{inside, all};
}

// (px, py) and the second point, under the points.
void put_answer_marks(const drawing& d, const view& v, bool main)
{
    const halfcut_judgement& j = d.j;
    answer_mark(d.to, false, to_x(v, j.answer[0]), to_y(v, j.answer[1]),
                main ? "id=\"point\"" : "class=\"point\"");
    if (j.line == line_check::valid)
        answer_mark(d.to, true, to_x(v, j.qx), to_y(v, j.qy),
                    main ? "id=\"second\"" : "class=\"second\"");
}

// The first point on the line, ringed, with a cross hair, over the points.
void put_hit(const drawing& d, const view& v, bool main)
{
    std::FILE* to              = d.to;
    const halfcut_judgement& j = d.j;
    const double hx = to_x(v, j.on_line.x), hy = to_y(v, j.on_line.y);
    std::fprintf(to, "<g %s=\"on-line\" fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\">\n",
                 main ? "id" : "class", hit_colour);
    point_shape(to, 0, hx, hy, 12, "");
    char extra[64]; // the point itself, over the marks of other points
    std::snprintf(extra, sizeof extra, " stroke=\"%s\" stroke-width=\"2\"",
                  set_colour[j.on_line.set]);
    point_shape(to, j.on_line.set, hx, hy, 5.5, extra);
    segment(to, hx - 17, hy, hx - 7, hy, "");
    segment(to, hx + 7, hy, hx + 17, hy, "");
    segment(to, hx, hy - 17, hx, hy - 7, "");
    segment(to, hx, hy + 7, hx, hy + 17, "");
    std::fputs("</g>\n", to);
}

void clip_path(std::FILE* to, const char* id, const view& v)
{
    std::fprintf(to, "<defs><clipPath id=\"%s\">", id);
    open_rect(to, v.left, v.top, v.size, v.size);
    std::fputs("/></clipPath></defs>\n", to);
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

// Where each inset is in the main view: a dashed box, at least 14 pixels
// wide, with the inset's number.
void put_inset_places(const drawing& d)
{
    std::FILE* to = d.to;
    for (int k = 0; k < d.inset_count; ++k) {
        const view& w     = d.insets[k].v;
        const double half = w.h2 / fill * 2;
        const double x = to_x(d.v, w.cx2 * 2), y = to_y(d.v, w.cy2 * 2);
        const double r = std::fmax(7, half * pixels_per_unit(d.v));
        std::fprintf(to, "<g class=\"inset-place\" fill=\"none\" stroke=\"#555\">\n");
        open_rect(to, x - r, y - r, 2 * r, 2 * r);
        std::fputs(" stroke-dasharray=\"3 2\"/>\n", to);
        std::fputs("</g>\n", to);
        // The number beside the box, on the side towards the plot's middle.
        // Numbers of places close together stand side by side.
        int beside = 0;
        for (int e = 0; e < k; ++e)
            beside += std::fabs(to_x(d.v, d.insets[e].v.cx2 * 2) - x) < 20 &&
                      std::fabs(to_y(d.v, d.insets[e].v.cy2 * 2) - y) < 20;
        const double lx = (x > d.v.left + d.v.size / 2 ? x - r - 12 : x + r + 3) + 12 * beside;
        const double ly = y > d.v.top + d.v.size / 2 ? y - r - 3 : y + r + 13;
        text_at(to, lx, ly, 12, true, "fill=\"#555\"");
        std::fprintf(to, "%d</text>\n", k + 1);
    }
}

// The plot, clipped to its square: the allowed box, the grid and axes, the
// scale beside it, (px, py) and the second point, the points, the line, the
// first point on the line, where the insets are, and the frame.
void put_plot(const drawing& d)
{
    std::FILE* to = d.to;
    clip_path(to, "plot", d.v);
    std::fputs("<g clip-path=\"url(#plot)\">\n", to);
    put_allowed_box(to, d.v);
    put_grid(to, d.v, d.scale);
    put_axes(to, d.v, "id=\"axes\"");
    std::fputs("</g>\n", to);
    put_scale(to, d.v, d.scale);
    std::fputs("<g clip-path=\"url(#plot)\">\n", to);
    if (d.line_drawn) put_answer_marks(d, d.v, true);
    std::fputs("<g id=\"points\">\n", to);
    put_points(to, d.v, d.p, picture_points_max);
    std::fputs("</g>\n", to);
    if (d.line_drawn) put_line(to, d.v, d.j, "id"); // thin: over the points, in sight among many
    if (d.hit_drawn) put_hit(d, d.v, true);
    put_inset_places(d);
    std::fputs("</g>\n", to);
    frame(to, d.v, "fill=\"none\" stroke=\"#444\"");
}

// An inset: the same drawing as the plot's, magnified, with a bar for its
// scale, its number and what it shows above it, its centre under it.
void put_inset(const drawing& d, int k)
{
    std::FILE* to  = d.to;
    const inset& n = d.insets[k];
    const view& v  = n.v;
    std::fprintf(to, "<g id=\"inset%d\">\n", k + 1);
    char clip[32];
    std::snprintf(clip, sizeof clip, "inset-clip%d", k + 1);
    clip_path(to, clip, v);
    frame(to, v, "fill=\"white\" stroke=\"none\"");
    std::fprintf(to, "<g clip-path=\"url(#%s)\">\n", clip);
    put_axes(to, v, "class=\"axes\"");
    if (d.line_drawn) put_answer_marks(d, v, false);
    const points_shown shown = put_points(to, v, d.p, inset_points_max);
    if (d.line_drawn) put_line(to, v, d.j, "class");
    if (d.hit_drawn) put_hit(d, v, false);
    std::fputs("</g>\n", to);
    frame(to, v, "fill=\"none\" stroke=\"#444\"");
    const long long inside = static_cast<long long>(shown.inside),
                    drawn  = static_cast<long long>(shown.drawn);
    text_line(to, v.left, v.top - 8, 12, true, v.size, "",
              n.hit ? format_text("%d: first point on the line", k + 1).text
              : drawn < inside
                  ? format_text("%d: %s of %s points", k + 1, count_text(drawn).text,
                                count_text(inside).text)
                        .text
                  : format_text("%d: %s points, magnified", k + 1, count_text(inside).text).text);
    // The scale, under the inset where no point hides it: a bar about a
    // quarter of the inset wide.
    const double step = scale_step(v.h2 / fill);
    const double bar  = step * pixels_per_unit(v);
    const double y    = v.top + v.size + 12;
    std::fputs("<g class=\"scale-bar\" stroke=\"#222\" stroke-width=\"1.5\">\n", to);
    segment(to, v.left, y, v.left + bar, y, "");
    segment(to, v.left, y - 4, v.left, y + 4, "");
    segment(to, v.left + bar, y - 4, v.left + bar, y + 4, "");
    std::fputs("</g>\n", to);
    text_line(to, v.left + bar + 6, y + 4, 11, false, v.size - bar - 6, "fill=\"#222\"",
              rounded(step).text);
    const notation c = notation_for(std::fmax(std::fabs(v.cx2), std::fabs(v.cy2)) * 2, step / 10);
    text_line(
        to, v.left, v.top + v.size + 32, 11, false, v.size, "fill=\"#444\"",
        format_text("around (%s, %s)", label_text(v.cx2 * 2, c).text, label_text(v.cy2 * 2, c).text)
            .text);
    std::fputs("</g>\n", to);
}

// The legend's and the notes' column: one line of text after another, each
// no wider than the legend, beside its mark. With no file it only measures.
struct column {
    std::FILE* to;
    double left;
    double y = plot_top + 12;
};

enum class mark { none, set0, set1, line, point, second, hit, allowed, inset };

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

struct style {
    double font;
    bool bold;
    const char* attributes;
};

constexpr style plain{13, false, ""}, heading{13, true, ""};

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

// "label = (a, b)" on one line where it fits; else the label, and the pair
// on a line of its own.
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

// The legend of one set: its mark, its counts, and how the line split it.
void put_set_legend(const drawing& d, column& c, int s)
{
    const halfcut_judgement& j = d.j;
    const picture_set& set     = d.p.sets[s];
    line(c, s == 0 ? mark::set0 : mark::set1, heading,
         format_text("%s set (%s): count %s", set_name(s), set_shape[s], count_text(set.count).text)
             .text);
    line(c, mark::none, plain,
         format_text("%s point%s in the file%s%s", count_text(set.present).text,
                     set.present == 1 ? "" : "s", set.missing > 0 ? ", missing " : "",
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
         format_text("first point on the line: point %s of the %s set",
                     count_text(j.on_line.index).text, set_name(j.on_line.set))
             .text);
    if (j.on_line.missing)
        line(c, mark::none, plain, "a missing point, at (0, 0)");
    else
        pair_line(c, mark::none, plain, "at", " ", shortest(j.on_line.x).text,
                  shortest(j.on_line.y).text);
    if (!d.hit_drawn) line(c, mark::none, plain, "(not drawn: a coordinate is not finite)");
}

// The legend: what each mark is, and the counts.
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

// Notes: thinning, points not drawn, an input that cannot be opened.
void put_notes(const drawing& d, column& c)
{
    const picture_input& p = d.p;
    c.y += 12;
    const auto thinned_set = [&](int s) {
        return static_cast<long long>(p.sets[s].drawn.size()) < p.sets[s].finite;
    };
    const style note{12, false, ""}, note_heading{12, true, ""};
    if (thinned_set(0) || thinned_set(1)) {
        put(c, "<g id=\"thinning\" fill=\"#a00\">\n");
        line(c, mark::none, note_heading, "Thinned: a random sample is drawn");
        for (int s = 0; s < 2; ++s) {
            if (!thinned_set(s)) continue;
            line(c, mark::none, note,
                 format_text("%s set: %s of %s %s", set_name(s),
                             count_text(static_cast<long long>(p.sets[s].drawn.size())).text,
                             count_text(p.sets[s].finite).text,
                             plural(p.sets[s].finite, "point", "points"))
                     .text);
        }
        line(c, mark::none, note, "the same sample on every run; every point");
        line(c, mark::none, note, "is counted and fits in the view");
        put(c, "</g>\n");
    }
    if (p.not_finite_count > 0) {
        put(c, "<g id=\"not-finite\">\n");
        line(c, mark::none, note_heading,
             format_text("Not drawn, not finite: %s point%s", count_text(p.not_finite_count).text,
                         p.not_finite_count == 1 ? "" : "s")
                 .text);
        const long long listed =
            p.not_finite_count < picture_listed_max ? p.not_finite_count : picture_listed_max;
        for (long long k = 0; k < listed; ++k) {
            const listed_point& q = p.not_finite[k];
            pair_line(
                c, mark::none, note,
                format_text("point %s of the %s set", count_text(q.index).text, set_name(q.set))
                    .text,
                ": ", shortest(q.x).text, shortest(q.y).text);
        }
        if (p.not_finite_count > listed)
            line(c, mark::none, note,
                 format_text("and %s more", count_text(p.not_finite_count - listed).text).text);
        put(c, "</g>\n");
    }
    if (!p.read)
        line(c, mark::none, style{13, false, "fill=\"#a00\""},
             "the input file cannot be opened or read: no points");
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
