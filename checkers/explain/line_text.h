#pragma once
#include "rowmatch.h"

#include <cstddef>
#include <cstdio>

// rowmatch's lines as the text a judge sees: rowmatch compares bytes, so a
// line holding UTF-8 is also told in characters, a line that is not UTF-8
// says where, and the characters at the first difference are named where
// they look alike (see lookalike.h). Every position is a byte's first, then
// a character's.

// After a line's byte counts: " (5 UTF-8 characters)" for a line of valid
// UTF-8 that is not all ASCII; nothing otherwise.
void put_character_count(std::FILE* out, const first_line& line);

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
