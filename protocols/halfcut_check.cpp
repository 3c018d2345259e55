#include "halfcut_check.h"

#include "halfcut_words.h"
#include "place_names.h"

namespace
{

// Why a file the judging needs cannot be used, after its name.
void add_file_fault(message* m, file_fault fault)
{
    message_add(m, fault == file_fault::read_error ? " cannot be read" : " cannot be opened");
    if (fault != file_fault::absent) {
        message_add(m, ": ");
        message_add_file_fault(m, fault);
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

verdict halfcut_verdict(const halfcut_judgement& j)
{
    switch (j.outcome) {
    case halfcut_outcome::correct:
        return verdict::accepted;
    case halfcut_outcome::no_input:
        return verdict::judge_failure;
    case halfcut_outcome::no_answer_file:
        return own_fault(j.answer_fault) ? verdict::presentation_error : verdict::judge_failure;
    case halfcut_outcome::missing_value:
    case halfcut_outcome::not_a_number:
        return verdict::presentation_error;
    case halfcut_outcome::invalid_line:
    case halfcut_outcome::through_point:
    case halfcut_outcome::unbalanced:
        break;
    }
    return verdict::wrong_answer;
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
            message_add_excerpt(m, v.bytes, v.length, v.more);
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

judged check_halfcut(const test_files& files)
{
    file_fault input_fault = file_fault::none, answer_fault = file_fault::none;
    std::FILE* input = open_input_file(files.input, &input_fault);
    std::FILE* answer =
        files.output_stream ? files.output_stream : open_input_file(files.output, &answer_fault);
    const halfcut_judgement j = judge_halfcut_files(input, input_fault, answer, answer_fault);
    if (input) std::fclose(input);
    if (answer && answer != files.output_stream) std::fclose(answer);

    judged r{halfcut_verdict(j), {}};
    halfcut_reason(j, &r.why);
    return r;
}
