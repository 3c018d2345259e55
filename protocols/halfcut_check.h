#pragma once
#include "checker.h"
#include "halfcut.h"

// halfcut for the grader protocols: the input and the output; the jury's
// answer is not read (it may be missing or empty).
judged check_halfcut(const test_files& files);

// A correct solution is accepted; a line through a point or an incorrect
// line is a wrong answer; a missing output or a missing or non-numeric value
// is a presentation error; an input that cannot be opened or read, and an
// output that the system fails to open or read, is a judge failure.
verdict halfcut_verdict(const halfcut_judgement& j);

// The reason for a judgement: the counts left and right, the point on the
// line, the value that is missing or not a number. Does not allocate.
void halfcut_reason(const halfcut_judgement& j, message* m);
