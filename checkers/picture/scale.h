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

// Maps coordinates to pixels of a square, with one scale for both axes.
// Computed on halves so that no sum or difference of doubles up to the
// largest overflows: t = (x/2 - c/2) / (h/2) lies in [-1, 1] for every point
// of the content.
struct view {
    double cx2, cy2;        // the centre, halved
    double h2;              // half the half-size of the content, > 0
    double left, top, size; // the square it is drawn in, in pixels
};

double to_x(const view& v, double x);

double to_y(const view& v, double y);

// Pixels per unit of the coordinates.
double pixels_per_unit(const view& v);

// Whether (x, y) lies in the view's square.
bool in_view(const view& v, double x, double y);

// A view of the content of half-size h around the halved centre (cx2, cy2):
// not finer than the coordinates can tell apart, nor than a normal double.
view view_around(double cx2, double cy2, double h, double left, double top, double size);

view view_of(const picture_bounds& b, double left, double top, double size);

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
