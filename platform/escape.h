#pragma once
#include <cstddef>
#include <cstdio>

// Bytes of a file shown as text that stays ASCII whatever the file held, so
// that a trailing tab, a carriage return, a NUL or a byte-order mark is
// visible: printable ASCII as itself, every other byte as \xHH (lower-case
// hex). The audiences differ in two points, which a style gives.

// How the backslash and the double quote are written.
enum class quote_escape {
    backslash, // \\ and \" : the text stands between double quotes
    hex,       // \x5c and \x22
    none,      // as themselves: the program's own text, never quoted
};

struct escape_style {
    bool named_controls = true;                    // \t \n \v \f \r by name, for people
    quote_escape quotes = quote_escape::backslash; //
};

// The styles. Inline, so that a translation unit that uses only some of
// them (the joined testlib source) is not warned of the others.
// People read the names of the controls; a grader's log gets \xHH for them.
inline constexpr escape_style escape_for_people{true, quote_escape::backslash};
inline constexpr escape_style escape_for_graders{false, quote_escape::backslash};
// A file's bytes quoted where every byte but printable ASCII, the quotes
// and the backslash included, reads as \xHH (validate's "found").
inline constexpr escape_style escape_hex_only{false, quote_escape::hex};
// The program's own text, which no quote of a file's sets off: its quotes
// stay as they are.
inline constexpr escape_style escape_own_text{false, quote_escape::none};

// Bytes of a file that a one-line report quotes of a line or a value.
constexpr std::size_t excerpt_max = 20;

// Longest escape of one byte: \xHH.
constexpr std::size_t escape_max = 4;

// Writes the escape of b into out (not NUL-terminated) and returns its
// length, 1 to escape_max. Does not allocate.
std::size_t escape_byte(unsigned char b, char out[escape_max],
                        escape_style style = escape_for_people);

// Writes the escapes of bytes[0, n) into out, as many whole ones as fit in
// room bytes (a byte's escape is written whole or not at all). Returns how
// many of the n bytes were escaped; *written is the bytes written. Does not
// allocate.
std::size_t escape_into(const char* bytes, std::size_t n, escape_style style, char* out,
                        std::size_t room, std::size_t* written);

// Writes the escapes of bytes[0, n) to to. Does not allocate.
void put_escaped(std::FILE* to, const char* bytes, std::size_t n,
                 escape_style style = escape_for_people);

// Width of the escapes of bytes[0, n): the column a caret goes to. Does not
// allocate.
std::size_t escaped_width(const char* bytes, std::size_t n, escape_style style = escape_for_people);
