#include "writer.h"

#include "escape.h"
#include "xml_text.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstring>

namespace picture
{

void put_px(std::FILE* to, double v)
{
    char buf[32];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    std::fwrite(buf, 1, static_cast<std::size_t>(r.ptr - buf), to);
}

void put_xml(std::FILE* to, const char* s, std::size_t n)
{
    put_xml_text(to, s, n, false);
}

std::string format_text(const char* format, ...)
{
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string shown_bytes(const char* s, std::size_t n)
{
    std::string shown;
    for (std::size_t k = 0; k < n; ++k) {
        char e[escape_max];
        shown.append(e, escape_byte(static_cast<unsigned char>(s[k]), e, escape_for_people));
    }
    return shown;
}

std::string shown_name(const char* name)
{
    return shown_bytes(name, std::strlen(name));
}

std::size_t characters(const char* s, std::size_t n)
{
    std::size_t c = 0;
    for (std::size_t i = 0; i < n; ++i)
        c += (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80;
    return c;
}

double text_width(std::size_t chars, double font, bool bold)
{
    return static_cast<double>(chars) * font * (bold ? bold_char_em : char_em);
}

void text_at(std::FILE* to, double x, double y, double font, bool bold, const char* attributes)
{
    std::fputs("<text x=\"", to);
    put_px(to, x);
    std::fputs("\" y=\"", to);
    put_px(to, y);
    std::fprintf(to, "\" font-size=\"%d\"%s%s%s>", static_cast<int>(font),
                 bold ? " font-weight=\"bold\"" : "", *attributes ? " " : "", attributes);
}

double text_width(const std::string& text, double font, bool bold)
{
    return text_width(characters(text.data(), text.size()), font, bold);
}

namespace
{

// Whether a line may break at the space at: not within "a - b" or "a + b",
// whose parts read as one, nor before the "=" of "a = b" (after it, yes).
bool breaks_at(const std::string& text, std::size_t at)
{
    const auto op = [&](std::size_t k, bool equals) {
        return k < text.size() && (text[k] == '-' || text[k] == '+' || (equals && text[k] == '='));
    };
    const bool before = at >= 2 && op(at - 1, false) && text[at - 2] == ' ';
    const bool after  = op(at + 1, true) && at + 2 < text.size() && text[at + 2] == ' ';
    return !before && !after;
}

} // namespace

std::vector<std::string> wrap(const std::string& text, double room, double font, bool bold)
{
    const double per_char  = font * (bold ? bold_char_em : char_em);
    const std::size_t fits = static_cast<std::size_t>(std::fmax(1, std::floor(room / per_char)));
    const std::size_t n    = text.size();
    // Breaks outside parentheses first, so that "(vx, vy)" stays whole,
    // unless that leaves the line less than a third full.
    std::vector<int> depth(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k)
        depth[k + 1] = depth[k] + (text[k] == '(') - (text[k] == ')' && depth[k] > 0);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        // The bytes of the next fits characters, and the last breaks among them.
        std::size_t end = start, chars = 0, any = 0, outside = 0;
        const auto offer = [&](std::size_t at) { // a break before text[at], a space
            if (!breaks_at(text, at)) return;
            any = at;
            if (depth[at] == 0) outside = at;
        };
        while (end < n) {
            const bool starts = (static_cast<unsigned char>(text[end]) & 0xc0) != 0x80;
            if (starts && chars == fits) break;
            chars += starts;
            if (text[end] == ' ' && end > start) offer(end);
            ++end;
        }
        if (end == n) {
            lines.push_back(text.substr(start));
            return lines;
        }
        if (text[end] == ' ') offer(end);
        // At a space that the line reaches; else within the word, which is
        // wider than the room.
        const std::size_t cut = outside > start && (outside - start) * 3 >= end - start ? outside
                                : any > start                                           ? any
                                                                                        : end;
        std::string line      = text.substr(start, cut - start);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(line);
        start = cut;
        while (start < n && text[start] == ' ')
            ++start;
        if (start == n) return lines;
    }
}

void text_line(std::FILE* to, double x, double y, double font, bool bold, const char* attributes,
               const std::string& text)
{
    text_at(to, x, y, font, bold, attributes);
    put_xml(to, text.data(), text.size());
    std::fputs("</text>\n", to);
}

int text_lines(std::FILE* to, double x, double y, double font, bool bold, double room, double step,
               const char* attributes, const std::string& text)
{
    const std::vector<std::string> lines = wrap(text, room, font, bold);
    for (std::size_t k = 0; k < lines.size(); ++k)
        text_line(to, x, y + static_cast<double>(k) * step, font, bold, attributes, lines[k]);
    return static_cast<int>(lines.size());
}

void open_rect(std::FILE* to, double x, double y, double width, double height)
{
    std::fputs("<rect x=\"", to);
    put_px(to, x);
    std::fputs("\" y=\"", to);
    put_px(to, y);
    std::fputs("\" width=\"", to);
    put_px(to, width);
    std::fputs("\" height=\"", to);
    put_px(to, height);
    std::fputc('"', to);
}

void polygon(std::FILE* to, const double (*corners)[2], int n, const char* attributes)
{
    std::fputs("<polygon points=\"", to);
    for (int k = 0; k < n; ++k) {
        put_px(to, corners[k][0]);
        std::fputc(',', to);
        put_px(to, corners[k][1]);
        if (k + 1 < n) std::fputc(' ', to);
    }
    std::fprintf(to, "\" %s/>\n", attributes);
}

void segment(std::FILE* to, double x1, double y1, double x2, double y2, const char* attributes)
{
    std::fputs("<line x1=\"", to);
    put_px(to, x1);
    std::fputs("\" y1=\"", to);
    put_px(to, y1);
    std::fputs("\" x2=\"", to);
    put_px(to, x2);
    std::fputs("\" y2=\"", to);
    put_px(to, y2);
    std::fprintf(to, "\" %s/>\n", attributes);
}

} // namespace picture
