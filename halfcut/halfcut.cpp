#include "halfcut.h"

#include "file_ptr.h"
#include "halfcut_words.h"
#include "input.h"
#include "numread.h"
#include "orient.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

// The number readers' buffers, process-wide, so that a run takes them neither
// from the heap nor from the stack.
char fi_buffer[text_buffer_size];
char fa_buffer[text_buffer_size];

} // namespace

halfcut_judgement judge_halfcut(const char* input, const char* answer)
{
    file_fault input_fault = file_fault::none, answer_fault = file_fault::none;
    file_ptr fi(open_input_file(input, &input_fault));
    file_ptr fa(open_input_file(answer, &answer_fault));
    return judge_halfcut_files(fi.get(), input_fault, fa.get(), answer_fault);
}

namespace
{

// How a judging is watched: not at all for halfcut's own run, whose calls
// do nothing and are removed by the compiler, so that only checkers explain
// pays for watching.
struct unwatched {
    static constexpr bool watching = false;
    void start(const split_count&) const {}
    void see(const input_item&, const split_count&) const {}
};

struct watched {
    static constexpr bool watching = true;
    const input_observer* o;
    void start(const split_count& line) const
    {
        if (o->start) o->start(o->context, line);
    }
    void see(const input_item& item, const split_count& count) const
    {
        o->see(o->context, item, count);
    }
};

// What follows the answer's fourth value, after white space, for a watched
// judging. Reads ahead as text_at does; consumes the white space only.
stop_text answer_rest(text_reader* r)
{
    stop_text t;
    const int c = skip_text_space(r);
    t.place     = text_place_of(r, bytes_consumed(r));
    if (c == EOF) {
        t.at_1a = r->at_1a;
        return t;
    }
    char bytes[stop_text_max + 1]; // one more tells that more follow
    const bool failed   = r->failed;
    const long long got = text_at(r, bytes_consumed(r), bytes, sizeof bytes);
    r->failed           = failed; // the bytes are shown, not judged
    const std::size_t n = got < 0 ? 0 : static_cast<std::size_t>(got);
    t.length            = n < stop_text_max ? n : stop_text_max;
    std::memcpy(t.bytes, bytes, t.length);
    t.more = n > stop_text_max;
    return t;
}

// The judging, watched as Watch says.
template <typename Watch>
halfcut_judgement judge(input_reader* ri, file_fault input_fault, std::FILE* fa,
                        file_fault answer_fault, Watch watch)
{
    halfcut_judgement j;
    if (!ri) {
        j.outcome     = halfcut_outcome::no_input;
        j.input_fault = input_fault;
        return j;
    }
    if (!fa) {
        j.outcome      = halfcut_outcome::no_answer_file;
        j.answer_fault = answer_fault;
        return j;
    }

    // The answer first: its messages come before anything the input can
    // decide, and the input's reading writes nothing.
    text_reader ra;
    attach_reader(&ra, fa, fa_buffer, sizeof fa_buffer);
    if constexpr (Watch::watching) count_text_lines(&ra); // places, for the explanation
    for (int k = 0; k < 4; ++k) {
        read_status status = read_double(&ra, &j.answer[k]);
        if (ra.failed) { // what the file holds is not known: it cannot be judged
            j.outcome      = halfcut_outcome::no_answer_file;
            j.answer_fault = file_fault::read_error;
            return j;
        }
        if (status == read_status::value && std::isnan(j.answer[k])) {
            j.fault = value_fault::nan;
        } else if (status == read_status::not_a_number) {
            j.fault = value_fault::text;
            j.found = text_where_stopped(&ra, status);
        } else if (status == read_status::end) {
            j.fault = value_fault::missing;
        } else {
            j.values_read = k + 1;
            continue;
        }
        j.bad_value = k;
        j.outcome   = j.fault == value_fault::missing ? halfcut_outcome::missing_value
                                                      : halfcut_outcome::not_a_number;
        return j;
    }
    if constexpr (Watch::watching) {
        j.answer_rest      = answer_rest(&ra);
        j.answer_rest_read = !ra.failed;
        const double* a    = j.answer;
        if (check_line(a[0], a[1], a[2], a[3]) == line_check::valid)
            watch.start(start_split(a[0], a[1], a[2], a[3])); // the count's own start
    }
    // Each point is classified as it is read; the count stops at the first
    // one on the line. Points at (0, 0) that a count adds are classified once.
    // The input is read only for a valid line.
    j.line       = split_points(j.answer, &j, [&](input_item* p) {
        if (!next_input_item(ri, p)) return false;
        watch.see(*p, j);
        return true;
    });
    j.input_read = j.line == line_check::valid;
    if (!j.input_read) {
        j.outcome = halfcut_outcome::invalid_line;
        return j;
    }
    j.input             = ri->progress;
    j.input.read_failed = ri->text.failed;
    if (ri->text.failed) { // the points read so far decide nothing
        j.outcome     = halfcut_outcome::no_input;
        j.input_fault = file_fault::read_error;
        return j;
    }
    j.outcome = j.hit           ? halfcut_outcome::through_point
                : split_even(j) ? halfcut_outcome::correct
                                : halfcut_outcome::unbalanced;
    return j;
}

} // namespace

halfcut_judgement judge_halfcut_files(std::FILE* fi, file_fault input_fault, std::FILE* fa,
                                      file_fault answer_fault)
{
    input_reader ri;
    if (fi) attach_input(&ri, fi, fi_buffer, sizeof fi_buffer);
    return judge(fi ? &ri : nullptr, input_fault, fa, answer_fault, unwatched{});
}

halfcut_judgement judge_halfcut_reader(input_reader* input, file_fault input_fault,
                                       std::FILE* answer, file_fault answer_fault,
                                       const input_observer* watch)
{
    if (!watch) return judge(input, input_fault, answer, answer_fault, unwatched{});
    return judge(input, input_fault, answer, answer_fault, watched{watch});
}

int halfcut(int argc, char* argv[], std::FILE* out)
{
    return halfcut(argc, argv, argv, out);
}

int halfcut(int argc, char* argv[], char* files[], std::FILE* out)
{
    if (argc != 3) {
        std::fputs("halfcut input_file competitor_answer", out);
        return 0;
    }

    // The score, then the comment, each on a line of its own; the path of an
    // answer file that cannot be opened stands on a line before the comment.
    // The path is data: written as it stands, never as a format.
    const halfcut_judgement j = judge_halfcut(files[1], files[2]);
    std::fputs(halfcut_score(j), out);
    std::fputc('\n', out);
    if (j.outcome == halfcut_outcome::no_answer_file) {
        std::fputs(argv[2], out);
        std::fputc('\n', out);
    }
    std::fputs(halfcut_comment(j).text, out);
    std::fputc('\n', out);
    return 0;
}
