#include "protocols.h"

#include <cstdio>

int cms_run(checker check, int argc, char* argv[], char* files[], bool /*input_closed*/)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT\n", argv[0]);
        return 1;
    }
    const judged r = check(test_files{files[1], files[2], files[3], nullptr});
    switch (r.v) {
    case verdict::accepted:
        std::fputs("1.0\n", stdout);
        std::fprintf(stderr, "translate:success\n%s\n", r.why.text);
        return 0;
    case verdict::wrong_answer:
    case verdict::presentation_error:
        std::fputs("0.0\n", stdout);
        std::fprintf(stderr, "translate:wrong\n%s\n", r.why.text);
        return 0;
    case verdict::judge_failure:
        break;
    }
    std::fprintf(stderr, "judge failure: %s\n", r.why.text);
    return 1;
}
