#pragma once
#include "halfcut.h"
#include "picture_input.h"
#include "scale.h"

#include <cstddef>
#include <cstdio>

// What the parts of a halfcut picture share: the layout, the colours, the
// drawing that every part reads, and the drawing of the plot and of the
// insets.
namespace picture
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

const char* const set_colour[2] = {"#1f6fb4", "#e8700a"};
const char* const set_shape[2]  = {"circles", "squares"};
const char* const hit_colour    = "#d62728";
// The line is neither grey like the axes and the grid nor thin like them.
const char* const line_colour = "#8e24aa";
constexpr double line_width   = 2.5;
const char* const mark_colour = "#222"; // (px, py) and the second point
// The attributes of each set's marks.
const char* const set_style[2] = {
    "fill=\"none\" stroke=\"#1f6fb4\" stroke-width=\"1.4\"",
    "fill=\"none\" stroke=\"#e8700a\" stroke-width=\"1.4\"",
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

// How many of the sample's points are in a view, and how many it draws.
struct points_shown {
    std::size_t inside, drawn;
};

// A point's mark: a circle for set 0, a square for set 1 whose corners
// stand just out of a circle of the same size, so that either stays in
// sight on the other.
void point_shape(std::FILE* to, int set, double x, double y, double r, const char* extra);

// (px, py): a hollow diamond; the second point: a hollow triangle. Outlines
// only, drawn under the points, so that neither covers a point.
void answer_mark(std::FILE* to, bool second, double x, double y, const char* attributes);

// The line through (px, py) in direction (vx, vy), clipped to the view's
// square, with an arrow head at its end in the line's direction. It is
// drawn from the point of the line nearest the view's centre, which lies in
// the square when the line crosses it; where it does not, nothing is drawn.
void put_line(std::FILE* to, const view& v, const halfcut_judgement& j, const char* name);

// The points of both sets in v, at most limit of them (a fixed sample past
// it), drawn in runs that take turns in proportion to the sets' sizes, so
// that neither set lies wholly above the other. Marks are hollow: a point
// under another stays in sight.
points_shown put_points(std::FILE* to, const view& v, const picture_input& p, std::size_t limit);

// (px, py) and the second point, under the points.
void put_answer_marks(const drawing& d, const view& v, bool main);

// The first point on the line, ringed, with a cross hair, over the points.
void put_hit(const drawing& d, const view& v, bool main);

// The plot, clipped to its square: the allowed box, the grid and axes, the
// scale beside it, (px, py) and the second point, the points, the line, the
// first point on the line, where the insets are, and the frame.
void put_plot(const drawing& d);

// The insets that view v needs, at most insets_max, into out: one around
// the first point on the line where other points crowd it (when hit_drawn),
// then the largest crushed clusters. Returns how many.
int find_insets(const view& v, const picture_input& p, const halfcut_judgement& j, bool hit_drawn,
                inset* out);

// Where each inset is in the main view: a dashed box, at least 14 pixels
// wide, with the inset's number.
void put_inset_places(const drawing& d);

// An inset: the same drawing as the plot's, magnified, with a bar for its
// scale, its number and what it shows above it, its centre under it.
void put_inset(const drawing& d, int k);

} // namespace picture
