#include "rowmatch.h"

#include "read_some.h"
#include "rowmatch_words.h"
#include "utf8_file.h"

#include <cstdio>
#include <cstring>

namespace
{

// The reference and answer lines, NUL-terminated; fixed for the process.
// sj holds the jury's line (the reference's first), sc the contestant's
// (the answer's first); the judging overwrites trailing spaces with NULs.
// Each starts a page: a line of 9,999 characters then spans three pages, not
// four, and each page first written is a page fault.
alignas(4096) char sj[rowmatch_line_max + 1];
alignas(4096) char sc[rowmatch_line_max + 1];

// Bytes asked for by the first read: a short first line costs one system
// call and one page of its buffer (each page the kernel first writes into
// is a page fault); a longer one gets the rest of the room in one more.
constexpr std::size_t first_block = 4096;

// What read_byte and char_after_limit return besides a byte.
constexpr int end_of_file = -1;
constexpr int read_error  = -2;

// One byte of f, end_of_file or read_error.
int read_byte(std::FILE* f)
{
    char b;
    const long long n = read_some(f, &b, 1);
    return n == 1 ? static_cast<unsigned char>(b) : n == 0 ? end_of_file : read_error;
}

// The first character after the limit's 9,999, under the text rules (CR LF
// reads as LF, 0x1A ends the file), from its first byte b, read already.
// Reads one byte more only after a CR. Returns '\n', end_of_file (0x1A
// included), read_error, or any other byte for a character.
int char_after_limit(std::FILE* f, int b, bool* at_1a)
{
    if (b == 0x1A) {
        *at_1a = true;
        return end_of_file;
    }
    if (b == '\r') {
        char next;
        const long long n = read_some(f, &next, 1);
        if (n < 0) return read_error;
        if (n == 1 && next == '\n') return '\n';
    }
    return b; // a character (a CR not before LF included)
}

// Reads the first line of f into buffer: at most rowmatch_line_max characters,
// then a NUL. Fails (a fault other than none) when no character was read, when
// the line goes on past the limit, or on an input error; what was read stays.
// The bytes come in two blocks at most, straight into the buffer, and stay
// where they land: the line is what precedes its first line feed, CR LF or
// 0x1A, and a lone CR is a character in place. Bytes past the line's end in
// the same block are read but never used.
first_line read_line(std::FILE* f, char* buffer)
{
    first_line line;
    line.bytes          = buffer;
    std::size_t filled  = 0; // bytes read into the buffer
    std::size_t scanned = 0; // of which this many are known to be characters
    std::size_t len     = 0; // the line's characters, once its end is known
    for (;;) {
        // The first LF, 0x1A or CR among the bytes not yet scanned, each
        // search bounded by what the one before found.
        char* const first                 = buffer + scanned;
        char* const last                  = buffer + filled;
        char* stop                        = last;
        static constexpr int line_bytes[] = {'\n', 0x1A, '\r'};
        for (const int b : line_bytes)
            if (void* at = std::memchr(first, b, static_cast<std::size_t>(stop - first)))
                stop = static_cast<char*>(at);
        if (stop != last && *stop == '\r' && stop + 1 < last && stop[1] != '\n') {
            scanned = static_cast<std::size_t>(stop + 1 - buffer); // a lone CR: a character
            continue;
        }
        if (stop != last && (*stop != '\r' || stop + 1 < last)) {
            len = static_cast<std::size_t>(stop - buffer); // LF, CR LF or 0x1A ends the line
            line.ended_by_1a   = *stop == 0x1A;
            line.ended_by_crlf = *stop == '\r';
            if (len == 0 && line.ended_by_1a) line.fault = line_fault::empty;
            break;
        }
        scanned =
            static_cast<std::size_t>(stop - buffer); // a CR at the end waits for its next byte

        if (filled == rowmatch_line_max) {
            // 9,999 characters, a CR last perhaps: the next character decides.
            int b = read_byte(f);
            if (scanned < filled && b == '\n') { // that CR and this LF end the line
                len                = scanned;
                line.ended_by_crlf = true;
                break;
            }
            len                  = filled;
            const int byte_after = b; // the first byte past the 9,999
            b                    = char_after_limit(f, b, &line.ended_by_1a);
            line.ended_by_crlf   = byte_after == '\r' && b == '\n';
            if (b == read_error) {
                line.fault = line_fault::file;
                line.file  = file_fault::read_error;
            } else if (b != '\n' && b != end_of_file) {
                line.fault = line_fault::too_long;
                line.cut   = true;
            }
            break;
        }
        const std::size_t room = rowmatch_line_max - filled;
        const std::size_t want = filled == 0 && room > first_block ? first_block : room;
        const long long n      = read_some(f, buffer + filled, want);
        if (n <= 0) { // the end of the file, or an error: what was read stays
            len = filled;
            if (n < 0) {
                line.fault = line_fault::file;
                line.file  = file_fault::read_error;
            } else if (len == 0)
                line.fault = line_fault::empty;
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    buffer[len]     = '\0';
    line.stored     = len;
    const void* nul = std::memchr(buffer, '\0', len);
    line.length     = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer) : len;
    line.trimmed    = line.length;
    return line;
}

// The first position below n where a and b differ, or n: memcmp over blocks
// of 64 bytes, then byte by byte within the block that differs.
std::size_t first_difference(const char* a, const char* b, std::size_t n)
{
    constexpr std::size_t block = 64;
    std::size_t d               = 0;
    while (n - d >= block && std::memcmp(a + d, b + d, block) == 0)
        d += block;
    while (d < n && a[d] == b[d])
        ++d;
    return d;
}

// Removes trailing spaces (0x20 only: a tab or CR stays).
void trim_spaces(char* buffer, first_line* line)
{
    while (line->trimmed > 0 && buffer[line->trimmed - 1] == ' ')
        buffer[--line->trimmed] = '\0';
}

} // namespace

rowmatch_judgement judge_first_lines(const char* reference, const char* answer)
{
    file_fault reference_fault = file_fault::none, answer_fault = file_fault::none;
    std::FILE* fr              = open_for_reading(reference, &reference_fault);
    std::FILE* fa              = open_for_reading(answer, &answer_fault);
    const rowmatch_judgement j = judge_first_lines_files(fr, reference_fault, fa, answer_fault);
    if (fr) std::fclose(fr);
    if (fa) std::fclose(fa);
    return j;
}

rowmatch_judgement judge_first_lines_files(std::FILE* reference, file_fault reference_fault,
                                           std::FILE* answer, file_fault answer_fault)
{
    rowmatch_judgement j;

    // Failure of the reference (missing, empty, unreadable, overlong) only
    // shows once the answer is opened; any failure so far is "misformed",
    // and so is a read error on the answer.
    if (reference) {
        j.reference = read_line(reference, sj);
    } else {
        j.reference.fault = line_fault::file;
        j.reference.file  = reference_fault;
        sj[0]             = '\0';
        j.reference.bytes = sj;
    }
    trim_spaces(sj, &j.reference);

    if (!answer || j.reference.fault != line_fault::none) {
        if (!answer) {
            j.answer.fault = line_fault::file;
            j.answer.file  = answer_fault;
        }
        j.status = rowmatch_misformed;
        return j;
    }
    j.answer      = read_line(answer, sc); // a failed read leaves its characters, cut at the limit
    j.answer_read = true;
    if (j.answer.fault == line_fault::file) { // a failed read is not the line's end
        j.status = rowmatch_misformed;
        return j;
    }

    // Before trimming: an answer of spaces is not empty.
    if (sc[0] == '\0') {
        j.status = rowmatch_empty_answer;
        return j;
    }
    trim_spaces(sc, &j.answer);
    std::size_t common =
        j.reference.trimmed < j.answer.trimmed ? j.reference.trimmed : j.answer.trimmed;
    j.difference = first_difference(sj, sc, common);
    if (j.reference.trimmed != j.answer.trimmed)
        j.status = rowmatch_length_differs;
    else if (j.difference < common)
        j.status = rowmatch_bytes_differ;
    else
        j.status = rowmatch_accepted;
    return j;
}

int rowmatch(int argc, char* argv[], std::FILE* out)
{
    return rowmatch(argc, argv, argv, out);
}

int rowmatch(int argc, char* argv[], char* files[], std::FILE* out)
{
    if (argc != 4) return rowmatch_usage;

    const char* label = argv[3];
    if (rowmatch_prefixes(label)) { // the prefix stands before every verdict, "MF " too
        std::fputc('\n', out);
        std::fputs(label, out);
        std::fputs(rowmatch_label_end, out);
    }

    const rowmatch_judgement j = judge_first_lines(files[1], files[2]);
    std::fputs(rowmatch_word(j.status), out);
    return j.status;
}
