#pragma once

// The characters that make two lines that look equal differ: spaces that are
// not the byte 0x20, characters that show as nothing, combining marks, and
// letters and signs of other scripts drawn like ASCII ones. A small table of
// what a judge meets, not a character database: any other character is
// named by its code point alone.

// What a character is to the eye.
enum class glyph {
    other,
    space_like, // drawn as a space, but not the byte 0x20 that rowmatch trims
    invisible,  // drawn as nothing at all
    combining,  // a mark drawn over or under the character before it
};

glyph glyph_of(char32_t c);

// A character's name as Unicode gives it ("NO-BREAK SPACE"), for the
// characters the table knows, the ASCII letters, digits and the signs they
// are mistaken for, the letters of Latin-1 with a mark, and fullwidth forms
// of those; otherwise empty.
struct character_name {
    char text[64] = {};
};
character_name name_of(char32_t c);

// Whether a and b differ but are drawn alike (e and U+0435 CYRILLIC SMALL
// LETTER IE, - and U+2212 MINUS SIGN, A and U+FF21 FULLWIDTH LATIN CAPITAL
// LETTER A, U+0391 GREEK CAPITAL LETTER ALPHA and U+0410 CYRILLIC CAPITAL
// LETTER A).
bool look_alike(char32_t a, char32_t b);

// The letter and the combining mark that the precomposed letter c is written
// as otherwise (U+00E9 is e and U+0301 COMBINING ACUTE ACCENT), for the
// letters of Latin-1 and the Cyrillic ones with a mark; letter 0 for any
// other character.
struct decomposition {
    char32_t letter = 0;
    char32_t mark   = 0;
};
decomposition decompose(char32_t c);

// The character that byte b stands for in Windows-1251, the Cyrillic one-byte
// encoding, for ASCII and its letters (0xC0..0xFF, 0xA8 and 0xB8); 0 for any other
// byte.
// (In Latin-1 every byte stands for the code point of its value.)
char32_t windows_1251(unsigned char b);
