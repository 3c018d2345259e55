#pragma once
#include "input.h"
#include "split.h"

#include <cstdio>

// Which row of halfcut's outcomes a run ends in.
enum class halfcut_outcome {
    no_input,       // "0\nCannot open input.\n"
    no_answer_file, // "0\n" PATH "\n no competitor_answer_file\n"
    missing_value,  // "0\nno competitor_1st value\n" (2nd, 3rd, 4th)
    not_a_number,   // "0\ncompetitor_1st value is not a number\n" (2nd, 3rd, 4th)
    invalid_line,   // "0\nIncorrect\n": zero direction or a value out of range
    through_point,  // "0\nLine goes through a point\n"
    unbalanced,     // "0\nIncorrect\n": a set not split evenly
    correct,        // "10\nCorrect solution.\n"
};

// Why an answer value ended the run (outcomes missing_value, not_a_number).
enum class value_fault {
    none,
    missing, // the answer file ended before it
    text,    // a value is present but is not (wholly) a number
    nan,     // it reads as NaN
};

// A judgement of halfcut: the outcome and the facts behind it. Facts that
// the run did not reach keep their zero. It is the count of the line
// (split_count, split.h: the line's second point (qx, qy) as rounded, per set
// the points left and right of it and how many of them were points at (0, 0)
// that the count added, and the first point found on it) together with what
// led to it: the judging counts straight into it.
struct halfcut_judgement : split_count {
    halfcut_outcome outcome = halfcut_outcome::no_input;
    // Why a file could not be used (platform/file_fault.h), for no_input and
    // no_answer_file: the outcome's message does not tell the faults apart.
    file_fault input_fault  = file_fault::none;
    file_fault answer_fault = file_fault::none;

    double answer[4]  = {}; // px, py, vx, vy: the values read
    int values_read   = 0;  // how many of them were read as numbers
    int bad_value     = -1; // index of the value that ended the run, or -1
    value_fault fault = value_fault::none;
    stop_text found{}; // for value_fault::text: the text where that value's read stopped
    line_check line = line_check::valid;

    // How far the input was read when the judging ended: the counts, the
    // points present, and whether (where, why) a value could not be read
    // before the counts were met. The input is not read when the answer
    // already decides the outcome.
    bool input_read = false;
    input_progress input{};

    // What the answer file holds after its fourth value, after white space,
    // for a watched judging only (judge_halfcut_reader with an observer):
    // halfcut itself never reads past the fourth value, so this decides
    // nothing. answer_rest_read says that it was looked at and the reading
    // did not fail; the text's length is 0 when nothing follows (or a byte
    // 0x1A, at_1a), and its place is the line and column of its first byte.
    bool answer_rest_read = false;
    stop_text answer_rest{};
};

// Judges the answer file against the input file: opens both (the input
// first), reads the answer's four values, checks the line, then reads and
// classifies the points one at a time, stopping at the first point on the
// line. A read error on a file ends the run as a file that cannot be opened
// (no_answer_file or no_input), never as the file's end. Stores no point.
// Does not allocate.
halfcut_judgement judge_halfcut(const char* input, const char* answer);

// The same judging on files already open (for a grader that passes the
// answer on standard input): a null file is one that could not be opened,
// for the fault given beside it. Reads each file only as far as the judging
// needs; the caller closes them. Does not allocate.
halfcut_judgement judge_halfcut_files(std::FILE* input, file_fault input_fault, std::FILE* answer,
                                      file_fault answer_fault);

// Sees each input item as the judging reads it, for a caller that shows more
// of the input than the judgement holds (checkers explain draws the points
// and holds each one's side against its exact side).
// count is the judging's count so far, the item not yet in it: its line
// (px, py and the second point qx, qy) is the line the item is judged by.
struct input_observer {
    void (*see)(void* context, const input_item& item, const split_count& count);
    void* context;
    // When set, called once before the first item is read, with the line
    // the items are judged against (start_split's, nothing counted yet).
    void (*start)(void* context, const split_count& line) = nullptr;
};

// The same judging with the input read through input, which the caller
// attached to the input file (see attach_input) and may go on reading after
// the judging has stopped, so that nothing is read twice; null when the
// input could not be opened, for input_fault. When watch is set, watch->see
// is called with each input item the judging reads, in order (after
// watch->start, if set), the answer's places are counted (value_fault::text's
// found.place) and what follows its fourth value is looked at (answer_rest);
// none of it changes the judgement's outcome. halfcut's own run does not
// watch and pays nothing for it. Does not allocate.
halfcut_judgement judge_halfcut_reader(input_reader* input, file_fault input_fault,
                                       std::FILE* answer, file_fault answer_fault,
                                       const input_observer* watch);

// The whole halfcut run: argv[1] is the input file, argv[2] the answer.
// Writes the verdict to out and returns the exit status (always 0).
int halfcut(int argc, char* argv[], std::FILE* out);

// The same run opening the files named by files[1] and files[2] (the UTF-8
// arguments, see platform/utf8_args.h) while the path is printed from argv.
int halfcut(int argc, char* argv[], char* files[], std::FILE* out);
