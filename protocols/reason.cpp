#include "reason.h"

#include "escape.h"
#include "halfcut_words.h"
#include "place_names.h"
#include "plural.h"

namespace
{

// Adds bytes[0, n) in quotes, up to excerpt_max of them, and "..." after
// them when the text goes on (more, or n over excerpt_max).
void add_quoted(message* m, const char* bytes, std::size_t n, bool more)
{
    message_add(m, "\"");
    message_add_bytes(m, bytes, n < excerpt_max ? n : excerpt_max);
    message_add(m, more || n > excerpt_max ? "\"..." : "\"");
}

void add_excerpt(message* m, const first_line& line, std::size_t from)
{
    add_quoted(m, line.bytes + from, line.trimmed > from ? line.trimmed - from : 0, false);
}

// Why a file cannot be used, after "cannot be used: ", and for a failure of
// the system that it is one.
void add_fault_text(message* m, file_fault fault)
{
    switch (fault) {
    case file_fault::absent:
        message_add(m, "it cannot be opened");
        break;
    case file_fault::directory:
        message_add(m, "it is a directory");
        break;
    case file_fault::cannot_open:
        message_add(m, "opening it failed");
        break;
    case file_fault::no_status:
        message_add(m, "the system cannot say what it is");
        break;
    case file_fault::read_error:
        message_add(m, "reading it failed");
        break;
    case file_fault::none:
        return;
    }
    if (!own_fault(fault)) message_add(m, " (a failure of the system, not of the file)");
}

// Why a file's first line cannot be used, after "cannot be used: ".
void add_line_fault(message* m, const first_line& line)
{
    if (line.fault == line_fault::too_long) {
        message_add(m, "its first line is longer than ");
        message_add_int(m, static_cast<long long>(rowmatch_line_max));
        message_add(m, " characters");
    } else if (line.fault == line_fault::empty) {
        message_add(m, "it is empty");
    } else {
        add_fault_text(m, line.file);
    }
}

// Why a file the judging needs cannot be used, after its name.
void add_file_fault(message* m, file_fault fault)
{
    message_add(m, fault == file_fault::read_error ? " cannot be read" : " cannot be opened");
    if (fault != file_fault::absent) {
        message_add(m, ": ");
        add_fault_text(m, fault);
    }
}

void add_point(message* m, double x, double y)
{
    message_add(m, "(");
    message_add_double(m, x);
    message_add(m, ", ");
    message_add_double(m, y);
    message_add(m, ")");
}

// "1st value (px)" for the answer value k.
void add_value_name(message* m, int k)
{
    message_add(m, answer_ordinal(k));
    message_add(m, " value (");
    message_add(m, answer_name(k));
    message_add(m, ")");
}

void add_sides(message* m, const halfcut_judgement& j)
{
    for (int s = 0; s < 2; ++s) {
        message_add(m, s == 0 ? "" : "; ");
        message_add(m, set_name(s));
        message_add(m, " set ");
        message_add_int(m, j.left[s]);
        message_add(m, " left, ");
        message_add_int(m, j.right[s]);
        message_add(m, " right");
    }
}

} // namespace

void rowmatch_reason(const rowmatch_judgement& j, message* m)
{
    if (j.status == rowmatch_misformed) {
        if (j.reference.fault != line_fault::none) {
            message_add(m, "the jury's answer cannot be used: ");
            add_line_fault(m, j.reference);
        } else {
            message_add(m, "the output cannot be used: ");
            add_line_fault(m, j.answer);
        }
        return;
    }
    if (j.status == rowmatch_empty_answer) {
        message_add(m, j.answer.stored != 0 ? "the output's first line starts with a NUL byte"
                       : j.answer.fault != line_fault::empty ? "the output's first line is empty"
                       : j.answer.ended_by_1a ? "the output is empty: a byte 0x1A ends it at once"
                                              : "the output is empty");
        return;
    }
    if (j.status == rowmatch_accepted) {
        message_add(m, "the first lines are equal, of length ");
        message_add_int(m, static_cast<long long>(j.reference.trimmed));
        message_add(m, " once trailing spaces are removed");
    } else {
        if (j.status == rowmatch_length_differs) {
            message_add(m, "the first lines differ in length: expected ");
            message_add_int(m, static_cast<long long>(j.reference.trimmed));
            message_add(m, plural(static_cast<long long>(j.reference.trimmed), " character, found ",
                                  " characters, found "));
            message_add_int(m, static_cast<long long>(j.answer.trimmed));
            message_add(m, "; ");
        }
        message_add(m, "first difference at character ");
        message_add_int(m, static_cast<long long>(j.difference + 1));
        message_add(m, ": expected ");
        add_excerpt(m, j.reference, j.difference);
        message_add(m, ", found ");
        add_excerpt(m, j.answer, j.difference);
    }
    if (j.answer.cut) {
        message_add(m, " (the output's first line is cut to ");
        message_add_int(m, static_cast<long long>(rowmatch_line_max));
        message_add(m, " characters)");
    }
}

void halfcut_reason(const halfcut_judgement& j, message* m)
{
    switch (j.outcome) {
    case halfcut_outcome::no_input:
        message_add(m, "the test's input");
        add_file_fault(m, j.input_fault);
        break;
    case halfcut_outcome::no_answer_file:
        message_add(m, "the output");
        add_file_fault(m, j.answer_fault);
        break;
    case halfcut_outcome::missing_value:
        message_add(m, "the output ends before its ");
        add_value_name(m, j.bad_value);
        break;
    case halfcut_outcome::not_a_number:
        message_add(m, "the output's ");
        add_value_name(m, j.bad_value);
        message_add(m, j.fault == value_fault::nan ? " reads as NaN" : " is not a number");
        if (j.fault == value_fault::text) {
            const found_value v = value_found(j.found, excerpt_max);
            message_add(m, ": found ");
            add_quoted(m, v.bytes, v.length, v.more);
        }
        break;
    case halfcut_outcome::invalid_line:
        if (j.line == line_check::zero_direction) {
            message_add(m, "the direction is (0, 0)");
        } else if (j.line == line_check::direction_range) {
            message_add(m, "the direction ");
            add_point(m, j.answer[2], j.answer[3]);
            message_add(m, " is outside ");
            message_add(m, halfcut_direction_range);
        } else {
            message_add(m, "the point ");
            add_point(m, j.answer[0], j.answer[1]);
            message_add(m, " is outside ");
            message_add(m, halfcut_point_range);
        }
        break;
    case halfcut_outcome::through_point:
        message_add(m, "the line goes through ");
        message_add(m, point_name(j.on_line.set, j.on_line.index).text);
        message_add(m, ", ");
        add_point(m, j.on_line.x, j.on_line.y);
        if (j.on_line.missing) message_add(m, ", a point the count adds past the end of the input");
        break;
    case halfcut_outcome::unbalanced:
        message_add(m, "a set is not split evenly: ");
        add_sides(m, j);
        break;
    case halfcut_outcome::correct:
        message_add(m, "both sets are split evenly: ");
        add_sides(m, j);
        break;
    }
}
