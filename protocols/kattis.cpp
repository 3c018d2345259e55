#include "binary_stdin.h"
#include "kattis_status.h"
#include "protocols.h"
#include "utf8_file.h"
#include "whole_file.h"

#include <cstdio>
#include <string>

namespace
{

constexpr int kattis_failure = 1; // any other status is a judge error

// FEEDBACK_DIR/judgemessage.txt; the directory is given with or without
// its final separator. Never onto a file the run reads (the contestant's
// output on standard input included).
whole_file_status write_judge_message(const char* feedback_dir, const message& why,
                                      const read_file (&reads)[3])
{
    std::string path = feedback_dir;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    path += "judgemessage.txt";
    whole_file w;
    if (whole_file_open(path.c_str(), whole_file_owner::grader, reads, 3, &w)) {
        std::fputs(why.text, w.f);
        std::fputc('\n', w.f);
    }
    return whole_file_close(&w);
}

} // namespace

int kattis_run(check_function check, int argc, char* argv[], char* files[], bool input_closed)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s INPUT JUDGE_ANSWER FEEDBACK_DIR [flags...] < output\n",
                     argv[0]);
        return kattis_failure;
    }
    // An empty FEEDBACK_DIR names no folder: the message would land in
    // whatever folder the validator happens to run in.
    if (files[3][0] == '\0') {
        std::fputs("FEEDBACK_DIR is empty: it names no folder for judgemessage.txt\n", stderr);
        return kattis_failure;
    }
    std::FILE* const output = binary_stdin(); // the checker applies the text rules itself
    // The null device in place of a closed standard input would read as an
    // empty output, and a directory has no bytes: neither is the contestant's.
    judged r{verdict::judge_failure, {}};
    const file_fault input_fault = input_closed ? file_fault::none : status_fault(output);
    if (input_closed)
        message_add(&r.why, "standard input (the output) was closed when the validator started");
    else if (input_fault == file_fault::directory)
        message_add(&r.why, "standard input (the output) is a directory");
    else if (input_fault == file_fault::no_status)
        message_add(&r.why, "the system cannot say what standard input (the output) is (a failure "
                            "of the system, not of the file)");
    else
        r = check(test_files{files[1], files[2], "standard input", output});
    const read_file reads[3]        = {{files[1], nullptr}, {files[2], nullptr}, {nullptr, output}};
    const whole_file_status written = write_judge_message(files[3], r.why, reads);
    if (written != whole_file_status::written) {
        std::fprintf(stderr,
                     written == whole_file_status::same_as_read
                         ? "judgemessage.txt in %s is one of the files the validator reads\n"
                         : "cannot write judgemessage.txt in %s\n",
                     argv[3]);
        if (r.v == verdict::judge_failure) std::fprintf(stderr, "%s\n", r.why.text);
        return kattis_failure;
    }
    switch (r.v) {
    case verdict::accepted:
        return kattis_accepted;
    case verdict::wrong_answer:
    case verdict::presentation_error:
        return kattis_wrong;
    case verdict::judge_failure:
        break;
    }
    std::fprintf(stderr, "%s\n", r.why.text);
    return kattis_failure;
}
