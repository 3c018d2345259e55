#include "writer.h"

#include "escape.h"
#include "xml_text.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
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

text_buffer format_text(const char* format, ...)
{
    text_buffer b;
    va_list args;
    va_start(args, format);
    std::vsnprintf(b.text, sizeof b.text, format, args);
    va_end(args);
    return b;
}

name_text shown_name(const char* name)
{
    name_text shown;
    const std::size_t len = std::strlen(name);
    std::size_t written   = 0; // room is kept for "..." and the NUL
    const std::size_t done =
        escape_into(name, len, escape_for_people, shown.text, sizeof shown.text - 4, &written);
    std::strcpy(shown.text + written, done < len ? "..." : "");
    return shown;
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

void text_line(std::FILE* to, double x, double y, double font, bool bold, double room,
               const char* attributes, const char* text)
{
    const std::size_t n    = std::strlen(text);
    const double per_char  = font * (bold ? bold_char_em : char_em);
    const std::size_t fits = static_cast<std::size_t>(std::fmax(1, std::floor(room / per_char)));
    text_at(to, x, y, font, bold, attributes);
    if (characters(text, n) <= fits) {
        put_xml(to, text, n);
    } else {
        std::fputs("<title>", to);
        put_xml(to, text, n);
        std::fputs("</title>", to);
        std::size_t cut = 0, kept = 0; // bytes of the first fits - 1 characters
        while (cut < n) {
            if ((static_cast<unsigned char>(text[cut]) & 0xc0) != 0x80 && kept++ == fits - 1) break;
            ++cut;
        }
        put_xml(to, text, cut);
        std::fputs("\xe2\x80\xa6", to); // an ellipsis
    }
    std::fputs("</text>\n", to);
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
