#pragma once
#include <cstdio>
#include <cstring>
#include <new>

// The subcommands of the checkers program. Each gets the arguments after its
// two words (for "checkers explain rowmatch A B": argc 2, argv {"A", "B"}),
// writes its report to out and its errors to err, and returns the exit status.

// Exit statuses of every subcommand.
enum command_status : int {
    status_accept    = 0, // the checker would accept; the input is valid; an answer was found
    status_reject    = 1, // the checker would not accept; the input is invalid; proven impossible
    status_usage     = 2, // a usage error, or a file that cannot be read
    status_not_found = 3, // solve: no answer found, though none is proven impossible
    status_malformed = 4, // solve: halfcut does not read the input as it looks (an answer
                          // for what it reads may still be printed)
    status_too_large = 5, // solve: a set holds more points than solve holds; none searched for
};

// Whether arg asks for a usage text: "--help" or "-h".
inline bool is_help(const char* arg)
{
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

// Runs work(), which returns an exit status, and returns that status. When
// memory runs out meanwhile, writes "COMMAND: out of memory" to err, then
// " while DOING" where doing is given, and returns status_usage; what work
// wrote to out before is flushed first.
template <typename Work>
int unless_out_of_memory(const char* command, const char* doing, std::FILE* out, std::FILE* err,
                         Work work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        std::fflush(out);
        std::fprintf(err, "%s: out of memory%s%s\n", command, doing ? " while " : "",
                     doing ? doing : "");
        return status_usage;
    }
}

int explain_rowmatch(int argc, char* argv[], std::FILE* out, std::FILE* err);
int explain_halfcut(int argc, char* argv[], std::FILE* out, std::FILE* err);
int solve_halfcut(int argc, char* argv[], std::FILE* out, std::FILE* err);
int validate_halfcut(int argc, char* argv[], std::FILE* out, std::FILE* err);

// Whether text holds the decimal number n (positive) followed by after, its
// digits in groups of three split by group where group is not 0 ("20,000"):
// for a static_assert that holds a usage text to the constants it names.
constexpr bool text_says(const char* text, long long n, const char* after, char group = 0)
{
    char digits[32] = {};
    int length      = 0;
    for (long long v = n; v > 0; v /= 10)
        ++length;
    if (group) length += (length - 1) / 3;
    int since_group = 0;
    for (long long v = n, k = length; k > 0; v /= 10) {
        if (group && since_group == 3) {
            digits[--k] = group;
            since_group = 0;
        }
        digits[--k] = static_cast<char>('0' + v % 10);
        ++since_group;
    }
    for (; *text; ++text) {
        int k = 0;
        while (k < length && text[k] == digits[k])
            ++k;
        const char* a = after;
        for (const char* t = text + k; k == length && *a && *t == *a; ++t)
            ++a;
        if (k == length && !*a) return true;
    }
    return false;
}
