#pragma once
#include "decimal.h"
#include "picture_input.h"

#include <cstdio>

// A picture's views (squares that map coordinates to pixels) and their
// scales: the labelled values along each axis, the grid and the axes.
namespace picture
{

// Content fills the middle 90% of a view, so points on its bounds stay
// clear of the frame.
constexpr double fill = 0.9;
// Pixel coordinates are clamped to this, so that a shape far out of view
// (the box of allowed points in a view of 1e-9) stays a number a renderer
// takes; it is clipped to the plot all the same.
constexpr double pixel_limit = 1e5;

// Maps coordinates to pixels of a square, with one scale for both axes:
// the content, a square of half-size h around (cx, cy), fills the middle
// fill of the square drawn. A coordinate's place is (x - cx) / h, whose
// difference is exact where it matters, between values near each other
// (Sterbenz), subnormal ones included: so a view reaches down to a few
// units in the last place of its centre, and to subnormal scales.
struct view {
    double cx, cy;          // the centre
    double h;               // the content's half-size, > 0
    double left, top, size; // the square it is drawn in, in pixels
};

// (x - cx) / h, the place of x along a view's axis: within [-1, 1] for the
// content, [-1 / fill, 1 / fill] for the whole square. Computed on halves
// where the difference overflows; infinite far out of reach.
double place_of(double x, double c, double h);

double to_x(const view& v, double x);

double to_y(const view& v, double y);

// Pixels for a length of the coordinates: infinite where it overflows.
double pixels(const view& v, double length);

// The length of the coordinates that one pixel spans.
double per_pixel(const view& v);

// Whether (x, y) lies in the view's square.
bool in_view(const view& v, double x, double y);

// The smallest half-size a view around (cx, cy) takes: a few units in the
// last place of its centre, so that the values it shows apart differ, and a
// few of the smallest subnormal near zero.
double finest_half_size(double cx, double cy);

// A view of the content of half-size h around (cx, cy), not finer than
// finest_half_size; h of 0 (a single place) gives a view of a unit around
// it, or of its own size far from the origin.
view view_around(double cx, double cy, double h, double left, double top, double size);

// The view of the content within b: its centre, and half its larger side.
view view_of(const picture_bounds& b, double left, double top, double size);

// The middle of lo and hi, without overflow.
double middle(double lo, double hi);

// Half of hi - lo, without overflow.
double half_span(double lo, double hi);

void frame(std::FILE* to, const view& v, const char* attributes);

void clip_path(std::FILE* to, const char* id, const view& v);

// How the labels of one axis are written: all in fixed or all in scientific
// notation, with the digits their step needs, so that labels side by side
// read alike ("900000" beside "1e+06" would not).
struct notation {
    bool scientific;
    int digits; // after the decimal point (of the mantissa, in scientific)
};

// The labelled values along one axis of the main view: k * step for k in
// [k0, k1], at most 30 of them.
struct axis_scale {
    double step;
    double k0, k1;
    notation n;
    double widest; // pixels, of the widest label
};

constexpr double scale_font = 12;

// A step of 1, 2 or 5 times a power of ten near raw, passed so that it does
// not overflow.
double scale_step(double raw);

notation notation_for(double largest, double step);

decimal label_text(double v, notation n);

axis_scale scale_of(const view& v, int axis, bool spaced);

// The grid lines across the plot, and the labels along its bottom and left.
void put_grid(std::FILE* to, const view& v, const axis_scale (&a)[2]);

void put_scale(std::FILE* to, const view& v, const axis_scale (&a)[2]);

// The axes x = 0 and y = 0 where they are in view.
void put_axes(std::FILE* to, const view& v, const char* attributes);

} // namespace picture
