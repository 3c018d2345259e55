#include "lookalike.h"

#include <cstdio>

namespace
{

// A character the table knows: its name, what it is to the eye, and the
// ASCII character it is drawn like (0 for none).
struct known {
    char32_t code;
    const char* name;
    glyph kind;
    char alike;
};

// The one table. Spaces and invisible characters come from word processors,
// web pages and editors' byte-order marks; the letters from a keyboard left
// on another script; the signs from a statement copied out of a typeset
// document.
constexpr known table[] = {
    {0x0020, "SPACE", glyph::other, 0},
    {0x0022, "QUOTATION MARK", glyph::other, 0},
    {0x0027, "APOSTROPHE", glyph::other, 0},
    {0x002D, "HYPHEN-MINUS", glyph::other, 0},
    {0x00A0, "NO-BREAK SPACE", glyph::space_like, ' '},
    {0x2007, "FIGURE SPACE", glyph::space_like, ' '},
    {0x2009, "THIN SPACE", glyph::space_like, ' '},
    {0x202F, "NARROW NO-BREAK SPACE", glyph::space_like, ' '},
    {0x3000, "IDEOGRAPHIC SPACE", glyph::space_like, ' '},
    {0x00AD, "SOFT HYPHEN", glyph::invisible, 0},
    {0x200B, "ZERO WIDTH SPACE", glyph::invisible, 0},
    {0x200C, "ZERO WIDTH NON-JOINER", glyph::invisible, 0},
    {0x200D, "ZERO WIDTH JOINER", glyph::invisible, 0},
    {0x200E, "LEFT-TO-RIGHT MARK", glyph::invisible, 0},
    {0x200F, "RIGHT-TO-LEFT MARK", glyph::invisible, 0},
    {0x2060, "WORD JOINER", glyph::invisible, 0},
    {0xFEFF, "ZERO WIDTH NO-BREAK SPACE", glyph::invisible, 0}, // the byte-order mark
    {0x0300, "COMBINING GRAVE ACCENT", glyph::combining, 0},
    {0x0301, "COMBINING ACUTE ACCENT", glyph::combining, 0},
    {0x0302, "COMBINING CIRCUMFLEX ACCENT", glyph::combining, 0},
    {0x0303, "COMBINING TILDE", glyph::combining, 0},
    {0x0304, "COMBINING MACRON", glyph::combining, 0},
    {0x0306, "COMBINING BREVE", glyph::combining, 0},
    {0x0307, "COMBINING DOT ABOVE", glyph::combining, 0},
    {0x0308, "COMBINING DIAERESIS", glyph::combining, 0},
    {0x030A, "COMBINING RING ABOVE", glyph::combining, 0},
    {0x030B, "COMBINING DOUBLE ACUTE ACCENT", glyph::combining, 0},
    {0x030C, "COMBINING CARON", glyph::combining, 0},
    {0x0327, "COMBINING CEDILLA", glyph::combining, 0},
    {0x0328, "COMBINING OGONEK", glyph::combining, 0},
    {0x2010, "HYPHEN", glyph::other, '-'},
    {0x2011, "NON-BREAKING HYPHEN", glyph::other, '-'},
    {0x2012, "FIGURE DASH", glyph::other, '-'},
    {0x2013, "EN DASH", glyph::other, '-'},
    {0x2212, "MINUS SIGN", glyph::other, '-'},
    {0x2018, "LEFT SINGLE QUOTATION MARK", glyph::other, '\''},
    {0x2019, "RIGHT SINGLE QUOTATION MARK", glyph::other, '\''},
    {0x201C, "LEFT DOUBLE QUOTATION MARK", glyph::other, '"'},
    {0x201D, "RIGHT DOUBLE QUOTATION MARK", glyph::other, '"'},
    {0x0405, "CYRILLIC CAPITAL LETTER DZE", glyph::other, 'S'},
    {0x0406, "CYRILLIC CAPITAL LETTER BYELORUSSIAN-UKRAINIAN I", glyph::other, 'I'},
    {0x0408, "CYRILLIC CAPITAL LETTER JE", glyph::other, 'J'},
    {0x0410, "CYRILLIC CAPITAL LETTER A", glyph::other, 'A'},
    {0x0412, "CYRILLIC CAPITAL LETTER VE", glyph::other, 'B'},
    {0x0415, "CYRILLIC CAPITAL LETTER IE", glyph::other, 'E'},
    {0x041A, "CYRILLIC CAPITAL LETTER KA", glyph::other, 'K'},
    {0x041C, "CYRILLIC CAPITAL LETTER EM", glyph::other, 'M'},
    {0x041D, "CYRILLIC CAPITAL LETTER EN", glyph::other, 'H'},
    {0x041E, "CYRILLIC CAPITAL LETTER O", glyph::other, 'O'},
    {0x0420, "CYRILLIC CAPITAL LETTER ER", glyph::other, 'P'},
    {0x0421, "CYRILLIC CAPITAL LETTER ES", glyph::other, 'C'},
    {0x0422, "CYRILLIC CAPITAL LETTER TE", glyph::other, 'T'},
    {0x0425, "CYRILLIC CAPITAL LETTER HA", glyph::other, 'X'},
    {0x0430, "CYRILLIC SMALL LETTER A", glyph::other, 'a'},
    {0x0435, "CYRILLIC SMALL LETTER IE", glyph::other, 'e'},
    {0x043E, "CYRILLIC SMALL LETTER O", glyph::other, 'o'},
    {0x0440, "CYRILLIC SMALL LETTER ER", glyph::other, 'p'},
    {0x0441, "CYRILLIC SMALL LETTER ES", glyph::other, 'c'},
    {0x0443, "CYRILLIC SMALL LETTER U", glyph::other, 'y'},
    {0x0445, "CYRILLIC SMALL LETTER HA", glyph::other, 'x'},
    {0x0455, "CYRILLIC SMALL LETTER DZE", glyph::other, 's'},
    {0x0456, "CYRILLIC SMALL LETTER BYELORUSSIAN-UKRAINIAN I", glyph::other, 'i'},
    {0x0458, "CYRILLIC SMALL LETTER JE", glyph::other, 'j'},
    {0x0391, "GREEK CAPITAL LETTER ALPHA", glyph::other, 'A'},
    {0x0392, "GREEK CAPITAL LETTER BETA", glyph::other, 'B'},
    {0x0395, "GREEK CAPITAL LETTER EPSILON", glyph::other, 'E'},
    {0x0396, "GREEK CAPITAL LETTER ZETA", glyph::other, 'Z'},
    {0x0397, "GREEK CAPITAL LETTER ETA", glyph::other, 'H'},
    {0x0399, "GREEK CAPITAL LETTER IOTA", glyph::other, 'I'},
    {0x039A, "GREEK CAPITAL LETTER KAPPA", glyph::other, 'K'},
    {0x039C, "GREEK CAPITAL LETTER MU", glyph::other, 'M'},
    {0x039D, "GREEK CAPITAL LETTER NU", glyph::other, 'N'},
    {0x039F, "GREEK CAPITAL LETTER OMICRON", glyph::other, 'O'},
    {0x03A1, "GREEK CAPITAL LETTER RHO", glyph::other, 'P'},
    {0x03A4, "GREEK CAPITAL LETTER TAU", glyph::other, 'T'},
    {0x03A5, "GREEK CAPITAL LETTER UPSILON", glyph::other, 'Y'},
    {0x03A7, "GREEK CAPITAL LETTER CHI", glyph::other, 'X'},
    {0x03BF, "GREEK SMALL LETTER OMICRON", glyph::other, 'o'},
    // The Cyrillic letters with a mark, and the letters under it.
    {0x0401, "CYRILLIC CAPITAL LETTER IO", glyph::other, 0},
    {0x0418, "CYRILLIC CAPITAL LETTER I", glyph::other, 0},
    {0x0419, "CYRILLIC CAPITAL LETTER SHORT I", glyph::other, 0},
    {0x0438, "CYRILLIC SMALL LETTER I", glyph::other, 0},
    {0x0439, "CYRILLIC SMALL LETTER SHORT I", glyph::other, 0},
    {0x0451, "CYRILLIC SMALL LETTER IO", glyph::other, 0},
};

// The Cyrillic letters with a mark: IO (U+0401, U+0451) is IE with a
// diaeresis, SHORT I (U+0419, U+0439) is I with a breve.
constexpr struct {
    char32_t composed, letter, mark;
} cyrillic_marked[] = {
    {0x0401, 0x0415, 0x0308},
    {0x0419, 0x0418, 0x0306},
    {0x0439, 0x0438, 0x0306},
    {0x0451, 0x0435, 0x0308},
};

// The letters of Latin-1, U+00C0..U+00FF: each one's letter without its mark
// ('-' for the characters that have none: AE, ETH, the multiplication and
// division signs, O WITH STROKE, THORN, SHARP S), and the mark, by a sign of
// its own (` grave, ' acute, ^ circumflex, ~ tilde, : diaeresis, o ring
// above, , cedilla).
constexpr char latin1_letters[] =
    "AAAAAA-CEEEEIIII-NOOOOO--UUUUY--aaaaaa-ceeeeiiii-nooooo--uuuuy-y";
constexpr char latin1_marks[] = "`'^~:o-,`'^:`'^:-~`'^~:--`'^:'--`'^~:o-,`'^:`'^:-~`'^~:--`'^:'-:";

// Each sign's mark, and its name in the name of a letter that bears it.
struct mark_sign {
    char sign;
    char32_t mark;
    const char* name;
};
constexpr mark_sign latin1_mark_signs[] = {
    {'`', 0x0300, "GRAVE"},   {'\'', 0x0301, "ACUTE"},    {'^', 0x0302, "CIRCUMFLEX"},
    {'~', 0x0303, "TILDE"},   {':', 0x0308, "DIAERESIS"}, {'o', 0x030A, "RING ABOVE"},
    {',', 0x0327, "CEDILLA"},
};

// The sign of Latin-1 letter c (U+00C0..U+00FF) that bears a mark, or nullptr.
const mark_sign* latin1_sign(char32_t c)
{
    for (const auto& m : latin1_mark_signs)
        if (c >= 0xC0 && c <= 0xFF && latin1_letters[c - 0xC0] != '-' &&
            m.sign == latin1_marks[c - 0xC0])
            return &m;
    return nullptr;
}

const known* find(char32_t c)
{
    for (const known& k : table)
        if (k.code == c) return &k;
    return nullptr;
}

// The name of an ASCII letter or digit, by rule.
bool ascii_name(char32_t c, character_name* n)
{
    static constexpr const char* digits[] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                             "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    const char ch                         = static_cast<char>(c);
    if (c >= 'a' && c <= 'z')
        std::snprintf(n->text, sizeof n->text, "LATIN SMALL LETTER %c", ch - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
        std::snprintf(n->text, sizeof n->text, "LATIN CAPITAL LETTER %c", ch);
    else if (c >= '0' && c <= '9')
        std::snprintf(n->text, sizeof n->text, "DIGIT %s", digits[c - '0']);
    else if (const known* k = find(c))
        std::snprintf(n->text, sizeof n->text, "%s", k->name);
    else
        return false;
    return true;
}

// The fullwidth forms U+FF01..U+FF5E stand for ASCII 0x21..0x7E, in order.
constexpr char32_t fullwidth_first = 0xFF01, fullwidth_last = 0xFF5E;
constexpr char32_t fullwidth_offset = fullwidth_first - 0x21;

// The ASCII character that c is drawn like, or 0.
char32_t alike_of(char32_t c)
{
    if (c >= fullwidth_first && c <= fullwidth_last) return c - fullwidth_offset;
    const known* k = find(c);
    return k ? static_cast<char32_t>(static_cast<unsigned char>(k->alike)) : 0;
}

} // namespace

glyph glyph_of(char32_t c)
{
    if (const known* k = find(c)) return k->kind;
    // The other combining diacritical marks: named by code point only.
    return c >= 0x0300 && c <= 0x036F ? glyph::combining : glyph::other;
}

character_name name_of(char32_t c)
{
    character_name n;
    if (c < 0x80) {
        ascii_name(c, &n);
    } else if (c >= fullwidth_first && c <= fullwidth_last) {
        character_name ascii;
        if (ascii_name(c - fullwidth_offset, &ascii))
            std::snprintf(n.text, sizeof n.text, "FULLWIDTH %s", ascii.text);
    } else if (const known* k = find(c)) {
        std::snprintf(n.text, sizeof n.text, "%s", k->name);
    } else if (const mark_sign* sign = latin1_sign(c)) {
        // A Latin-1 letter with a mark: "LATIN SMALL LETTER E WITH ACUTE".
        character_name letter;
        ascii_name(static_cast<unsigned char>(latin1_letters[c - 0xC0]), &letter);
        std::snprintf(n.text, sizeof n.text, "%s WITH %s", letter.text, sign->name);
    }
    return n;
}

bool look_alike(char32_t a, char32_t b)
{
    if (a == b) return false;
    const char32_t alike_a = alike_of(a), alike_b = alike_of(b);
    return alike_a == b || alike_b == a || (alike_a != 0 && alike_a == alike_b);
}

decomposition decompose(char32_t c)
{
    decomposition d;
    if (const mark_sign* sign = latin1_sign(c)) {
        d.letter = static_cast<unsigned char>(latin1_letters[c - 0xC0]);
        d.mark   = sign->mark;
        return d;
    }
    for (const auto& m : cyrillic_marked)
        if (m.composed == c) {
            d.letter = m.letter;
            d.mark   = m.mark;
        }
    return d;
}

char32_t windows_1251(unsigned char b)
{
    if (b < 0x80) return b;                                             // ASCII
    if (b >= 0xC0) return static_cast<char32_t>(0x0410u + (b - 0xC0u)); // U+0410..U+044F, in order
    if (b == 0xA8) return 0x0401;                                       // U+0401
    if (b == 0xB8) return 0x0451;                                       // U+0451
    return 0;
}
