#pragma once
#include "message.h"
#include "verdict.h"

#include <cstdio>

// A test as a grader hands it to a checker: the test's input, the jury's
// answer and the contestant's output, by UTF-8 path (see
// platform/utf8_args.h). When output_stream is set, the contestant's output
// is already open there (standard input) and output is not opened.
struct test_files {
    const char* input;
    const char* jury_answer;
    const char* output;
    std::FILE* output_stream;
};

// A checker's judgement as a protocol reports it: the verdict and the
// one-line reason for the jury, the facts behind the verdict with the
// contestant's bytes escaped. Each checker's adapter (NAME_check.h) makes
// one from its core's judgement.
struct judged {
    verdict v;
    message why;
};

using check_function = judged (*)(const test_files& files);
