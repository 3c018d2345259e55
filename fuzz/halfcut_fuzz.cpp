// halfcut on arbitrary input and answer files: every run must end with one
// outcome of the checker's table. When the input holds all its points, the
// verdict is a property of the two sets, not of their order: exchanging the
// sets, or reordering the points of a set, must not change the output, and
// neither must writing the same values again in another form.

#include "file_ptr.h"
#include "halfcut.h"
#include "numread.h"
#include "support.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

const char* const correct       = "10\nCorrect solution.\n";
const char* const incorrect     = "0\nIncorrect\n";
const char* const through_point = "0\nLine goes through a point\n";
const char* const ordinals[4]   = {"1st", "2nd", "3rd", "4th"};

bool in_table(const std::string& out, const std::string& answer_path)
{
    if (out == "halfcut input_file competitor_answer" || out == "0\nCannot open input.\n" ||
        out == "0\n" + answer_path + "\n no competitor_answer_file\n" || out == correct ||
        out == incorrect || out == through_point)
        return true;
    for (const char* o : ordinals) {
        if (out == std::string("0\nno competitor_") + o + " value\n" ||
            out == std::string("0\ncompetitor_") + o + " value is not a number\n")
            return true;
    }
    return false;
}

// A stream holding bytes, for reading them with the checker's own reader.
// A fresh one each time: a reused stream may still buffer the bytes of the
// last use, whatever happened to its file since.
file_ptr stream_of(const std::string& bytes)
{
    file_ptr f(std::tmpfile());
    if (f == nullptr) fuzz::fail("cannot make a stream");
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        fuzz::fail("cannot write the stream");
    std::rewind(f.get());
    return f;
}

struct point {
    double x, y;
};

struct point_set {
    long long n;
    std::vector<point> points;
};

// The two sets of an input that holds all its points: both counts and every
// point they announce read as values. False for any other input.
bool read_whole_input(const std::string& bytes, point_set (&sets)[2])
{
    const file_ptr owner = stream_of(bytes);
    static char buffer[text_buffer_size];
    text_reader reader;
    attach_reader(&reader, owner.get(), buffer, sizeof buffer);
    text_reader* f = &reader;
    for (point_set& set : sets) {
        set = {};
        if (read_count(f, &set.n) != read_status::value) return false;
        for (long long i = 0; i < set.n; ++i) {
            point p;
            if (read_double(f, &p.x) != read_status::value ||
                read_double(f, &p.y) != read_status::value)
                return false;
            set.points.push_back(p);
        }
    }
    return true;
}

std::string serialise(const point_set& first, const point_set& second)
{
    std::string text;
    char line[80];
    for (const point_set* set : {&first, &second}) {
        std::snprintf(line, sizeof line, "%lld\n", set->n);
        text += line;
        for (const point& p : set->points) {
            // %.17g gives back the same binary64, and inf, -inf, nan or -nan
            // for the others, all of which the reader takes.
            std::snprintf(line, sizeof line, "%.17g %.17g\n", p.x, p.y);
            text += line;
        }
    }
    return text;
}

std::string run(const fuzz::run_input& in, const std::string& input, std::string* answer_path)
{
    std::string input_path = fuzz::place("input", in.kind[0], input);
    *answer_path           = fuzz::place("answer", in.kind[1], in.parts[1]);
    std::string program = "halfcut", extra = "extra";
    std::vector<char*> argv = {program.data(), input_path.data(), answer_path->data(),
                               extra.data()};
    const int argc          = 3 + in.arg_delta;
    argv.resize(static_cast<std::size_t>(argc));
    argv.push_back(nullptr);
    const int status = halfcut(argc, argv.data(), fuzz::begin_output());
    fuzz::check(status == 0, "halfcut returned a status other than 0");
    return fuzz::capture();
}

// Another order of v, chosen by seed: rotated by seed / 2 + 1 places, and
// reversed when seed is odd (for a few sizes that is the same order again).
void reorder(std::vector<point>& v, std::size_t seed)
{
    if (v.size() < 2) return;
    std::vector<point> r(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        r[i] = v[(i + seed / 2 + 1) % v.size()];
    if (seed % 2 == 1) std::vector<point>(r.rbegin(), r.rend()).swap(r);
    v.swap(r);
}

// What the answer alone decides, from the four values as the reader gives
// them; empty when the verdict depends on the points.
std::string answer_verdict(const std::string& answer)
{
    const file_ptr owner = stream_of(answer);
    static char buffer[text_buffer_size];
    text_reader reader;
    attach_reader(&reader, owner.get(), buffer, sizeof buffer);
    text_reader* f = &reader;
    double v[4];
    for (int k = 0; k < 4; ++k) {
        const read_status status = read_double(f, &v[k]);
        if (status == read_status::end)
            return std::string("0\nno competitor_") + ordinals[k] + " value\n";
        if (status == read_status::not_a_number || std::isnan(v[k]))
            return std::string("0\ncompetitor_") + ordinals[k] + " value is not a number\n";
    }
    const bool direction_ok =
        (v[2] != 0 || v[3] != 0) && std::fabs(v[2]) <= 1 && std::fabs(v[3]) <= 1;
    const bool point_ok = std::fabs(v[0]) <= 1000 && std::fabs(v[1]) <= 1000;
    return direction_ok && point_ok ? "" : incorrect;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::run_input in = fuzz::split_input(data, size, 2);
    std::string answer_path;
    const std::string out = run(in, in.parts[0], &answer_path);
    if (!in_table(out, answer_path)) {
        std::fprintf(stderr, "output: %s\n", out.c_str());
        fuzz::fail("the output is not one of the table");
    }

    if (in.arg_delta != 0 || in.kind[0] != fuzz::file_kind::bytes ||
        in.kind[1] != fuzz::file_kind::bytes)
        return 0;
    const std::string decided = answer_verdict(in.parts[1]);
    if (decided.empty())
        fuzz::check(out == correct || out == incorrect || out == through_point,
                    "a valid line got an answer message");
    else if (out != decided) {
        std::fprintf(stderr, "output: %s\nexpected: %s\n", out.c_str(), decided.c_str());
        fuzz::fail("the answer's verdict differs from its values'");
    }

    // The points matter only once the answer is a valid line.
    point_set sets[2];
    if (!decided.empty() || !read_whole_input(in.parts[0], sets)) return 0;

    // A set of an odd number of points cannot be split evenly.
    if (out == correct)
        for (const point_set& set : sets)
            fuzz::check(set.n <= 0 || set.n % 2 == 0, "an odd set was split evenly");

    fuzz::check(run(in, serialise(sets[0], sets[1]), &answer_path) == out,
                "writing the points again changed the output");
    fuzz::check(run(in, serialise(sets[1], sets[0]), &answer_path) == out,
                "exchanging the sets changed the output");
    reorder(sets[0].points, size);
    reorder(sets[1].points, size / 3);
    fuzz::check(run(in, serialise(sets[0], sets[1]), &answer_path) == out,
                "reordering the points changed the output");
    return 0;
}
