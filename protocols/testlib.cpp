#include "protocols.h"
#include "whole_file.h"
#include "xml_text.h"

#include <cstdio>
#include <cstring>

namespace
{

// The verdict's exit status, its name before the reason on standard error,
// and its outcome in the XML result.
struct testlib_result {
    int status;
    const char* name;
    const char* outcome;
};

testlib_result result_of(verdict v)
{
    switch (v) {
    case verdict::accepted:
        return {0, "ok ", "accepted"};
    case verdict::wrong_answer:
        return {1, "wrong answer ", "wrong-answer"};
    case verdict::presentation_error:
        return {2, "wrong output format ", "presentation-error"};
    case verdict::judge_failure:
        break;
    }
    return {3, "FAIL ", "fail"};
}

bool is_appes(const char* arg)
{
    static const char flag[] = "-appes";
    for (std::size_t i = 0; i < sizeof flag; ++i) {
        char c = arg[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != flag[i]) return false;
    }
    return true;
}

// Whether everything written to standard error got there: without REPORT it
// holds the verdict's name, which a grader reads.
bool stderr_written()
{
    return std::fflush(stderr) == 0 && !std::ferror(stderr);
}

} // namespace

int testlib_run(check_function check, int argc, char* argv[], char* files[], bool /*input_closed*/)
{
    // The positional arguments; newer testlib systems may add --testset NAME
    // and --group NAME anywhere, which say nothing to these checkers.
    int at[4] = {}, n = 0;
    bool appes = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--testset") == 0 || std::strcmp(argv[i], "--group") == 0)
            ++i;
        else if (n < 4)
            at[n++] = i;
        else if (is_appes(argv[i]))
            appes = true;
    }
    if (n < 3) {
        std::fprintf(stderr,
                     "FAIL Program must be run with the arguments: %s INPUT OUTPUT ANSWER "
                     "[REPORT [-appes]]\n",
                     argv[0]);
        return 3;
    }
    const char* report = n > 3 ? files[at[3]] : nullptr;

    const judged r         = check(test_files{files[at[0]], files[at[2]], files[at[1]], nullptr});
    const testlib_result t = result_of(r.v);
    if (!report) {
        std::fprintf(stderr, "%s%s\n", t.name, r.why.text);
        return stderr_written() ? t.status : 3;
    }
    const read_file reads[] = {
        {files[at[0]], nullptr}, {files[at[1]], nullptr}, {files[at[2]], nullptr}};
    whole_file w;
    if (whole_file_open(report, whole_file_owner::grader, reads, 3, &w)) {
        if (appes) {
            std::fprintf(
                w.f, "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"%s\">",
                t.outcome);
            put_xml_text(w.f, r.why.text, r.why.length, true);
            std::fputs("</result>\n", w.f);
        } else {
            std::fputs(r.why.text, w.f);
        }
    }
    switch (whole_file_close(&w)) {
    case whole_file_status::written:
        break;
    case whole_file_status::same_as_read:
        std::fputs("FAIL The result file is one of the files the checker reads\n", stderr);
        return 3;
    case whole_file_status::cannot_write:
        std::fputs("FAIL Can not write to the result file\n", stderr);
        return 3;
    }
    std::fputs("See file to check exit message\n", stderr);
    return stderr_written() ? t.status : 3;
}
