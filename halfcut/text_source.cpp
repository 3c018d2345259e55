#include "text_source.h"

#include "read_some.h"

#include <cstring>

namespace
{

// Most bytes a reader's buffer holds, whatever its size: a run that fits is
// handed to the converter as it stands. The converter stops accumulating an
// explicit exponent once it passes 2^28; a run this much shorter moves the
// decimal point too little for that to matter, as the value lies far outside
// the range of binary64 either way. Longer runs are read in bounded memory.
constexpr std::size_t largest_capacity = std::size_t(1) << 20;

constexpr int end_of_file_byte = 0x1A;

// The first short_reads refills ask for short_read bytes at most.
constexpr int short_reads        = 4;
constexpr std::size_t short_read = 16 * 1024;

// Up to n bytes of r's source into at: the bytes taken, 0 at its end, -1 on a
// read error (a file's only).
long long take_in(text_reader* r, char* at, std::size_t n)
{
    if (r->file) return read_some(r->file, at, n);
    if (n > r->memory_left) n = r->memory_left;
    std::memcpy(at, r->memory, n);
    r->memory += n;
    r->memory_left -= n;
    return static_cast<long long>(n);
}

void attach(text_reader* r, std::FILE* f, const char* bytes, std::size_t n, char* buffer,
            std::size_t size)
{
    r->file            = f;
    r->memory          = bytes;
    r->memory_left     = n;
    r->buffer          = buffer;
    r->capacity        = size - 1 < largest_capacity ? size - 1 : largest_capacity;
    r->next            = 0;
    r->end             = 0;
    r->base            = 0;
    r->ended           = false;
    r->failed          = false;
    r->at_1a           = false;
    r->run_start       = 0;
    r->reads           = 0;
    r->count_lines     = false;
    r->lines           = 0;
    r->line_start      = 0;
    r->run_head_length = 0;
    buffer[0]          = '\0';
}

// Counts the line feeds of r's buffer[from, n), whose first byte is at
// offset base + from: how many, and where the line after the last one starts.
void count_line_feeds(const text_reader* r, std::size_t from, std::size_t n, long long* lines,
                      long long* line_start)
{
    const char* p         = r->buffer + from;
    const char* const end = r->buffer + n;
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
        p = static_cast<const char*>(lf) + 1;
        ++*lines;
        *line_start = r->base + (p - r->buffer);
    }
}

} // namespace

void attach_reader(text_reader* r, std::FILE* f, char* buffer, std::size_t size)
{
    attach(r, f, nullptr, 0, buffer, size);
}

void attach_memory_reader(text_reader* r, const char* bytes, std::size_t n, char* buffer,
                          std::size_t size)
{
    attach(r, nullptr, bytes, n, buffer, size);
}

void count_text_lines(text_reader* r)
{
    r->count_lines = true;
}

text_place text_place_of(const text_reader* r, long long at)
{
    long long lines = r->lines, line_start = r->line_start;
    if (at > r->base) {
        const std::size_t n = static_cast<std::size_t>(at - r->base);
        count_line_feeds(r, 0, n < r->end ? n : r->end, &lines, &line_start);
    }
    text_place p;
    p.line   = lines + 1;
    p.column = at - line_start + 1;
    return p;
}

text_place text_place_after(const text_reader* r, text_mark* mark, long long at)
{
    if (mark->at < r->base || mark->at > at) {
        mark->place = text_place_of(r, at);
    } else { // the bytes from the mark on are held
        long long lines = mark->place.line - 1, line_start = mark->at - mark->place.column + 1;
        const std::size_t from = static_cast<std::size_t>(mark->at - r->base);
        const std::size_t to   = static_cast<std::size_t>(at - r->base);
        count_line_feeds(r, from, to < r->end ? to : r->end, &lines, &line_start);
        mark->place.line   = lines + 1;
        mark->place.column = at - line_start + 1;
    }
    mark->at = at;
    return mark->place;
}

bool refill_text(text_reader* r)
{
    if (r->ended) return false;
    if (r->next > 0) {
        if (r->count_lines) count_line_feeds(r, 0, r->next, &r->lines, &r->line_start);
        const std::size_t held = r->end - r->next;
        std::memmove(r->buffer, r->buffer + r->next, held);
        r->base += static_cast<long long>(r->next);
        r->next = 0;
        r->end  = held;
    }
    std::size_t room = r->capacity - r->end;
    if (room == 0) return false;
    // Each page of the buffer that a read first fills costs a page fault,
    // which on a virtual machine costs about as much as a read. So the first
    // reads ask for 16 KiB, the buffer's first pages, over and over; once
    // the file has proved long, for all the room there is, in fewer reads.
    if (r->reads < short_reads && room > short_read) room = short_read;
    ++r->reads;
    char* const at    = r->buffer + r->end;
    const long long n = take_in(r, at, room);
    if (n <= 0) { // the end, or a read error
        r->ended          = true;
        r->failed         = n < 0;
        r->buffer[r->end] = '\0'; // the held bytes may have moved
        return false;
    }
    std::size_t got = static_cast<std::size_t>(n);
    if (const void* stop = std::memchr(at, end_of_file_byte, got)) {
        got      = static_cast<std::size_t>(static_cast<const char*>(stop) - at);
        r->ended = true;
        r->at_1a = true;
    }
    r->end += got;
    r->buffer[r->end] = '\0';
    return got > 0;
}

int skip_text_space(text_reader* r)
{
    for (;;) {
        const char* const p = skip_held_space(r->buffer + r->next);
        r->next             = static_cast<std::size_t>(p - r->buffer);
        if (r->next < r->end) return static_cast<unsigned char>(*p);
        if (!refill_text(r)) return EOF;
    }
}

long long text_at(text_reader* r, long long from, char* out, std::size_t n)
{
    std::size_t copied = 0;
    for (;;) {
        const long long at = from + static_cast<long long>(copied) - r->base;
        if (at < 0) return -1;
        const std::size_t i = static_cast<std::size_t>(at);
        if (i < r->end) {
            const std::size_t k = r->end - i < n - copied ? r->end - i : n - copied;
            std::memcpy(out + copied, r->buffer + i, k);
            copied += k;
        }
        // A refill keeps the bytes not consumed, which hold every later byte.
        if (copied == n || i > r->end || !refill_text(r)) return static_cast<long long>(copied);
    }
}

bool skip_byte(text_reader* r)
{
    if (peek_text(r) == EOF) return false;
    ++r->next;
    return true;
}
