#include "drawing.h"
#include "writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace picture
{

namespace
{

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

// Mixes a point's set and index into a number that decides, the same on
// every run, whether an inset with too many points draws it.
std::uint64_t point_hash(int set, long long index)
{
    std::uint64_t z = static_cast<std::uint64_t>(index) * 2 + static_cast<std::uint64_t>(set);
    z               = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z               = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

} // namespace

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

void put_answer_marks(const drawing& d, const view& v, bool main)
{
    const halfcut_judgement& j = d.j;
    answer_mark(d.to, false, to_x(v, j.answer[0]), to_y(v, j.answer[1]),
                main ? "id=\"point\"" : "class=\"point\"");
    if (j.line == line_check::valid)
        answer_mark(d.to, true, to_x(v, j.qx), to_y(v, j.qy),
                    main ? "id=\"second\"" : "class=\"second\"");
}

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

} // namespace picture
