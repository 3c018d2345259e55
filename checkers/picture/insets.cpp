#include "drawing.h"
#include "writer.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace picture
{

namespace
{

// A crowd of points that the main view draws within a few pixels.
struct cluster {
    picture_bounds b;
    long long points;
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

} // namespace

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

} // namespace picture
