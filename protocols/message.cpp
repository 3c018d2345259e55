#include "message.h"

#include "decimal.h"
#include "escape.h"

#include <charconv>
#include <cstring>

namespace
{

// Room kept for the "..." that marks a cut text.
constexpr std::size_t ellipsis = 3;

// Appends the escapes of bytes[0, n) in style, whole escapes only, keeping
// room for the "..." that ends the text once one does not fit.
void append(message* m, const char* bytes, std::size_t n, escape_style style)
{
    if (m->cut) return;
    std::size_t written    = 0;
    const std::size_t done = escape_into(bytes, n, style, m->text + m->length,
                                         message_max - ellipsis - m->length, &written);
    m->length += written;
    if (done < n) {
        m->cut = true;
        std::memcpy(m->text + m->length, "...", ellipsis);
        m->length += ellipsis;
    }
    m->text[m->length] = '\0';
}

} // namespace

void message_add_bytes(message* m, const char* bytes, std::size_t n)
{
    append(m, bytes, n, escape_for_graders);
}

void message_add_excerpt(message* m, const char* bytes, std::size_t n, bool more)
{
    message_add(m, "\"");
    message_add_bytes(m, bytes, n < excerpt_max ? n : excerpt_max);
    message_add(m, more || n > excerpt_max ? "\"..." : "\"");
}

void message_add(message* m, const char* text)
{
    append(m, text, std::strlen(text), escape_own_text);
}

void message_add_file_fault(message* m, file_fault fault)
{
    switch (fault) {
    case file_fault::absent:
        message_add(m, "it cannot be opened");
        break;
    case file_fault::directory:
        message_add(m, "it is a directory");
        break;
    case file_fault::cannot_open:
        message_add(m, "opening it failed");
        break;
    case file_fault::no_status:
        message_add(m, "the system cannot say what it is");
        break;
    case file_fault::read_error:
        message_add(m, "reading it failed");
        break;
    case file_fault::none:
        return;
    }
    if (!own_fault(fault)) message_add(m, " (a failure of the system, not of the file)");
}

void message_add_int(message* m, long long value)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    append(m, digits, static_cast<std::size_t>(r.ptr - digits), escape_own_text);
}

void message_add_double(message* m, double value)
{
    const decimal d = shortest(value);
    append(m, d.text, std::strlen(d.text), escape_own_text);
}
