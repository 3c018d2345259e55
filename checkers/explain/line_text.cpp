#include "line_text.h"

#include "decimal.h"
#include "escape.h"
#include "lookalike.h"
#include "plural.h"
#include "utf8_text.h"

#include <initializer_list>

namespace
{

constexpr char32_t byte_order_mark = 0xFEFF;

void put_quoted(std::FILE* out, const char* bytes, std::size_t n)
{
    std::fputc('"', out);
    put_escaped(out, bytes, n);
    std::fputc('"', out);
}

void put_count(std::FILE* out, std::size_t n)
{
    std::fputs(count_text(static_cast<long long>(n)).text, out);
}

// "U+00E9 LATIN SMALL LETTER E WITH ACUTE": the code point, and the name
// where the table has one.
void put_code_point(std::FILE* out, char32_t code)
{
    std::fprintf(out, "U+%04lX", static_cast<unsigned long>(code));
    const character_name name = name_of(code);
    if (name.text[0]) std::fprintf(out, " %s", name.text);
}

// The same, then the bytes that hold it: ... ("\xc3\xa9").
void put_character(std::FILE* out, char32_t code, const char* bytes, std::size_t n)
{
    put_code_point(out, code);
    std::fputs(" (", out);
    put_quoted(out, bytes, n);
    std::fputc(')', out);
}

// One line's character where the lines part: its bytes from the character's
// start, and what they read as.
struct side {
    const char* name;  // "reference", "answer"
    const char* bytes; // from the character's start
    std::size_t left;  // bytes of the trimmed line from there
    utf8_step step;    // the character there (left > 0)
    bool present;      // the line goes on there
    bool cut;          // an incomplete character that the line's cut at the limit ends
    bool ascii() const { return present && step.fault == utf8_fault::none && step.code < 0x80; }
    bool valid() const { return present && step.fault == utf8_fault::none; }
};

side side_at(const char* name, const first_line& line, std::size_t start)
{
    side s{name, line.bytes + start, line.trimmed > start ? line.trimmed - start : 0, {}, false,
           false};
    s.present = s.left > 0;
    if (s.present) s.step = utf8_at(s.bytes, s.left);
    s.cut = s.present && s.step.fault == utf8_fault::incomplete && line.cut &&
            line.length == line.stored && start + s.step.size == line.length;
    return s;
}

// The character after s's, when it is valid UTF-8.
bool next_character(const side& s, utf8_step* next)
{
    if (!s.valid() || s.step.size >= s.left) return false;
    *next = utf8_at(s.bytes + s.step.size, s.left - s.step.size);
    return next->fault == utf8_fault::none;
}

// Whether s's line holds nothing from its character on but characters drawn
// as spaces (and spaces, which trimming took already).
bool only_spaces_from(const side& s)
{
    for (std::size_t i = 0; i < s.left;) {
        const utf8_step c = utf8_at(s.bytes + i, s.left - i);
        if (c.fault != utf8_fault::none || (c.code != ' ' && glyph_of(c.code) != glyph::space_like))
            return false;
        i += c.size;
    }
    return true;
}

// Why bytes[0, ...) are not UTF-8, after "from byte N on: ".
void put_fault(std::FILE* out, const char* bytes, std::size_t left, const utf8_step& f)
{
    put_quoted(out, bytes, f.size);
    switch (f.fault) {
    case utf8_fault::continuation:
        std::fputs(" continues no character: no lead byte stands before it", out);
        break;
    case utf8_fault::never:
        std::fputs(" is never part of UTF-8 text", out);
        break;
    case utf8_fault::incomplete: {
        std::fprintf(out, " begins a character of %zu bytes, ",
                     utf8_sequence_length(static_cast<unsigned char>(bytes[0])));
        if (f.size < left) {
            std::fputs("cut short by the next byte, ", out);
            put_quoted(out, bytes + f.size, 1);
        } else {
            std::fputs("cut short by the end of the line", out);
        }
        break;
    }
    case utf8_fault::overlong:
        std::fputs(" is an overlong form, longer than its character needs, which UTF-8 forbids",
                   out);
        break;
    case utf8_fault::surrogate:
        std::fputs(" encodes a surrogate (U+D800..U+DFFF), which UTF-8 forbids", out);
        break;
    case utf8_fault::too_large:
        std::fputs(" encodes a value past U+10FFFF, which UTF-8 forbids", out);
        break;
    case utf8_fault::none:
        break;
    }
}

// A one-byte encoding that a line that is not UTF-8 may be in.
struct encoding {
    const char* name;
    char32_t (*character)(unsigned char b); // 0: the encoding has no character for b
};

char32_t latin1(unsigned char b)
{
    return b;
}

constexpr encoding one_byte_encodings[] = {{"Latin-1", latin1}, {"Windows-1251", windows_1251}};

// Whether x's bytes, one a character in e, are the text of y's UTF-8 to
// the end of both lines.
bool same_text(const encoding& e, const side& x, const side& y)
{
    std::size_t i = 0, k = 0;
    for (; i < x.left && k < y.left; ++i) {
        const utf8_step c   = utf8_at(y.bytes + k, y.left - k);
        const char32_t in_x = e.character(static_cast<unsigned char>(x.bytes[i]));
        if (c.fault != utf8_fault::none || in_x != c.code) return false;
        k += c.size;
    }
    return i == x.left && k == y.left;
}

// x's byte there is not UTF-8 and y's is: the one-byte encoding in which
// x's byte is y's character, and whether x's line in it is y's text (only
// from there on, after_ascii false, where the bytes before it are UTF-8 that
// is not ASCII); else only that they are not UTF-8 (the line's facts say
// why).
void put_not_utf8(std::FILE* out, const side& x, const side& y, bool after_ascii)
{
    const auto b = static_cast<unsigned char>(x.bytes[0]);
    for (const encoding& e : one_byte_encodings) {
        if (!y.valid() || y.step.code < 0x80 || e.character(b) != y.step.code) continue;
        std::fprintf(out, "  the %s's byte ", x.name);
        put_quoted(out, x.bytes, 1);
        std::fprintf(out, " there is not UTF-8; read as %s it is ", e.name);
        put_code_point(out, y.step.code);
        std::fprintf(out, ", which the %s holds in UTF-8 as ", y.name);
        put_quoted(out, y.bytes, y.step.size);
        std::fputc('\n', out);
        if (same_text(e, x, y))
            std::fprintf(out,
                         "  read as %s, the %s's line%s is the %s's text: the same text, in %s "
                         "instead of UTF-8\n",
                         e.name, x.name, after_ascii ? "" : " from there on", y.name, e.name);
        return;
    }
    std::fprintf(out, "  the %s's bytes there, ", x.name);
    put_quoted(out, x.bytes, x.step.size);
    if (x.cut)
        std::fprintf(out, ", begin a character that rowmatch's limit of %s bytes cuts\n",
                     count_text(static_cast<long long>(rowmatch_line_max)).text);
    else
        std::fputs(", are not UTF-8\n", out);
}

// x's character there is drawn as nothing, or as a space, and so looks like
// what y has, or like the end of the line.
bool put_unseen(std::FILE* out, const side& x, const side& y, bool at_start)
{
    const glyph g = glyph_of(x.step.code);
    if (g == glyph::invisible) {
        std::fprintf(out, "  the %s %s ", x.name, at_start ? "begins with" : "has");
        put_character(out, x.step.code, x.bytes, x.step.size);
        if (x.step.code == byte_order_mark && at_start)
            std::fprintf(out,
                         ", a byte-order mark: editors hide it, and rowmatch compares its %s "
                         "bytes as any others\n",
                         count_text(static_cast<long long>(x.step.size)).text);
        else
            std::fputs(x.step.code == byte_order_mark
                           ? " there, a byte-order mark inside the line, which shows as nothing\n"
                           : " there, which shows as nothing\n",
                       out);
        return true;
    }
    if (g != glyph::space_like) return false;
    if (only_spaces_from(x)) {
        std::fprintf(out, "  the %s ends in ", x.name);
        put_character(out, x.step.code, x.bytes, x.step.size);
        std::fputs(": it looks like a trailing space, but rowmatch removes only spaces 0x20\n",
                   out);
    } else {
        std::fprintf(out, "  the %s has ", x.name);
        put_character(out, x.step.code, x.bytes, x.step.size);
        if (y.ascii() && y.step.code == ' ')
            std::fprintf(out,
                         " where the %s has a space, 0x20: they look alike, but are "
                         "different bytes\n",
                         y.name);
        else
            std::fputs(" there: it looks like a space, but is not the space 0x20\n", out);
    }
    return true;
}

// x has a precomposed letter where y has that letter without its mark,
// followed by the mark.
bool put_composed(std::FILE* out, const side& x, const side& y)
{
    const decomposition d = decompose(x.step.code);
    utf8_step mark;
    if (d.letter == 0 || y.step.code != d.letter || !next_character(y, &mark) ||
        mark.code != d.mark)
        return false;
    std::fprintf(out, "  the %s has ", x.name);
    put_character(out, x.step.code, x.bytes, x.step.size);
    std::fprintf(out, " and the %s ", y.name);
    put_character(out, y.step.code, y.bytes, y.step.size);
    std::fputs(" followed by ", out);
    put_character(out, mark.code, y.bytes + y.step.size, mark.size);
    std::fputs(": the same letter, written as one character and as a letter and a combining "
               "mark\n",
               out);
    return true;
}

// How a line's content reads as UTF-8. A sequence cut short by the end of a
// line that rowmatch cut at its limit is the cut's: it counts apart.
struct line_scan {
    utf8_scan scan;
    std::size_t cut_bytes = 0;
};

line_scan scan_line(const first_line& line)
{
    line_scan l{scan_utf8(line.bytes, line.length)};
    const bool at_limit =
        (line.cut || line.fault == line_fault::too_long) && line.length == line.stored;
    if (at_limit && l.scan.fault.fault == utf8_fault::incomplete &&
        l.scan.fault_at + l.scan.fault.size == line.length) {
        l.cut_bytes     = l.scan.fault.size;
        l.scan.fault_at = line.length;
        l.scan.fault    = utf8_step{};
    }
    return l;
}

} // namespace

