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

// A checker's judgement as a protocol reports it.
struct judged {
    verdict v;
    message why;
};

using check_function = judged (*)(const test_files& files);

// rowmatch: the jury's answer is the reference, the output the answer; the
// input is not read.
judged check_rowmatch(const test_files& files);

// halfcut: the input and the output; the jury's answer is not read (it may
// be missing or empty).
judged check_halfcut(const test_files& files);
