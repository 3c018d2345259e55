#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The bytes halfcut reads its numbers from, and the text rules that apply to
// bytes before any grammar does. A file is read in binary mode and the rules
// are applied here, so that the same bytes give the same values on every
// platform and C runtime, and bytes held in memory read exactly as the same
// bytes in a file:
//   - a byte 0x1A ends the text: it is never consumed, so every later read
//     stops at it as well;
//   - white space is space, \t, \n, \v, \f and \r (so CR LF needs no
//     translation); every other byte, NUL and bytes >= 0x80 included, is text.
// The grammar of the numbers is halfcut/numread.h's.

// Most bytes a report keeps of the text where reading stopped: 40 to show,
// and one to tell whether the text goes on.
constexpr std::size_t stop_text_max = 41;

// Text read through a buffer that the caller provides, so that a number is
// scanned in memory rather than a byte at a time through the C runtime. The
// fields belong to the functions of this header and of numread.h.
struct text_reader {
    std::FILE* file;    // the source: a file; when null, memory:
    const char* memory; // memory[0, memory_left) is what is not yet taken in
    std::size_t memory_left;
    char* buffer;
    std::size_t capacity;        // bytes of the text the buffer holds at most
    std::size_t next;            // buffer[next, end) is taken in, not yet consumed
    std::size_t end;             // buffer[end] is a NUL that stops every scan
    long long base;              // bytes consumed before buffer[0]
    bool ended;                  // nothing follows buffer[end): the end, a read error or 0x1A
    bool failed;                 // of which a read error: the text's end is not known
    bool at_1a;                  // of which a byte 0x1A
    long long run_start;         // where the last read that was not_a_number found its
                                 // first byte, after white space (see text_at)
    int reads;                   // refills so far
    bool count_lines;            // lines are counted (see count_text_lines):
    long long lines;             // line feeds before buffer[0]
    long long line_start;        // where the line that holds buffer[0] starts
    std::size_t run_head_length; // bytes of run_head: the first bytes of a run longer than
                                 // the buffer, which starts at run_start (text_where_stopped)
    char run_head[stop_text_max];
};

// Buffer size for a reader: 64 KiB of the text and the stopping NUL. A number
// that fits in the buffer is scanned in place; a longer one is read in bounded
// memory all the same. The first refills ask for 16 KiB only (see
// refill_text).
constexpr std::size_t text_buffer_size = 64 * 1024 + 1;

// Makes r read f from its current position through buffer[0, size), size >= 2,
// which holds up to size - 1 bytes of the file (1 MiB at most) and the NUL. r
// reads f's descriptor directly, bypassing the C runtime's buffer (which is
// never allocated), and ahead of what it consumes: nothing else may read f
// while r is in use. Does not allocate.
void attach_reader(text_reader* r, std::FILE* f, char* buffer, std::size_t size);

// Makes r read bytes[0, n), which must outlive r, through buffer as
// attach_reader does: the same refills, so the same reads give the same
// values and stops as from a file holding those bytes. Never fails. Does not
// allocate.
void attach_memory_reader(text_reader* r, const char* bytes, std::size_t n, char* buffer,
                          std::size_t size);

// Makes r count the lines of what it consumes from here on, so that
// text_place can tell a line and column; call it right after attaching. Costs
// a scan of the bytes as the buffer moves on, and nothing per value read.
void count_text_lines(text_reader* r);

// A place in the text: line and column, from 1, in bytes; a line ends at a
// line feed (a lone CR is a byte of the line).
struct text_place {
    long long line = 0, column = 0;
};

// The place of byte offset at (counted as bytes_consumed counts), where r
// counts lines and at is at or after the start of at's line: a byte the
// buffer holds, the end of the bytes held, or a byte consumed without a line
// feed after it. Does not read.
text_place text_place_of(const text_reader* r, long long at);

// A place to count on from: the place of byte offset at, as text_place_of
// or text_place_after gave it.
struct text_mark {
    long long at = 0;
    text_place place{1, 1};
};

// The place of byte offset at, for a caller that asks for places in the
// order of their offsets: counted on from *mark (mark->at <= at) where the
// buffer still holds mark's byte, else as text_place_of counts it; *mark
// becomes at's place. The same conditions on at as text_place_of's; each
// byte is counted about once over a whole reading. Does not read.
text_place text_place_after(const text_reader* r, text_mark* mark, long long at);

// Takes in more of the text after the bytes held, first moving the unconsumed
// ones to the front of the buffer. Returns whether any byte came; false from
// then on once the text has ended (r->ended). A short read is not the end (a
// pipe gives what it holds): only a read of nothing is.
bool refill_text(text_reader* r);

// Number of bytes r has consumed since it was attached: where a value's read
// begins (the input reader reports where reading stopped with it).
inline long long bytes_consumed(const text_reader* r)
{
    return r->base + static_cast<long long>(r->next);
}

// Whether c is white space, looked up in a bit set. NUL is not.
inline bool is_text_space(char c)
{
    constexpr std::uint64_t spaces =
        1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\v' | 1ull << '\f' | 1ull << '\r';
    const unsigned u = static_cast<unsigned char>(c);
    return u <= ' ' && (spaces >> u & 1) != 0;
}

// The first byte from p on, in r's buffer, that is not white space: the NUL
// after the bytes held stops the scan, so p may reach buffer[end]. Consumes
// nothing.
inline const char* skip_held_space(const char* p)
{
    while (is_text_space(*p))
        ++p;
    return p;
}

// The next byte, not consumed, or EOF where the text ends.
inline int peek_text(text_reader* r)
{
    if (r->next == r->end && !refill_text(r)) return EOF;
    return static_cast<unsigned char>(r->buffer[r->next]);
}

// Consumes the next byte, which peek_text has shown, and returns the one
// after it, not consumed, or EOF.
inline int advance_text(text_reader* r)
{
    ++r->next;
    return peek_text(r);
}

// Consumes white space, refilling as needed; returns the byte after it, not
// consumed, or EOF.
int skip_text_space(text_reader* r);

// Copies up to n bytes of the text from byte offset from (counted as
// bytes_consumed counts) into out, refilling as needed but consuming
// nothing. Returns how many were copied (fewer where the text ends, or where
// the bytes not yet consumed fill the buffer and n is more), or -1 when the
// buffer no longer holds the byte at from: a run longer than the buffer, or
// bytes consumed before a read that moved the buffer on.
long long text_at(text_reader* r, long long from, char* out, std::size_t n);

// For the fuzzers only (fuzz/numread_fuzz.cpp walks arbitrary bytes and goes
// on past a byte that cannot start a value); halfcut never skips a byte.
// Consumes one byte; returns false, consuming nothing, where the text ends
// (the end, a read error or 0x1A).
bool skip_byte(text_reader* r);