line_characters characters_of(const first_line& line)
{
    line_characters c;
    const line_scan l = scan_line(line);
    if (l.scan.ascii || l.scan.fault_at < line.length) return c;
    c.told       = true;
    c.characters = l.scan.characters;
    c.cut_bytes  = l.cut_bytes;
    return c;
}

void put_characters(std::FILE* out, const line_characters& c)
{
    put_count(out, c.characters);
    std::fprintf(out, " UTF-8 %s",
                 plural(static_cast<long long>(c.characters), "character", "characters"));
    if (c.cut_bytes)
        std::fprintf(out, " and %zu %s of one more", c.cut_bytes,
                     plural(static_cast<long long>(c.cut_bytes), "byte", "bytes"));
}

void put_utf8_fault(std::FILE* out, const first_line& line)
{
    const line_scan l = scan_line(line);
    if (l.scan.fault_at == line.length) return;
    std::fputs("  not valid UTF-8 from byte ", out);
    put_count(out, l.scan.fault_at + 1);
    std::fputs(" on: ", out);
    put_fault(out, line.bytes + l.scan.fault_at, line.length - l.scan.fault_at, l.scan.fault);
    std::fputc('\n', out);
}

void put_difference_position(std::FILE* out, const first_line& reference, const first_line& answer,
                             std::size_t at)
{
    std::fputs("byte ", out);
    put_count(out, at + 1);
    // Characters are told where either line leaves ASCII and the bytes the
    // lines share up to the character that holds at are UTF-8.
    const utf8_scan r = scan_utf8(reference.bytes, reference.trimmed);
    const utf8_scan a = scan_utf8(answer.bytes, answer.trimmed);
    if (r.ascii && a.ascii) return;
    const std::size_t start = utf8_character_start(reference.bytes, at);
    const utf8_scan before  = scan_utf8(reference.bytes, start);
    if (before.fault_at < start) return;
    if (start == at) {
        std::fputs(", character ", out);
        put_count(out, before.characters + 1);
    } else {
        std::fputs(", in character ", out);
        put_count(out, before.characters + 1);
        const std::size_t k = at - start + 1;
        std::fprintf(out, " (its %zu%s byte)", k, k == 2 ? "nd" : k == 3 ? "rd" : "th");
    }
}

