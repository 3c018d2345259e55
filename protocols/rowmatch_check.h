#pragma once
#include "checker.h"
#include "rowmatch.h"

// rowmatch for the grader protocols: the jury's answer is the reference, the
// output the answer; the input is not read.
judged check_rowmatch(const test_files& files);

// OK is accepted, every WA a wrong answer; MF is a judge failure when the
// jury's answer (the reference) cannot be used, a presentation error when
// only the contestant's output is missing or a directory.
verdict rowmatch_verdict(const rowmatch_judgement& j);

// The reason for a judgement: the first differing position and the bytes
// there, the lengths, or why a file cannot be used. Does not allocate.
void rowmatch_reason(const rowmatch_judgement& j, message* m);
