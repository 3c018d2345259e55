#pragma once
#include "drawing.h"

#include <cstdio>

// The column beside the plot: the legend, what each mark is and the counts,
// and under it the notes. Both are lines of text, each beside its mark.
namespace picture
{

// The legend's and the notes' column: one line of text after another, each
// no wider than the legend, beside its mark. With no file it only measures.
struct column {
    std::FILE* to;
    double left;
    double y = plot_top + 12;
};

// The mark that stands before a line of the column.
enum class mark { none, set0, set1, line, point, second, hit, allowed, inset };

// How a line of the column is written.
struct style {
    double font;
    bool bold;
    const char* attributes;
};

constexpr style plain{13, false, ""}, heading{13, true, ""};

// A line of text in style s beside mark m, cut to the legend's width; the
// column moves down a line.
void line(column& c, mark m, style s, const char* text);

// Writes text, markup of the column's, where the column has a file.
void put(column& c, const char* text);

// "label = (a, b)" on one line where it fits; else the label, and the pair
// on a line of its own.
void pair_line(column& c, mark m, style s, const char* label, const char* between, const char* a,
               const char* b);

// The legend: what each mark is, and the counts.
void put_legend(const drawing& d, column& c);

// Notes: thinning, points not drawn, an input that cannot be opened.
void put_notes(const drawing& d, column& c);

} // namespace picture
