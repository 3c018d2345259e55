#pragma once
#include "drawing.h"

#include <cstdio>
#include <string>

// The column beside the plot: the legend, what each mark is and the counts,
// and under it the notes. Both are lines of text, each beside its mark,
// wrapped to the column's width: no text is cut.
namespace picture
{

// The legend's and the notes' column: one line of text after another, each
// no wider than the legend, beside its mark. With no file it only measures.
struct column {
    std::FILE* to;
    double left;
    double y;
};

// The mark that stands before a line of the column.
enum class mark {
    none,
    set0,
    set1,
    line,
    point,
    refused_point, // (px, py) where halfcut refused the answer for it
    second,
    hit,
    allowed,
    inset,
    left,
    right,
    times,
};

// How a line of the column is written.
struct style {
    double font;
    bool bold;
    const char* attributes;
};

constexpr style plain{13, false, ""}, heading{13, true, ""};
// What decided a refusal or makes a test unfit, in the colour that marks it
// (hit_colour), and a note of the kind under the legend.
constexpr style fault{13, true, "fill=\"#882255\""}, fault_note{12, true, "fill=\"#882255\""},
    fault_plain{13, false, "fill=\"#882255\""};

// Text in style s beside mark m, wrapped to the legend's width; the column
// moves down a line for each line it takes.
void line(column& c, mark m, style s, const std::string& text);

// Writes text, markup of the column's, where the column has a file.
void put(column& c, const char* text);

// The legend: what each mark is, and the counts.
void put_legend(const drawing& d, column& c);

// Notes: thinning, where the input's reading stopped, values after the
// second set, points not drawn, an input that cannot be opened.
void put_notes(const drawing& d, column& c);

} // namespace picture
