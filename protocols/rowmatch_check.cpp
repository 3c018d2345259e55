#include "rowmatch_check.h"

#include "plural.h"
#include "utf8_file.h"

namespace
{

// The line's trimmed text from position from on, or, where none is left,
// that the line ends there: an empty excerpt in quotes would read as a line
// that holds nothing at all.
void add_excerpt(message* m, const first_line& line, std::size_t from)
{
    if (line.trimmed > from)
        message_add_excerpt(m, line.bytes + from, line.trimmed - from, false);
    else
        message_add(m, "the end of the line");
}

// Why a file's first line cannot be used, after "cannot be used: ".
void add_line_fault(message* m, const first_line& line)
{
    if (line.fault == line_fault::too_long) {
        message_add(m, "its first line is longer than ");
        message_add_int(m, static_cast<long long>(rowmatch_line_max));
        message_add(m, " bytes");
    } else if (line.fault == line_fault::empty) {
        message_add(m, "it is empty");
    } else {
        message_add_file_fault(m, line.file);
    }
}

} // namespace

verdict rowmatch_verdict(const rowmatch_judgement& j)
{
    switch (j.status) {
    case rowmatch_accepted:
        return verdict::accepted;
    case rowmatch_misformed:
        // Only the output's own fault is the contestant's; a file the system
        // failed to open or read is not.
        return j.reference.fault == line_fault::none && j.answer.fault == line_fault::file &&
                       own_fault(j.answer.file)
                   ? verdict::presentation_error
                   : verdict::judge_failure;
    default:
        return verdict::wrong_answer;
    }
}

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
        message_add(m, "the first lines are equal, ");
        message_add_int(m, static_cast<long long>(j.reference.trimmed));
        message_add(m, plural(static_cast<long long>(j.reference.trimmed), " byte", " bytes"));
        message_add(m, " once trailing spaces are removed");
    } else {
        if (j.status == rowmatch_length_differs) {
            message_add(m, "the first lines differ in length: expected ");
            message_add_int(m, static_cast<long long>(j.reference.trimmed));
            message_add(m, plural(static_cast<long long>(j.reference.trimmed), " byte, found ",
                                  " bytes, found "));
            message_add_int(m, static_cast<long long>(j.answer.trimmed));
            message_add(m, "; ");
        }
        message_add(m, "first difference at byte ");
        message_add_int(m, static_cast<long long>(j.difference + 1));
        message_add(m, ": expected ");
        add_excerpt(m, j.reference, j.difference);
        message_add(m, ", found ");
        add_excerpt(m, j.answer, j.difference);
    }
    if (j.answer.cut) {
        message_add(m, " (the output's first line is cut to ");
        message_add_int(m, static_cast<long long>(rowmatch_line_max));
        message_add(m, " bytes)");
    }
}

judged check_rowmatch(const test_files& files)
{
    file_fault reference_fault = file_fault::none, answer_fault = file_fault::none;
    std::FILE* reference = open_for_reading(files.jury_answer, &reference_fault);
    std::FILE* answer =
        files.output_stream ? files.output_stream : open_for_reading(files.output, &answer_fault);
    const rowmatch_judgement j =
        judge_first_lines_files(reference, reference_fault, answer, answer_fault);
    if (reference) std::fclose(reference);
    if (answer && answer != files.output_stream) std::fclose(answer);

    judged r{rowmatch_verdict(j), {}};
    rowmatch_reason(j, &r.why);
    return r;
}
