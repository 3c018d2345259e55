#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The SVG elements of a picture, written as text: numbers, text wrapped to
// its room, rectangles, polygons and lines. Nothing here knows what the
// picture shows.
namespace picture
{

// No font is known, so text widths are estimated: a character is at most
// this many ems wide in common sans-serif faces (digits, most capitals), a
// bold one a little more. Text is never cut: it wraps.
constexpr double char_em = 0.65, bold_char_em = 0.72;

// Writes a pixel coordinate to one decimal.
void put_px(std::FILE* to, double v);

// Writes bytes [0, n) of s as XML character data.
void put_xml(std::FILE* to, const char* s, std::size_t n);

// The text that format and the arguments after it make, as std::snprintf
// makes it, whole.
std::string format_text(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// name with every byte that is not printable ASCII escaped
// (platform/escape.h), whole.
std::string shown_name(const char* name);

// Bytes [0, n) of s, escaped as shown_name escapes them.
std::string shown_bytes(const char* s, std::size_t n);

// Characters of UTF-8 text: the bytes that start one.
std::size_t characters(const char* s, std::size_t n);

// The estimated width in pixels of chars characters in a font of that size.
double text_width(std::size_t chars, double font, bool bold);

// The estimated width in pixels of text.
double text_width(const std::string& text, double font, bool bold);

// The lines that text wraps into, none wider than room by the estimate:
// broken after a space or after ", " where it can be, within a word only
// where the word alone is wider than room. At least one line.
std::vector<std::string> wrap(const std::string& text, double room, double font, bool bold);

// The start of a text element at (x, y), up to its opening tag's end; the
// caller writes the text and "</text>".
void text_at(std::FILE* to, double x, double y, double font, bool bold, const char* attributes);

// One line of text at (x, y), which the caller has made fit.
void text_line(std::FILE* to, double x, double y, double font, bool bold, const char* attributes,
               const std::string& text);

// Text wrapped to room (see wrap), its first line at (x, y) and each next
// one step lower. Returns how many lines it took.
int text_lines(std::FILE* to, double x, double y, double font, bool bold, double room, double step,
               const char* attributes, const std::string& text);

// The start of a rect element, up to its last attribute's closing quote.
void open_rect(std::FILE* to, double x, double y, double width, double height);

// A polygon through the n corners, with the attributes given.
void polygon(std::FILE* to, const double (*corners)[2], int n, const char* attributes);

// A line element from (x1, y1) to (x2, y2), with the attributes given.
void segment(std::FILE* to, double x1, double y1, double x2, double y2, const char* attributes);

} // namespace picture