void put_character_difference(std::FILE* out, const first_line& reference, const first_line& answer,
                              std::size_t at)
{
    const std::size_t start = utf8_character_start(reference.bytes, at);
    const side r            = side_at("reference", reference, start);
    const side a            = side_at("answer", answer, start);
    // Two ASCII characters, or ASCII and the line's end, show in the window.
    if ((!r.present || r.ascii()) && (!a.present || a.ascii())) return;

    const bool after_ascii = scan_utf8(reference.bytes, start).ascii;
    if (r.present && !r.valid()) put_not_utf8(out, r, a, after_ascii);
    if (a.present && !a.valid()) put_not_utf8(out, a, r, after_ascii);
    if ((r.present && !r.valid()) || (a.present && !a.valid())) return;
    if ((r.present && put_unseen(out, r, a, start == 0)) ||
        (a.present && put_unseen(out, a, r, start == 0)))
        return;
    if (r.present && a.present) {
        if (look_alike(r.step.code, a.step.code)) {
            std::fputs("  the reference has ", out);
            put_character(out, r.step.code, r.bytes, r.step.size);
            std::fputs(" and the answer ", out);
            put_character(out, a.step.code, a.bytes, a.step.size);
            std::fputs(": they look alike, but are different characters\n", out);
            return;
        }
        if (put_composed(out, r, a) || put_composed(out, a, r)) return;
    }
    for (const side* x : {&r, &a})
        if (x->present && glyph_of(x->step.code) == glyph::combining) {
            std::fprintf(out, "  the %s has ", x->name);
            put_character(out, x->step.code, x->bytes, x->step.size);
            std::fputs(" there, a mark drawn on the character before it\n", out);
            return;
        }
    // No look-alike: the characters by code point, so that either can be
    // looked up.
    const side* first = r.present ? &r : &a;
    const side* other = first == &r && a.present ? &a : nullptr;
    std::fprintf(out, "  the %s has ", first->name);
    put_character(out, first->step.code, first->bytes, first->step.size);
    if (other) {
        std::fprintf(out, " there and the %s ", other->name);
        put_character(out, other->step.code, other->bytes, other->step.size);
    } else {
        std::fputs(" there", out);
    }
    std::fputc('\n', out);
}

bool begins_with_byte_order_mark(const first_line& line)
{
    if (line.trimmed == 0) return false;
    const utf8_step s = utf8_at(line.bytes, line.trimmed);
    return s.fault == utf8_fault::none && s.code == byte_order_mark;
}

void put_byte_order_mark(std::FILE* out)
{
    put_character(out, byte_order_mark, "\xef\xbb\xbf", 3);
}
