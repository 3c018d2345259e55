#include "commands.h"
#include "halfcut_words.h"
#include "rowmatch_words.h"
#include "std_streams.h"
#include "utf8_args.h"

#include <cstdio>
#include <cstring>

namespace
{

struct command {
    const char* verb;
    const char* checker;
    int (*run)(int argc, char* argv[], std::FILE* out, std::FILE* err);
    const char* summary;
};

const command commands[] = {
    {"explain", "rowmatch", explain_rowmatch,
     "REFERENCE ANSWER [LABEL]  rowmatch's verdict, and why"},
    {"explain", "halfcut", explain_halfcut,
     "INPUT ANSWER [--svg FILE]  halfcut's verdict, and why"},
    {"solve", "halfcut", solve_halfcut, "INPUT                     an answer that halfcut accepts"},
    {"validate", "halfcut", validate_halfcut, "[INPUT] [OPTIONS]      is a test input well formed"},
};

void usage(std::FILE* to)
{
    std::fputs("usage: checkers COMMAND CHECKER ARGS...\n", to);
    // A summary is the arguments, two spaces or more, then what the command
    // does; the descriptions are aligned here, whatever the spacing.
    for (const command& c : commands) {
        const char* gap = std::strstr(c.summary, "  ");
        const std::size_t args =
            gap ? static_cast<std::size_t>(gap - c.summary) : std::strlen(c.summary);
        const char* what = gap ? gap + std::strspn(gap, " ") : "";
        std::fprintf(to, "  checkers %-8s %-8s %-26.*s %s\n", c.verb, c.checker,
                     static_cast<int>(args), c.summary, what);
    }
    std::fputs("  checkers --version\n"
               "Each command takes --help. Exit status: 0 accepted (valid, solved), 1 not\n"
               "accepted (invalid, impossible), 2 usage error, unreadable file, output that\n"
               "cannot be written, or out of memory, 3 no answer found, 4 malformed input\n"
               "(solve; an answer found is printed all the same), 5 an input larger than solve\n"
               "holds.\n",
               to);
    halfcut_judgement no_input;
    no_input.outcome = halfcut_outcome::no_input;
    std::fprintf(to,
                 "explain states the checker's verdict even on a file the checker cannot open\n"
                 "(\"%s\", \"%s\"): that is 1, the checker does not accept.\n",
                 rowmatch_word(rowmatch_misformed), halfcut_comment(no_input).text);
}

// What the command line asks, run; its exit status.
int run(int argc, char* argv[])
{
    // "checkers --help", and "checkers explain --help" before a checker is named.
    if ((argc == 2 && is_help(argv[1])) || (argc == 3 && is_help(argv[2]))) {
        usage(stdout);
        return status_accept;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("checkers " CHECKERS_VERSION);
        return status_accept;
    }
    if (argc >= 3) {
        for (const command& c : commands) {
            if (std::strcmp(argv[1], c.verb) != 0 || std::strcmp(argv[2], c.checker) != 0) continue;
            char name[48];
            std::snprintf(name, sizeof name, "checkers %s %s", c.verb, c.checker);
            return unless_out_of_memory(name, nullptr, stdout, stderr,
                                        [&] { return c.run(argc - 3, argv + 3, stdout, stderr); });
        }
    }
    usage(stderr);
    return status_usage;
}

} // namespace

// The one way out: a report that did not reach standard output (a full
// disk, a closed pipe) is a failure, whatever the command found.
int main(int argc, char* argv[])
{
    guard_standard_streams();
    // On Windows the paths come from the wide command line, so that any name opens.
    argv             = utf8_arguments(argc, argv);
    const int status = run(argc, argv);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("checkers: cannot write standard output\n", stderr);
        return status_usage;
    }
    if (std::ferror(stderr)) return status_usage;
    return status;
}
