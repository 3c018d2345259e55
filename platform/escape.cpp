#include "escape.h"

std::size_t escape_byte(unsigned char b, char out[escape_max], escape_style style)
{
    const char* named = nullptr;
    if (style.named_controls) {
        switch (b) {
        case '\t':
            named = "\\t";
            break;
        case '\n':
            named = "\\n";
            break;
        case '\v':
            named = "\\v";
            break;
        case '\f':
            named = "\\f";
            break;
        case '\r':
            named = "\\r";
            break;
        default:
            break;
        }
    }
    const bool quote = b == '\\' || b == '"';
    if (quote && style.quotes == quote_escape::backslash) named = b == '\\' ? "\\\\" : "\\\"";
    if (named) {
        out[0] = named[0];
        out[1] = named[1];
        return 2;
    }
    if (b >= 0x20 && b < 0x7f && !(quote && style.quotes == quote_escape::hex)) {
        out[0] = static_cast<char>(b);
        return 1;
    }
    const char* hex = "0123456789abcdef";
    out[0]          = '\\';
    out[1]          = 'x';
    out[2]          = hex[b >> 4];
    out[3]          = hex[b & 15];
    return 4;
}

std::size_t escape_into(const char* bytes, std::size_t n, escape_style style, char* out,
                        std::size_t room, std::size_t* written)
{
    std::size_t used = 0, i = 0;
    for (; i < n; ++i) {
        char e[escape_max];
        const std::size_t size = escape_byte(static_cast<unsigned char>(bytes[i]), e, style);
        if (size > room - used) break;
        for (std::size_t k = 0; k < size; ++k)
            out[used + k] = e[k];
        used += size;
    }
    *written = used;
    return i;
}

void put_escaped(std::FILE* to, const char* bytes, std::size_t n, escape_style style)
{
    char e[escape_max];
    for (std::size_t i = 0; i < n; ++i)
        std::fwrite(e, 1, escape_byte(static_cast<unsigned char>(bytes[i]), e, style), to);
}

std::size_t escaped_width(const char* bytes, std::size_t n, escape_style style)
{
    char e[escape_max];
    std::size_t width = 0;
    for (std::size_t i = 0; i < n; ++i)
        width += escape_byte(static_cast<unsigned char>(bytes[i]), e, style);
    return width;
}
