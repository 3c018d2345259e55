#pragma once
#include "checker.h"

// The grader protocols. Each run reads its arguments as its protocol passes
// them, judges with the checker, reports as the protocol wants and returns
// the exit status. argv is the command line as the C runtime gives it, files
// the same arguments in UTF-8 for opening (see platform/utf8_args.h).
// Arguments a protocol may add beyond the ones used are accepted and ignored.
// input_closed says that standard input was closed when the process started
// (see platform/std_streams.h): only the Kattis run reads it.

// testlib: `checker INPUT OUTPUT ANSWER [REPORT [-appes]]`. Exit 0 accepted,
// 1 wrong answer, 2 presentation error, 3 judge failure. Without REPORT the
// verdict's name and the reason go to standard error as one line; with it
// the reason goes to REPORT (plain, or the XML result element with -appes)
// and standard error says to see the file.
int testlib_run(check_function check, int argc, char* argv[], char* files[], bool input_closed);

// Kattis problem package format (output validator):
// `validator INPUT JUDGE_ANSWER FEEDBACK_DIR [flags...] < output`. Exit 42
// accepted, 43 wrong answer, 1 judge failure; the reason goes to
// FEEDBACK_DIR/judgemessage.txt. The output is read from standard input in
// binary mode, only as far as the checker reads a file. Standard input that
// was closed at start, is a directory or cannot be read is a judge failure:
// the grader did not hand the output over.
int kattis_run(check_function check, int argc, char* argv[], char* files[], bool input_closed);

// CMS: `checker INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT`. The score (1.0 or
// 0.0) on standard output; on standard error translate:success or
// translate:wrong (the first line, which CMS shows the contestant) and then
// `ADMIN_MESSAGE: ` and the reason (which CMS shows the admins). A judge
// failure prints no score and exits with 1, which CMS takes as a failed
// evaluation for the admins to see.
int cms_run(check_function check, int argc, char* argv[], char* files[], bool input_closed);
