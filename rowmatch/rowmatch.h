#pragma once
#include "file_fault.h"

#include <cstddef>
#include <cstdio>

// Exit statuses of rowmatch, as graders read them. Status 1 stands both for a
// wrong argument count (nothing is printed) and for an empty answer line.
enum rowmatch_status : int {
    rowmatch_accepted       = 0,
    rowmatch_usage          = 1,
    rowmatch_empty_answer   = 1,
    rowmatch_length_differs = 2,
    rowmatch_bytes_differ   = 3,
    rowmatch_misformed      = 9,
};

// Why a file's first line could not be used: it is reported "MF " (for the
// answer only when the file cannot be opened or read).
enum class line_fault {
    none,
    file,     // the file cannot be opened or read: first_line::file says why
    empty,    // no character before the end of the file (0x1A at its start included)
    too_long, // the first line goes on past 9,999 characters
};

// What reading one file's first line found.
struct first_line {
    line_fault fault    = line_fault::none;
    file_fault file     = file_fault::none; // for line_fault::file
    const char* bytes   = nullptr;          // the line's buffer: stored bytes, then a NUL
    std::size_t stored  = 0;                // characters stored (a NUL among them included)
    std::size_t length  = 0;                // the content's length: up to its first NUL
    std::size_t trimmed = 0;                // the content's length once trailing spaces are removed
    bool ended_by_1a    = false;            // the line ended at a byte 0x1A
    bool ended_by_crlf  = false;            // the line ended at CR LF: that CR is not a character
    bool cut            = false;            // the line went on past 9,999 characters
};

// A judgement of rowmatch: the verdict and the facts behind it.
struct rowmatch_judgement {
    int status = rowmatch_misformed;
    first_line reference;
    first_line answer;              // not read when the reference cannot be used
    bool answer_read       = false; // false when the run stopped before the answer line
    std::size_t difference = 0;     // first position where the trimmed lines differ
                                    // (status 2 and 3; the shorter length when one is
                                    // a prefix of the other)
};

// Longest first line that rowmatch holds.
constexpr std::size_t rowmatch_line_max = 9999;

// Opens both files (by UTF-8 path, in binary mode: see open_for_reading in
// platform/utf8_file.h; the text rules are applied by the reader, so the same
// bytes read the same on every platform), reads their first lines and judges
// them. The bytes of both lines stay in process-wide buffers until the next
// call. Does not allocate.
rowmatch_judgement judge_first_lines(const char* reference, const char* answer);

// The same judging on files already open (for a grader that passes the
// answer on standard input): a null file is one that could not be opened,
// for the fault given beside it. Reads each file only as far as its first
// line; the caller closes them. Does not allocate.
rowmatch_judgement judge_first_lines_files(std::FILE* reference, file_fault reference_fault,
                                           std::FILE* answer, file_fault answer_fault);

// The whole rowmatch run: argv[1] is the reference file, argv[2] the
// contestant's answer, argv[3] the label. Writes the optional label prefix
// and the verdict word to out and returns the exit status. Does not allocate.
int rowmatch(int argc, char* argv[], std::FILE* out);

// The same run opening the files named by files[1] and files[2] (the UTF-8
// arguments, see platform/utf8_args.h) while the label is printed from argv.
int rowmatch(int argc, char* argv[], char* files[], std::FILE* out);
