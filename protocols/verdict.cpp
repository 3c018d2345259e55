#include "verdict.h"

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
