#include "scale.h"

#include "writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace picture
{

namespace
{

double clamp_pixel(double v)
{
    if (!(v > -pixel_limit)) return -pixel_limit; // NaN included
    if (v > pixel_limit) return pixel_limit;
    return v;
}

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

} // namespace

double place_of(double x, double c, double h)
{
    const double d = x - c;
    if (std::isfinite(d)) return d / h;
    return (x * 0.5 - c * 0.5) / (h * 0.5); // only for a huge view, where halving is exact
}

double to_x(const view& v, double x)
{
    return clamp_pixel(v.left + v.size / 2 * (1 + fill * place_of(x, v.cx, v.h)));
}

double to_y(const view& v, double y)
{
    return clamp_pixel(v.top + v.size / 2 * (1 - fill * place_of(y, v.cy, v.h)));
}

double pixels(const view& v, double length)
{
    return length / v.h * (v.size * fill / 2);
}

double per_pixel(const view& v)
{
    return v.h / (v.size * fill / 2);
}

bool in_view(const view& v, double x, double y)
{
    const double edge = 1 / fill;
    return std::fabs(place_of(x, v.cx, v.h)) <= edge && std::fabs(place_of(y, v.cy, v.h)) <= edge;
}

double finest_half_size(double cx, double cy)
{
    const double mag = std::fmax(std::fabs(cx), std::fabs(cy));
    const double ulp = mag - std::nextafter(mag, 0.0); // below the larger coordinate
    return std::fmax(4 * ulp, 4 * std::numeric_limits<double>::denorm_min());
}

view view_around(double cx, double cy, double h, double left, double top, double size)
{
    if (h == 0) h = std::fmax(1.0, std::fmax(std::fabs(cx), std::fabs(cy)) / 2);
    return view{cx, cy, std::fmax(h, finest_half_size(cx, cy)), left, top, size};
}

double middle(double lo, double hi)
{
    const double m = (lo + hi) * 0.5;
    return std::isfinite(m) ? m : lo * 0.5 + hi * 0.5;
}

double half_span(double lo, double hi)
{
    const double d = (hi - lo) * 0.5;
    return std::isfinite(d) ? d : hi * 0.5 - lo * 0.5;
}

view view_of(const picture_bounds& b, double left, double top, double size)
{
    return view_around(middle(b.min_x, b.max_x), middle(b.min_y, b.max_y),
                       std::fmax(half_span(b.min_x, b.max_x), half_span(b.min_y, b.max_y)), left,
                       top, size);
}

void frame(std::FILE* to, const view& v, const char* attributes)
{
    open_rect(to, v.left, v.top, v.size, v.size);
    std::fprintf(to, " %s/>\n", attributes);
}

void clip_path(std::FILE* to, const char* id, const view& v)
{
    std::fprintf(to, "<defs><clipPath id=\"%s\">", id);
    open_rect(to, v.left, v.top, v.size, v.size);
    std::fputs("/></clipPath></defs>\n", to);
}

double scale_step(double raw)
{
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    if (!(power > 0)) power = std::numeric_limits<double>::denorm_min(); // under 1e-323
    double f = raw / power;
    return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * power;
}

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

axis_scale scale_of(const view& v, int axis, bool spaced)
{
    // The view's half-size is v.h / fill, which may overflow: divided by
    // the step first, as c is, so that nothing does.
    const double c = axis == 0 ? v.cx : v.cy;
    axis_scale a{};
    a.step = scale_step(v.h / (4 * fill)); // an eighth of the view's width
    for (int tries = 0;; ++tries) {
        const double half = v.h / a.step / fill;
        a.k0              = std::ceil(c / a.step - half);
        a.k1              = std::fmin(std::floor(c / a.step + half), a.k0 + 29);
        const double m    = std::fmax(std::fabs(a.k0 * a.step), std::fabs(a.k1 * a.step));
        a.n               = notation_for(m, a.step);
        a.widest          = 0;
        for (double k = a.k0; k <= a.k1; ++k) {
            const decimal d = label_text(k * a.step, a.n);
            a.widest = std::fmax(a.widest, text_width(std::strlen(d.text), scale_font, false));
        }
        // Labels side by side along x keep a gap between them.
        const double next = next_step(a.step);
        if (!spaced || a.widest + 12 <= pixels(v, a.step) || tries == 8 || !std::isfinite(next))
            return a;
        a.step = next;
    }
}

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

void put_axes(std::FILE* to, const view& v, const char* attributes)
{
    const double edge = 1 / fill;
    std::fprintf(to, "<g %s stroke=\"#999\" stroke-width=\"1\">\n", attributes);
    if (std::fabs(place_of(0, v.cy, v.h)) <= edge) {
        const double y = to_y(v, 0);
        segment(to, v.left, y, v.left + v.size, y, "");
    }
    if (std::fabs(place_of(0, v.cx, v.h)) <= edge) {
        const double x = to_x(v, 0);
        segment(to, x, v.top, x, v.top + v.size, "");
    }
    std::fputs("</g>\n", to);
}

} // namespace picture
