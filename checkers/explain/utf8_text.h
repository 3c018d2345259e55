#pragma once
#include <cstddef>

// Bytes read as UTF-8 text, as RFC 3629 defines it: for saying which
// character a byte position falls in, and where a line is not UTF-8. rowmatch
// itself compares bytes; this only describes them.

// Why the bytes at a position are not a UTF-8 character.
enum class utf8_fault {
    none,
    continuation, // a byte 0x80..0xBF with no lead byte before it
    never,        // 0xC0, 0xC1 or 0xF5..0xFF, which UTF-8 never holds
    incomplete,   // a lead byte whose sequence the next byte, or the end, cuts short
    overlong,     // a longer form than the character needs (0xE0 0x80.., 0xF0 0x80..)
    surrogate,    // U+D800..U+DFFF (0xED 0xA0..), which only UTF-16 uses
    too_large,    // past U+10FFFF (0xF4 0x90..)
};

// One step of the reading: the character at a position, or its fault.
struct utf8_step {
    char32_t code    = 0;                // the code point, for fault none
    std::size_t size = 1;                // its bytes; for a fault, the bytes to show
    utf8_fault fault = utf8_fault::none; //
};

// The length of the sequence that lead byte b begins (1 for ASCII), or 0 for
// a byte that begins none (a continuation byte, 0xC0, 0xC1, 0xF5..0xFF).
std::size_t utf8_sequence_length(unsigned char b);

// The character that begins bytes[0] (n >= 1 bytes there), or why none does.
// For a fault, size is the byte that is wrong (continuation, never), or the
// lead byte and the continuation bytes that follow it, as far as the
// sequence goes (incomplete: the byte after them, or the end, cuts it
// short). Does not allocate.
utf8_step utf8_at(const char* bytes, std::size_t n);

// How bytes[0, n) read as UTF-8.
struct utf8_scan {
    std::size_t characters = 0; // characters before the first fault (all of them, without one)
    std::size_t fault_at   = 0; // where the first fault begins; n when there is none
    utf8_step fault;            // that fault
    bool ascii = true;          // every byte is below 0x80
};

// Reads bytes[0, n) front to back as far as its first fault. Does not
// allocate.
utf8_scan scan_utf8(const char* bytes, std::size_t n);

// The start of the character that byte at would continue: the lead byte
// among the three before it whose sequence reaches at, else at itself. Only
// bytes[0, at) are read, so that at may be where two lines that share them
// part. Does not allocate.
std::size_t utf8_character_start(const char* bytes, std::size_t at);
