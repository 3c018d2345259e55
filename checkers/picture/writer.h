#pragma once
#include <cstddef>
#include <cstdio>

// The SVG elements of a picture, written as text: numbers, text lines cut to
// their room, rectangles, polygons and lines. Nothing here knows what the
// picture shows.
namespace picture
{

// No font is known, so text widths are estimated: a character is at most
// this many ems wide in common sans-serif faces (digits, most capitals), a
// bold one a little more. Text that would pass its room is cut.
constexpr double char_em = 0.65, bold_char_em = 0.72;

// Text that a picture shows on one line, formatted in place.
struct text_buffer {
    char text[1200];
};

// A file name, escaped to ASCII and cut to a length that a heading holds.
struct name_text {
    char text[400];
};

// Writes a pixel coordinate to one decimal.
void put_px(std::FILE* to, double v);

// Writes bytes [0, n) of s as XML character data.
void put_xml(std::FILE* to, const char* s, std::size_t n);

// The text that format and the arguments after it make, as std::snprintf
// makes it, cut to the buffer.
text_buffer format_text(const char* format, ...);

// name with every byte that is not printable ASCII escaped (platform/escape.h)
// and cut, whole escapes only, to end in "..." where the rest does not fit.
name_text shown_name(const char* name);

// Characters of UTF-8 text: the bytes that start one.
std::size_t characters(const char* s, std::size_t n);

// The estimated width in pixels of chars characters in a font of that size.
double text_width(std::size_t chars, double font, bool bold);

// The start of a text element at (x, y), up to its opening tag's end; the
// caller writes the text and "</text>".
void text_at(std::FILE* to, double x, double y, double font, bool bold, const char* attributes);

// One line of text starting at (x, y), no wider than room by the estimate:
// a longer one is cut to end in an ellipsis, and its whole text stays in
// the file as the element's <title>, which viewers show on pointing at it.
void text_line(std::FILE* to, double x, double y, double font, bool bold, double room,
               const char* attributes, const char* text);

// The start of a rect element, up to its last attribute's closing quote.
void open_rect(std::FILE* to, double x, double y, double width, double height);

// A polygon through the n corners, with the attributes given.
void polygon(std::FILE* to, const double (*corners)[2], int n, const char* attributes);

// A line element from (x1, y1) to (x2, y2), with the attributes given.
void segment(std::FILE* to, double x1, double y1, double x2, double y2, const char* attributes);

} // namespace picture
