#pragma once
#include "halfcut.h"
#include "halfcut_exact.h"
#include "picture_input.h"
#include "picture_line.h"
#include "scale.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What the parts of a halfcut picture share: the layout, the colours, the
// drawing that every part reads, and the drawing of the plot and of the
// insets.
namespace picture
{

// Layout in pixels. The heading stands above the plot, as many lines as
// the names take; the plot is a square with its scale on the left and at
// the bottom, and moves right as far as its widest scale label needs. The
// legend stands to its right, the insets (magnified views) in a row below
// it. The canvas is as large as its content.
constexpr double heading_top   = 26;
constexpr double plot_size     = 720;
constexpr double plot_left_min = 80;
constexpr double legend_gap    = 30;  // from the plot to the legend's marks
constexpr double legend_indent = 26;  // from the legend's marks to its text
constexpr double legend_width  = 440; // of the legend's text
constexpr double line_step     = 17;  // from one line of the legend to the next
constexpr double margin        = 10;  // that no text comes nearer the canvas's edge
// Insets: at most three, each a square under the plot, the row no wider than it.
constexpr int insets_max     = 3;
constexpr double inset_size  = 230;
constexpr double inset_gap   = (plot_size - insets_max * inset_size) / (insets_max - 1);
constexpr double inset_below = 40; // from the plot's frame to the first line above the insets
constexpr double inset_step  = 14; // from one line of an inset's text to the next
// An inset draws at most this many points, a sample where more are in it.
constexpr std::size_t inset_points_max = 2000;
// A part of the plot is crushed when points that are not all at one place
// lie within this many pixels of each other.
constexpr double crushed_pixels = 3;
// The grid that finds crowds: cells of plot_size / crowd_cells pixels, so
// that a crowd is a group of neighbouring occupied cells.
constexpr int crowd_cells = 60;
// The first point on the line is lost among others when another point lies
// within this many pixels of it.
constexpr double lost_pixels = 8;
// A point's side of the line cannot be told by eye when it lies within this
// many pixels of the line.
constexpr double near_pixels = 3;
// Labels of multiplicity ("x10") that a view writes at most, the largest.
constexpr std::size_t times_labels_max = 2000;

// The colours, chosen to stay apart under the common colour blindnesses
// (deuteranopia, protanopia, tritanopia; tests/picture.py holds them to a
// simulation): the sets blue and vermilion, the line black, the first point
// on the line and what decided a refusal wine, the half-planes pale sand
// and pale sky. The shapes tell them apart as well: circles and squares, a
// line with an arrow, a ring with a cross hair, a hatch on the left.
const char* const set_colour[2]  = {"#0072b2", "#d55e00"};
const char* const set_shape[2]   = {"circles", "squares"};
const char* const line_colour    = "#000000";
const char* const hit_colour     = "#882255";
const char* const side_colour[2] = {"#fcefcf", "#d9e9f6"}; // left, right
const char* const hatch_colour   = "#e3cf9a";
constexpr double line_width      = 2.5;
// The attributes of each set's marks, but their width.
const char* const set_style[2] = {
    "fill=\"none\" stroke=\"#0072b2\"",
    "fill=\"none\" stroke=\"#d55e00\"",
};

// What an inset magnifies.
enum class inset_kind {
    hit,       // the first point on the line
    near_line, // a point the judging classified that lies nearest the line
    crowd,     // points the plot crushes into a few pixels
    direction, // the answer's direction against its allowed box, for a refused one
    point,     // (px, py) just outside its allowed box, for a refused one
};

// An inset: a magnified view of a part of the plot.
struct inset {
    view v;
    inset_kind kind;
    int set;           // hit, near_line: the point it is around
    long long index;   //
    exact_point facts; // hit, near_line: halfcut's side of it and the exact one
};

// A point as a view shows it: times points of its set at that place.
struct shown_point {
    double x, y;
    long long index;
    long long times;
    bool times_known; // times is the count of the whole input at that place
};

// The points of a view: every point of the input in it that the picture
// holds, each place once, at most a limit of them (a fixed sample past it).
struct view_points {
    std::vector<shown_point> marks[2];
    long long missing[2]; // points at (0, 0) that a count adds, where (0, 0) is in view
    long long held;       // points the picture holds in the view, places with their times
    long long drawn;      // of which drawn
    bool whole;           // the view holds every point of the input in it
    long long inside;     // when whole, or when the grid tells it: points of the input in it
    bool inside_known;
};

// What every part of the drawing reads.
struct drawing {
    std::FILE* to;
    const halfcut_judgement& j;
    const picture_input& p;
    judged_line line; // halfcut's line, when it judged by one
    bool line_drawn;  // halfcut judged by a line with a direction: it is drawn
    bool hit_drawn;   // the first point on the line has finite coordinates
    view v;
    axis_scale scale[2];
    double width, height;
    double top;          // of the plot, under the heading
    double insets_top;   // of the insets' squares
    double insets_lines; // of text above them, the most of any
    inset insets[insets_max];
    int inset_count;
    bool times_shown; // the plot labels some place with its number of points
};

// The points of p that view v holds (see view_points), at most limit drawn:
// of the sample alone for the plot (sample_only), whose points drawn stay a
// uniform sample, and of every store for an inset. Places of several points
// that the grid counts (count_grid.h) are drawn all the same.
view_points points_in(const drawing& d, const view& v, std::size_t limit, bool sample_only);

// A point's mark: a circle for set 0, a square for set 1 whose corners
// stand just out of a circle of the same size, so that either stays in
// sight on the other.
void point_shape(std::FILE* to, int set, double x, double y, double r, const char* extra);

// (px, py): a hollow diamond; the second point: a hollow triangle. Outlines
// only, drawn under the points, so that neither covers a point.
void answer_mark(std::FILE* to, bool second, double x, double y, const char* colour,
                 const char* attributes);

// The box halfcut_point_range^2 of allowed (px, py), dashed, where it meets
// the view.
void put_allowed_box(std::FILE* to, const view& v, bool main);

// The two half-planes of the line in view v, shaded (the left one hatched
// too), and "left" and "right" written in them; the whole view one side
// where the line passes outside it. Only for a line with a direction.
void put_sides(const drawing& d, const view& v, bool main);

// The line, clipped to the view's square, with an arrow head at its end in
// the line's direction: through the point of the line nearest the view's
// centre, found by the centre's distance from the line, so that it stays
// true far from (px, py) and at any magnification. Nothing where it misses
// the square.
void put_line(const drawing& d, const view& v, bool main);

// The points of v, drawn so that no set hides another: sets of like sizes
// in runs that take turns, a much smaller set over the larger with a white
// rim; places of several points labelled with their number.
view_points put_points(const drawing& d, const view& v, std::size_t limit, bool sample_only);

// (px, py) and the second point, under the points.
void put_answer_marks(const drawing& d, const view& v, bool main);

// The first point on the line, ringed, with a cross hair, over the points.
void put_hit(const drawing& d, const view& v, bool main);

// The plot, clipped to its square: the sides, the allowed box, the grid
// and axes, the scale beside it, (px, py) and the second point, the points,
// the line, the first point on the line, where the insets are, and the
// frame.
void put_plot(const drawing& d);

// The insets that the main view needs, at most insets_max, into d->insets,
// the decisive places first: the first point on the line where others crowd
// it, the points nearest the line whose side the plot cannot show, the
// crowds the plot crushes; for a refused direction, the direction.
void find_insets(drawing* d);

// A line of text, in bold or not.
struct text_row {
    std::string text;
    bool bold;
};

// The lines of text above inset k, as put_inset writes them: what it
// magnifies and how much, then how many of the points in its window it
// draws.
std::vector<text_row> inset_heading(const drawing& d, int k);

// Where each inset is in the main view: a dashed box, at least 14 pixels
// wide, with the inset's number.
void put_inset_places(const drawing& d);

// An inset: the same drawing as the plot's, magnified, with what it
// magnifies and at what scale above it, and under it a bar for its scale
// and its centre.
void put_inset(const drawing& d, int k);

} // namespace picture
