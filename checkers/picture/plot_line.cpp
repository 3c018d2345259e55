// The line and its two sides in a view, computed in the view's own
// coordinates, so that they stay true at any magnification.
#include "drawing.h"
#include "writer.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace picture
{

namespace
{

// The line in a view's own coordinates a = (x - cx) / h: where
// ux * a_y - uy * a_x + delta is 0, delta the centre's distance from the
// line over h; positive on the left.
struct view_line {
    double ux, uy, delta;
};

view_line line_in(const drawing& d, const view& v)
{
    return view_line{d.line.ux, d.line.uy, offset_over(d.line, v.cx, v.cy, v.h)};
}

double side_of(const view_line& l, double ax, double ay)
{
    return l.ux * ay - l.uy * ax + l.delta;
}

double pixel_x(const view& v, double a)
{
    return v.left + v.size / 2 * (1 + fill * a);
}

double pixel_y(const view& v, double a)
{
    return v.top + v.size / 2 * (1 - fill * a);
}

// The part of the view's square on one side of the line (left when sign is
// 1, right when -1): its corners in pixels, at most 5.
int side_polygon(const view& v, const view_line& l, double sign, double (*out)[2])
{
    const double e        = 1 / fill;
    const double sq[4][2] = {{-e, -e}, {e, -e}, {e, e}, {-e, e}};
    int count             = 0;
    for (int k = 0; k < 4; ++k) {
        const double* a = sq[k];
        const double* b = sq[(k + 1) % 4];
        const double fa = sign * side_of(l, a[0], a[1]), fb = sign * side_of(l, b[0], b[1]);
        if (fa >= 0) {
            out[count][0]   = pixel_x(v, a[0]);
            out[count++][1] = pixel_y(v, a[1]);
        }
        if ((fa >= 0) != (fb >= 0)) {
            const double t  = fa / (fa - fb);
            out[count][0]   = pixel_x(v, a[0] + t * (b[0] - a[0]));
            out[count++][1] = pixel_y(v, a[1] + t * (b[1] - a[1]));
        }
    }
    return count;
}

} // namespace

void put_sides(const drawing& d, const view& v, bool main)
{
    std::FILE* to                          = d.to;
    const view_line l                      = line_in(d, v);
    const char* name                       = main ? "id" : "class";
    static const char* const side_names[2] = {"left", "right"};
    std::fprintf(to, "<g %s=\"sides\" stroke=\"none\">\n", name);
    for (int s = 0; s < 2; ++s) {
        double corners[5][2];
        const int n = side_polygon(v, l, s == 0 ? 1 : -1, corners);
        if (n < 3) continue;
        char attributes[96];
        std::snprintf(attributes, sizeof attributes, "class=\"%s\" fill=\"%s\"", side_names[s],
                      side_colour[s]);
        polygon(to, corners, n, attributes);
        if (s == 0) polygon(to, corners, n, "class=\"hatch\" fill=\"url(#hatch)\"");
    }
    // Each side's name in the corner of the square farthest into it.
    const double e = 1 / fill;
    for (int s = 0; s < 2; ++s) {
        const double sign = s == 0 ? 1 : -1;
        int best          = -1;
        double far        = 0;
        for (int k = 0; k < 4; ++k) {
            const double ax = k % 2 ? e : -e, ay = k / 2 ? e : -e;
            const double f = sign * side_of(l, ax, ay);
            if (f > far) {
                far  = f;
                best = k;
            }
        }
        if (best < 0) continue;
        const bool right = best % 2, top = best / 2;
        const double x = right ? v.left + v.size - 6 : v.left + 6;
        const double y = top ? v.top + 16 : v.top + v.size - 8;
        char attributes[96];
        std::snprintf(attributes, sizeof attributes,
                      "class=\"side-name\" fill=\"#555\" text-anchor=\"%s\"",
                      right ? "end" : "start");
        text_line(to, x, y, 12, true, attributes,
                  s == 0 ? "left of the line" : "right of the line");
    }
    std::fputs("</g>\n", to);
}

void put_line(const drawing& d, const view& v, bool main)
{
    std::FILE* to     = d.to;
    const view_line l = line_in(d, v);
    if (!std::isfinite(l.delta)) return;
    // The foot of the centre on the line, then the line clipped to the
    // square, both in the view's coordinates.
    const double fx = l.delta * l.uy, fy = -l.delta * l.ux;
    const double e = 1 / fill;
    double t0 = -std::numeric_limits<double>::infinity(), t1 = -t0;
    const double f[2] = {fx, fy}, u[2] = {l.ux, l.uy};
    for (int k = 0; k < 2; ++k) {
        if (u[k] == 0) {
            if (std::fabs(f[k]) > e) return;
            continue;
        }
        double a = (-e - f[k]) / u[k], b = (e - f[k]) / u[k];
        if (a > b) std::swap(a, b);
        t0 = std::fmax(t0, a);
        t1 = std::fmin(t1, b);
    }
    if (!(t0 < t1)) return;
    const double x0 = pixel_x(v, fx + t0 * l.ux), y0 = pixel_y(v, fy + t0 * l.uy);
    const double x1 = pixel_x(v, fx + t1 * l.ux), y1 = pixel_y(v, fy + t1 * l.uy);
    const char* name = main ? "id" : "class";
    char attributes[160];
    std::snprintf(attributes, sizeof attributes, "%s=\"line\" stroke=\"%s\" stroke-width=\"%g\"",
                  name, line_colour, line_width);
    segment(to, x0, y0, x1, y1, attributes);
    // The arrow head: 16 pixels long, 6 either side, its tip at the end.
    const double ux = l.ux, uy = -l.uy; // pixels grow downwards
    const double c[3][2] = {{x1, y1},
                            {x1 - 16 * ux - 6 * uy, y1 - 16 * uy + 6 * ux},
                            {x1 - 16 * ux + 6 * uy, y1 - 16 * uy - 6 * ux}};
    std::snprintf(attributes, sizeof attributes, "%s=\"arrow\" fill=\"%s\"", name, line_colour);
    polygon(to, c, 3, attributes);
}

} // namespace picture
