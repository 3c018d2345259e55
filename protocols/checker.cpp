#include "checker.h"

#include "reason.h"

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
