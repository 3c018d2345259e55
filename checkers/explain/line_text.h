#pragma once
#include "rowmatch.h"

#include <cstddef>
#include <cstdio>

// rowmatch's lines as the text a judge sees: rowmatch compares bytes, so a
// line holding UTF-8 is also told in characters, a line that is not UTF-8
// says where, and the characters at the first difference are named where
// they look alike (see lookalike.h). Every position is a byte's first, then
// a character's.

// The characters of a line's content, for a line of valid UTF-8 that is not
// all ASCII. A line that rowmatch cut at its limit may end inside a
// character: those bytes are the cut's, not a fault of the file.
struct line_characters {
    bool told              = false; // valid UTF-8, not all ASCII
    std::size_t characters = 0;     // whole characters
    std::size_t cut_bytes  = 0;     // bytes of one more that the limit cut
};
line_characters characters_of(const first_line& line);

// "5 UTF-8 characters", and " and 1 byte of one more" for a cut one.
void put_characters(std::FILE* out, const line_characters& c);

// A line of its own where the line is not valid UTF-8: where, and why
// ("  not valid UTF-8 from byte 4 on: ...").
void put_utf8_fault(std::FILE* out, const first_line& line);

// "byte 14", then ", character 9" where the lines are UTF-8 up to there, or
// ", in character 3 (its 2nd byte)" when at falls inside a character that
// both lines begin alike. at is the first difference, from 0.
void put_difference_position(std::FILE* out, const first_line& reference, const first_line& answer,
                             std::size_t at);

// Lines that name the characters where the lines part, when either is not
// ASCII: a look-alike and why it differs, a byte that is not UTF-8 and the
// one-byte encoding it reads as, or the two characters by code point.
void put_character_difference(std::FILE* out, const first_line& reference, const first_line& answer,
                              std::size_t at);

// Whether the line begins with U+FEFF, a byte-order mark.
bool begins_with_byte_order_mark(const first_line& line);

// U+FEFF, named as put_character_difference names it, for a warning.
void put_byte_order_mark(std::FILE* out);
