#include "message.h"

#include <charconv>
#include <cstring>

namespace
{

// Room kept for the "..." that marks a cut text.
constexpr std::size_t ellipsis = 3;

// Appends a piece that must stay whole (one byte's escape).
bool put(message* m, const char* piece, std::size_t n)
{
    if (m->cut) return false;
    if (m->length + n > message_max - ellipsis) {
        m->cut = true;
        std::memcpy(m->text + m->length, "...", ellipsis + 1);
        m->length += ellipsis;
        return false;
    }
    std::memcpy(m->text + m->length, piece, n);
    m->length += n;
    m->text[m->length] = '\0';
    return true;
}

// Appends bytes, escaping the backslash and the double quote when quoted.
void append(message* m, const char* bytes, std::size_t n, bool quoted)
{
    static const char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        char piece[4];
        std::size_t size = 0;
        if (quoted && (c == '\\' || c == '"')) {
            piece[size++] = '\\';
            piece[size++] = static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            piece[size++] = static_cast<char>(c);
        } else {
            piece[size++] = '\\';
            piece[size++] = 'x';
            piece[size++] = hex[c >> 4];
            piece[size++] = hex[c & 15];
        }
        if (!put(m, piece, size)) return;
    }
}

} // namespace

void message_add_bytes(message* m, const char* bytes, std::size_t n)
{
    append(m, bytes, n, true);
}

void message_add(message* m, const char* text)
{
    append(m, text, std::strlen(text), false);
}

void message_add_int(message* m, long long value)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    append(m, digits, static_cast<std::size_t>(r.ptr - digits), false);
}

void message_add_double(message* m, double value)
{
    char digits[32];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    append(m, digits, static_cast<std::size_t>(r.ptr - digits), false);
}
