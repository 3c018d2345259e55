#include "protocols.h"

#include <cstdio>

namespace
{

// The score goes out only once the message is out: a score whose message was
// lost, or that was lost itself, is a failed evaluation, never a verdict.
int put_score(const char* score)
{
    if (std::fflush(stderr) != 0 || std::ferror(stderr)) return 1;
    std::fputs(score, stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fputs("judge failure: cannot write the score to standard output\n", stderr);
    return 1;
}

} // namespace

int cms_run(check_function check, int argc, char* argv[], char* files[], bool /*input_closed*/)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT\n", argv[0]);
        return 1;
    }
    const judged r = check(test_files{files[1], files[2], files[3], nullptr});
    switch (r.v) {
    case verdict::accepted:
        std::fprintf(stderr, "translate:success\nADMIN_MESSAGE: %s\n", r.why.text);
        return put_score("1.0\n");
    case verdict::wrong_answer:
    case verdict::presentation_error:
        std::fprintf(stderr, "translate:wrong\nADMIN_MESSAGE: %s\n", r.why.text);
        return put_score("0.0\n");
    case verdict::judge_failure:
        break;
    }
    std::fprintf(stderr, "judge failure: %s\n", r.why.text);
    return 1;
}
