#pragma once

// What a grader's protocol is told, before it is put in the protocol's own
// terms. A protocol without a presentation error reports it as a wrong answer.
enum class verdict {
    accepted,
    wrong_answer,
    presentation_error, // the contestant's output is missing or not in the answer's format
    judge_failure,      // the jury's files cannot be used: never the contestant's fault
};
