#include "rowmatch.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace
{

// Exit statuses, as graders read them.
enum : int {
    accepted       = 0,
    usage          = 1, // wrong argument count: nothing is printed
    empty_answer   = 1,
    length_differs = 2,
    bytes_differ   = 3,
    misformed      = 9,
};

constexpr std::size_t line_max = 9999;

// The reference and answer lines, NUL-terminated; fixed for the process.
char sj[line_max + 1];
char sc[line_max + 1];

// Opens path for reading in binary mode; the text rules are applied below,
// so the same bytes read the same on every platform. A directory counts as a
// file that cannot be opened (Linux would open it, Windows would not).
std::FILE* open_file(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    struct stat st;
    if (f && (fstat(fileno(f), &st) != 0 || (st.st_mode & S_IFMT) == S_IFDIR)) {
        std::fclose(f);
        f = nullptr;
    }
    return f;
}

// Next character under the text rules: CR LF reads as LF, and a byte 0x1A
// ends the file (it is pushed back, so every later read ends too).
int text_getc(std::FILE* f)
{
    int ch = std::getc(f);
    if (ch == 0x1A) {
        std::ungetc(ch, f);
        return EOF;
    }
    if (ch == '\r') {
        int next = std::getc(f);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, f);
    }
    return ch;
}

// Reads the first line of f into line: at most line_max characters, then a
// NUL. Fails when no character was read, when the line goes on past
// line_max characters, or on an input error; what was read stays in line.
bool read_line(std::FILE* f, char* line)
{
    std::size_t len = 0;
    bool ok;
    for (;;) {
        int ch = text_getc(f);
        if (ch == '\n') {
            ok = true;
            break;
        }
        if (ch == EOF) {
            ok = len > 0 && !std::ferror(f);
            break;
        }
        if (len == line_max) {
            ok = false;
            break;
        }
        line[len++] = static_cast<char>(ch);
    }
    line[len] = '\0';
    return ok;
}

// Removes trailing spaces (0x20 only: a tab or CR stays).
void trim(char* line)
{
    std::size_t len = std::strlen(line);
    while (len > 0 && line[len - 1] == ' ')
        line[--len] = '\0';
}

int judge(const char* reference, const char* answer)
{
    // Failure of the reference (missing, empty, unreadable, overlong) only
    // shows once the answer is opened; any failure so far is "misformed".
    bool failed  = false;
    std::FILE* f = open_file(reference);
    if (!f || !read_line(f, sj)) failed = true;
    if (f) std::fclose(f);
    trim(sj);

    f = open_file(answer);
    if (!f || failed) {
        if (f) std::fclose(f);
        return misformed;
    }
    read_line(f, sc); // a failed read leaves its characters, cut at line_max
    std::fclose(f);

    if (sc[0] == '\0') return empty_answer; // before trimming: spaces are not empty
    trim(sc);
    if (std::strlen(sj) != std::strlen(sc)) return length_differs;
    if (std::strcmp(sj, sc) != 0) return bytes_differ;
    return accepted;
}

} // namespace

int rowmatch(int argc, char* argv[], std::FILE* out)
{
    if (argc != 4) return usage;

    const char* label = argv[3];
    if (label[0] != '0') { // the prefix stands before every verdict, "MF " too
        std::fputc('\n', out);
        std::fputs(label, out);
        std::fputs(" : ", out);
    }

    int status = judge(argv[1], argv[2]);
    std::fputs(status == accepted ? "OK " : status == misformed ? "MF " : "WA ", out);
    return status;
}
