#include "scale.h"

#include "writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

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

double to_x(const view& v, double x)
{
    return clamp_pixel(v.left + v.size / 2 * (1 + fill * ((x * 0.5 - v.cx2) / v.h2)));
}

double to_y(const view& v, double y)
{
    return clamp_pixel(v.top + v.size / 2 * (1 - fill * ((y * 0.5 - v.cy2) / v.h2)));
}

double pixels_per_unit(const view& v)
{
    return v.size * fill / 4 / v.h2; // not over 4 * h2, which may overflow
}

bool in_view(const view& v, double x, double y)
{
    const double half = v.h2 / fill;
    return std::fabs(x * 0.5 - v.cx2) <= half && std::fabs(y * 0.5 - v.cy2) <= half;
}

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
    double f     = raw / power;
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

} // namespace picture
