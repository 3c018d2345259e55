#include "drawing.h"
#include "halfcut_words.h"
#include "place_names.h"
#include "plural.h"
#include "writer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace picture
{

namespace
{

double inset_left(const drawing& d, int k)
{
    return d.v.left + k * (inset_size + inset_gap);
}

// The largest half-size up to h of a view around (cx, cy) that holds every
// point of the input in it (see view_points::whole): within the band of
// points kept nearest the line, or within those kept nearest the first
// point on the line when none came before it. h itself where nothing was
// thinned, or where no such view is finer than the coordinates allow.
double whole_half_size(const drawing& d, double cx, double cy, double h)
{
    const picture_input& p = d.p;
    if (sample_whole(p)) return h;
    double best = 0;
    if (p.line_known && p.line.direction) {
        const judged_line& l = p.line;
        const double room    = p.near_line.radius - std::fabs(line_offset(l, cx, cy)) -
                            4 * line_offset_error(l, cx, cy);
        best = std::fmax(best, room * 0.999 * fill / (std::fabs(l.ux) + std::fabs(l.uy)));
    }
    if (p.hit_known && p.items_before_hit == 0) {
        const double room =
            p.near_hit.radius - std::fmax(std::fabs(cx - p.hit_x), std::fabs(cy - p.hit_y));
        best = std::fmax(best, room * 0.999 * fill);
    }
    if (!(best >= finest_half_size(cx, cy))) return h;
    return std::fmin(h, best);
}

// The distance, the larger of the two coordinates', from (x, y) to the
// nearest point the picture holds at another place; 0 when there is none.
double nearest_other(const picture_input& p, double x, double y)
{
    double nearest = 0;
    const auto see = [&](double qx, double qy) {
        const double dd = std::fmax(std::fabs(qx - x), std::fabs(qy - y));
        if (dd > 0 && (nearest == 0 || dd < nearest)) nearest = dd;
    };
    for (int s = 0; s < 2; ++s) {
        for (const picture_point& q : p.sets[s].drawn)
            see(q.x, q.y);
        if (p.sets[s].missing > 0) see(0, 0);
    }
    for (const near_store* store : {&p.near_line, &p.near_hit})
        for (const near_point& q : store->points)
            see(q.x, q.y);
    return nearest;
}

bool in_an_inset(const drawing& d, double x, double y)
{
    for (int k = 0; k < d.inset_count; ++k)
        if (d.insets[k].kind != inset_kind::direction && in_view(d.insets[k].v, x, y)) return true;
    return false;
}

// Whether an inset shows (x, y), at distance from the line, apart from the
// line by near_pixels.
bool shown_apart(const drawing& d, double x, double y, double distance)
{
    for (int k = 0; k < d.inset_count; ++k)
        if (d.insets[k].kind != inset_kind::direction && in_view(d.insets[k].v, x, y) &&
            pixels(d.insets[k].v, distance) >= near_pixels)
            return true;
    return false;
}

void add_inset(drawing* d, view v, inset_kind kind, int set, long long index,
               const exact_point& facts)
{
    v.left                      = inset_left(*d, d->inset_count);
    v.size                      = inset_size;
    d->insets[d->inset_count++] = inset{v, kind, set, index, facts};
}

// A view around (x, y) that shows the point's exact distance d from the
// line: finer than the coordinates tell apart where d is, for only the
// point and the line need to be in it.
view rounding_view(double x, double y, const wide_number& d)
{
    const double h =
        std::fmax(4 * wide_to_double(d), 4 * std::numeric_limits<double>::denorm_min());
    return view{x, y, h, 0, 0, 0};
}

// The first point on the line: at the scale of its exact distance where
// halfcut's rounding put it on the line, else where another point lies
// within lost_pixels of it in the plot.
void hit_inset(drawing* d)
{
    const double hx = d->j.on_line.x, hy = d->j.on_line.y;
    const exact_point facts = exact_point_of(d->j, hx, hy);
    // Where the plot shows the point apart from the line already, no inset
    // needs to.
    if (rounding_decides(facts) && pixels(d->v, wide_to_double(facts.distance)) < lost_pixels) {
        add_inset(d, rounding_view(hx, hy, facts.distance), inset_kind::hit, d->j.on_line.set,
                  d->j.on_line.index, facts);
        return;
    }
    const double nearest = nearest_other(d->p, hx, hy);
    if (nearest == 0 || pixels(d->v, nearest) > lost_pixels) return;
    const double h = whole_half_size(*d, hx, hy, std::fmin(nearest * 6, d->v.h / 4));
    add_inset(d, view_around(hx, hy, h, 0, 0, 0), inset_kind::hit, d->j.on_line.set,
              d->j.on_line.index, facts);
}

// (px, py) of an answer refused for it, where the plot cannot show it
// outside the box: at the scale of how far outside.
void point_inset(drawing* d)
{
    const double px = d->j.answer[0], py = d->j.answer[1];
    const double out =
        std::fmax(std::fabs(px) - halfcut_point_max, std::fabs(py) - halfcut_point_max);
    if (!(out > 0) || !std::isfinite(out) || pixels(d->v, out) >= 10) return;
    add_inset(d, view_around(px, py, out * 3, 0, 0, 0), inset_kind::point, 0, 0, exact_point{});
}

// A crowd of points in the plot: neighbouring occupied cells of a coarse
// grid over the main view, filled from the count grid's cells, so that
// every point is in it, not only the sample's.
struct crowd {
    picture_bounds box;
    long long points = 0;
};

// The crowds of the plot: groups of neighbouring occupied cells (the
// diagonal ones too) of crowd_cells x crowd_cells cells over the view. A
// cell of the count grid is at most about as wide as one of these, so its
// box joins the cells of its two corners.
std::vector<crowd> crowds_of(const view& v, const count_grid& g)
{
    constexpr std::size_t n = crowd_cells, none = n * n;
    std::vector<std::size_t> parent(n * n, none);
    std::vector<crowd> cells(n * n);
    const auto cell_of = [&](double x, double y) {
        const auto at = [&](double pixel, double left) {
            const double c = std::floor((pixel - left) / v.size * static_cast<double>(n));
            return c < 0 ? 0 : c >= static_cast<double>(n) ? n - 1 : static_cast<std::size_t>(c);
        };
        return at(to_y(v, y), v.top) * n + at(to_x(v, x), v.left);
    };
    const auto root = [&](std::size_t c) {
        while (parent[c] != c)
            c = parent[c] = parent[parent[c]];
        return c;
    };
    const auto join = [&](std::size_t a, std::size_t b) {
        a = root(a);
        b = root(b);
        if (a != b) parent[b] = a;
    };
    for (const grid_cell& gc : g.cells) {
        for (int s = 0; s < 2; ++s) {
            if (gc.count[s] == 0) continue;
            const std::size_t a = cell_of(gc.box[s].min_x, gc.box[s].min_y);
            const std::size_t b = cell_of(gc.box[s].max_x, gc.box[s].max_y);
            for (const std::size_t c : {a, b})
                if (parent[c] == none) parent[c] = c;
            join(a, b);
            include_bounds(&cells[a].box, gc.box[s]);
            cells[a].points += gc.count[s];
        }
    }
    for (std::size_t c = 0; c < n * n; ++c) {
        if (parent[c] == none) continue;
        const std::size_t row = c / n, col = c % n;
        const std::size_t next[4] = {
            col + 1 < n ? c + 1 : none, row + 1 < n && col > 0 ? c + n - 1 : none,
            row + 1 < n ? c + n : none, row + 1 < n && col + 1 < n ? c + n + 1 : none};
        for (const std::size_t e : next)
            if (e != none && parent[e] != none) join(c, e);
    }
    std::vector<crowd> found;
    std::vector<std::size_t> index(n * n, none);
    for (std::size_t c = 0; c < n * n; ++c) {
        if (parent[c] == none) continue;
        const std::size_t r = root(c);
        if (index[r] == none) {
            index[r] = found.size();
            found.emplace_back();
        }
        include_bounds(&found[index[r]].box, cells[c].box);
        found[index[r]].points += cells[c].points;
    }
    return found;
}

// Crowds that the plot crushes within crushed_pixels, the largest first,
// not all at one place.
std::vector<crowd> crushed_crowds(const drawing& d)
{
    std::vector<crowd> crushed;
    for (const crowd& g : crowds_of(d.v, d.p.grid)) {
        const double span =
            2 * std::fmax(half_span(g.box.min_x, g.box.max_x), half_span(g.box.min_y, g.box.max_y));
        if (g.points < 2 || span == 0 || pixels(d.v, span) >= crushed_pixels) continue;
        crushed.push_back(g);
    }
    std::stable_sort(crushed.begin(), crushed.end(),
                     [](const crowd& a, const crowd& b) { return a.points > b.points; });
    return crushed;
}

// The crushed crowds not yet in an inset, the largest first.
void crowd_insets(drawing* d)
{
    for (const crowd& g : crushed_crowds(*d)) {
        if (d->inset_count == insets_max) return;
        const view w = view_of(g.box, 0, 0, inset_size);
        if (in_an_inset(*d, w.cx, w.cy)) continue;
        add_inset(d, w, inset_kind::crowd, 0, 0, exact_point{});
    }
}

bool wide_less(const wide_number& a, const wide_number& b)
{
    if (a.m == 0 || b.m == 0) return a.m == 0 && b.m != 0;
    return a.e != b.e ? a.e < b.e : std::fabs(a.m) < std::fabs(b.m);
}

// Points the judging classified whose side halfcut's rounding decided, then
// those that lie within near_pixels of the line in the plot, the nearest
// first, each not yet in an inset. Their distances are the exact ones.
void near_line_insets(drawing* d)
{
    struct candidate {
        const near_point* q;
        exact_point facts;
    };
    std::vector<candidate> near;
    for (const near_point& q : d->p.near_line.points) {
        if (!q.judged) continue;
        // The kept distance is binary64's, good to near_pixels' purpose.
        const double error = line_offset_error(d->p.line, q.x, q.y);
        if (pixels(d->v, q.distance - error) >= near_pixels) continue;
        near.push_back(candidate{&q, exact_point_of(d->j, q.x, q.y)});
    }
    std::sort(near.begin(), near.end(), [](const candidate& a, const candidate& b) {
        const bool ra = rounding_decides(a.facts), rb = rounding_decides(b.facts);
        if (ra != rb) return ra;
        if (wide_less(a.facts.distance, b.facts.distance)) return true;
        if (wide_less(b.facts.distance, a.facts.distance)) return false;
        return a.q->set != b.q->set ? a.q->set < b.q->set : a.q->index < b.q->index;
    });
    // A slot stays for the largest crowd the plot crushes, if there is one:
    // its sides cannot be counted in the plot either.
    const int last = insets_max - (crushed_crowds(*d).empty() ? 0 : 1);
    for (const candidate& c : near) {
        if (d->inset_count >= last) return;
        const near_point& q   = *c.q;
        const double distance = wide_to_double(c.facts.distance);
        if (!rounding_decides(c.facts) && pixels(d->v, distance) >= near_pixels) continue;
        if (shown_apart(*d, q.x, q.y, distance) && !rounding_decides(c.facts)) continue;
        // Magnified until the point stands apart from the line by a few
        // pixels, no more, so that its neighbours near the line are in the
        // inset too: 26 times the distance puts it some 4 pixels off it.
        view v = rounding_view(q.x, q.y, c.facts.distance);
        if (!rounding_decides(c.facts))
            v = view_around(
                q.x, q.y,
                whole_half_size(*d, q.x, q.y, distance > 0 ? distance * 26 : d->v.h / 1000), 0, 0,
                0);
        add_inset(d, v, inset_kind::near_line, q.set, q.index, c.facts);
    }
}

// How much inset v magnifies the plot, to two significant digits: "27",
// "5,000", "2.1e+289". By logarithms: at subnormal scales the ratio itself
// overflows.
std::string magnification(const view& plot, const view& v)
{
    const double e = std::log10(per_pixel(plot)) - std::log10(per_pixel(v));
    if (e < 5) {
        const double m     = std::pow(10.0, e);
        const double power = std::pow(10.0, std::floor(std::log10(std::fmax(m, 1))) - 1);
        if (m < 10) return format_text("%.2g", m);
        return count_text(static_cast<long long>(std::round(m / power) * power)).text;
    }
    const double whole = std::floor(e);
    double mantissa    = std::pow(10.0, e - whole);
    mantissa           = std::round(mantissa * 10) / 10;
    return mantissa >= 10 ? format_text("1e+%.0f", whole + 1)
                          : format_text("%.2ge+%.0f", mantissa, whole);
}

const char* side_word(int side)
{
    return side > 0 ? "left of it" : side < 0 ? "right of it" : "on it";
}

} // namespace

void find_insets(drawing* d)
{
    d->inset_count             = 0;
    const halfcut_judgement& j = d->j;
    if (j.line == line_check::zero_direction || j.line == line_check::direction_range) {
        const double m = std::fmax(1.0, std::fmax(std::fabs(j.answer[2]), std::fabs(j.answer[3])));
        add_inset(d, view_around(0, 0, std::isfinite(m) ? m : 1, 0, 0, 0), inset_kind::direction, 0,
                  0, exact_point{});
    }
    if (j.values_read == 4 &&
        (j.line == line_check::point_range || j.line == line_check::direction_range))
        point_inset(d);
    if (d->hit_drawn) hit_inset(d);
    if (d->line_drawn && !j.hit) near_line_insets(d);
    crowd_insets(d);
}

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
    for (const std::string& line : wrap(what, inset_size, 12, true))
        lines.push_back(text_row{line, true});
    if (n.kind != inset_kind::direction) {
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
        const double r = std::fmax(7, std::fmin(pixels(d.v, w.h / fill), d.v.size));
        std::fprintf(to, "<g class=\"inset-place\" fill=\"none\" stroke=\"#555\">\n");
        open_rect(to, x - r, y - r, 2 * r, 2 * r);
        std::fputs(" stroke-dasharray=\"3 2\"/>\n", to);
        std::fputs("</g>\n", to);
        // The number beside the box, on the side towards the plot's middle.
        // Numbers of places close together stand side by side.
        int beside = 0;
        for (int e = 0; e < k; ++e)
            beside += std::fabs(to_x(d.v, d.insets[e].v.cx) - x) < 20 &&
                      std::fabs(to_y(d.v, d.insets[e].v.cy) - y) < 20;
        const double lx = (x > d.v.left + d.v.size / 2 ? x - r - 12 : x + r + 3) + 12 * beside;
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
    open_rect(to, to_x(v, -m), to_y(v, m), to_x(v, m) - to_x(v, -m), to_y(v, -m) - to_y(v, m));
    std::fputs(" class=\"allowed-direction\" fill=\"none\" stroke=\"#777\" stroke-width=\"1.2\" "
               "stroke-dasharray=\"6 4\"/>\n",
               to);
    const double x0 = to_x(v, 0), y0 = to_y(v, 0);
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

void put_inset(const drawing& d, int k)
{
    std::FILE* to  = d.to;
    const inset& n = d.insets[k];
    view v         = n.v;
    v.top          = d.insets_top;
    std::fprintf(to, "<g id=\"inset%d\">\n", k + 1);
    // What it magnifies, its last line just above the square.
    const std::vector<text_row> heading = inset_heading(d, k);
    for (std::size_t l = 0; l < heading.size(); ++l)
        text_line(
            to, v.left, d.insets_top - 8 - static_cast<double>(heading.size() - 1 - l) * inset_step,
            heading[l].bold ? 12 : 11, heading[l].bold, "class=\"inset-heading\"", heading[l].text);
    char clip[32];
    std::snprintf(clip, sizeof clip, "inset-clip%d", k + 1);
    clip_path(to, clip, v);
    frame(to, v, "fill=\"white\" stroke=\"none\"");
    std::fprintf(to, "<g clip-path=\"url(#%s)\">\n", clip);
    if (n.kind == inset_kind::direction) {
        put_axes(to, v, "class=\"axes\"");
        put_direction(d, v);
    } else {
        if (d.line_drawn) put_sides(d, v, false);
        put_allowed_box(to, v, false);
        put_axes(to, v, "class=\"axes\"");
        if (d.j.values_read == 4) put_answer_marks(d, v, false);
        put_points(d, v, inset_points_max, false);
        if (d.line_drawn) put_line(d, v, false);
        if (d.hit_drawn && in_view(v, d.j.on_line.x, d.j.on_line.y)) put_hit(d, v, false);
    }
    std::fputs("</g>\n", to);
    frame(to, v, "class=\"frame\" fill=\"none\" stroke=\"#444\"");
    // The scale, under the inset where no point hides it: a bar about a
    // quarter of the inset wide.
    const double step = scale_step(v.h / fill);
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
