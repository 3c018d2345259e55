#include "ccw_corpus.h"
#include "doubles.h"
#include "halfcut.h"
#include "kit_report.h"
#include "numread.h"
#include "orient.h"
#include "scratch.h"
#include "solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Writes bytes to a file of that name in the working folder.
void write_file(const char* path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string answer_text(const double a[4])
{
    return hexfloat(a[0]) + " " + hexfloat(a[1]) + " " + hexfloat(a[2]) + " " + hexfloat(a[3]);
}

// What halfcut itself says: judge_halfcut on the input and the answer written
// with 17 significant digits (which read back exactly).
bool judged_correct(const char* input, const double a[4])
{
    char text[160];
    std::snprintf(text, sizeof text, "%.17g %.17g %.17g %.17g\n", a[0], a[1], a[2], a[3]);
    write_file("solve_test_answer", text);
    return judge_halfcut(input, "solve_test_answer").outcome == halfcut_outcome::correct;
}

halfcut_points read_points(const char* path)
{
    halfcut_points p;
    int over = 0;
    EXPECT_TRUE(read_halfcut_points(path, &p, &over));
    EXPECT_EQ(over, -1);
    return p;
}

// halfcut_accepts is the solver's judge: it must agree with halfcut's on
// every answer, valid or not, through a point or not.
TEST(HalfcutAccepts, AgreesWithJudgeHalfcut)
{
    std::mt19937_64 rng(7);
    auto small = [&] { return static_cast<double>(static_cast<int>(rng() % 7) - 3); };
    auto any   = [&] { return std::uniform_real_distribution<double>(-1200, 1200)(rng); };
    const double specials[] = {
        0, -0.0, 1, -1, 1000, -1000, 1.0000000000000002, -1000.0000000000001, nan, 1e-300};
    int correct = 0;
    for (int round = 0; round < 400; ++round) {
        // Small integer points (many on the lines tried), a count above the
        // points present now and then, so that points at (0, 0) join in.
        std::string input;
        for (int j = 0; j < 2; ++j) {
            const int n       = static_cast<int>(rng() % 5),
                      present = round % 5 == 0 && j == 1 ? n / 2 : n;
            input += std::to_string(n);
            for (int i = 0; i < present; ++i)
                input += " " + std::to_string(small()) + " " + std::to_string(small());
            input += "\n";
            if (present < n) break;
        }
        write_file("solve_test_input", input);
        const halfcut_points points   = read_points("solve_test_input");
        const halfcut_solution solved = solve_halfcut_points(points);
        for (int k = 0; k < 10; ++k) {
            double a[4];
            if (k == 0 && solved.status == solve_status::found) { // an answer likely accepted
                std::copy(solved.answer, solved.answer + 4, a);
            } else {
                for (double& v : a) {
                    const unsigned pick = static_cast<unsigned>(rng() % 10);
                    v                   = pick < 5   ? small()
                                          : pick < 8 ? any() / (pick == 7 ? 1000 : 1)
                                                     : specials[rng() % 10];
                }
            }
            const bool want = judged_correct("solve_test_input", a);
            correct += want;
            EXPECT_EQ(halfcut_accepts(points, a), want)
                << "input " << input << "answer " << answer_text(a);
        }
    }
    EXPECT_GT(correct, 100); // the comparison covered accepted answers too
}

// solve prints each value as the shortest decimal (std::to_chars) and reads
// it back from memory with halfcut's number reader: that must give the value
// printed, as halfcut's reading of the same bytes in a file does.
TEST(SolveReadBack, ShortestDecimalsReadBackExactly)
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> box(-1000, 1000), step(-1, 1);
    std::string text;
    std::vector<double> values = {0,
                                  1,
                                  -1,
                                  1000,
                                  -1000,
                                  0.1,
                                  1e-300,
                                  5e-324,
                                  -2.2250738585072014e-308,
                                  999.9999999999999,
                                  0.30000000000000004};
    for (int k = 0; k < 20000; ++k)
        values.push_back(k % 2 ? box(rng)
                               : step(rng) * std::ldexp(1.0, -static_cast<int>(rng() % 60)));
    for (double v : values) {
        char digits[32];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
        text += ' ';
    }
    std::FILE* f = scratch_file();
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    static char file_buffer[text_buffer_size], memory_buffer[text_buffer_size];
    text_reader from_file, from_memory;
    attach_reader(&from_file, f, file_buffer, sizeof file_buffer);
    attach_memory_reader(&from_memory, text.data(), text.size(), memory_buffer,
                         sizeof memory_buffer);
    for (double v : values) {
        double by_file = 0, by_memory = 0;
        ASSERT_EQ(read_double(&from_file, &by_file), read_status::value);
        ASSERT_EQ(read_double(&from_memory, &by_memory), read_status::value);
        ASSERT_EQ(hexfloat(by_file), hexfloat(v));
        ASSERT_EQ(hexfloat(by_memory), hexfloat(v));
    }
    std::fclose(f);
}

// The premise of solve_reason::on_every_line: halfcut's ccw is 0 for a NaN
// point, and for a point infinite in both coordinates, whatever the line.
TEST(SolveProof, PointOnEveryLine)
{
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> box(-1000, 1000), step(-1, 1);
    const double points[][2] = {{nan, 0},    {0, nan},    {nan, nan},   {inf, inf},
                                {inf, -inf}, {-inf, inf}, {-inf, -inf}, {nan, inf}};
    for (const auto& p : points) {
        for (int k = 0; k < 2000; ++k) {
            const double px = box(rng), py = box(rng), vx = k % 3 == 0 ? 0 : step(rng),
                         vy = step(rng);
            const double qx = extended_sum(px, vx), qy = extended_sum(py, vy);
            ASSERT_EQ(ccw(p[0], p[1], px, py, qx, qy), 0)
                << hexfloat(p[0]) << " " << hexfloat(p[1]) << " line " << hexfloat(px) << " "
                << hexfloat(py) << " " << hexfloat(vx) << " " << hexfloat(vy);
        }
    }
}

struct solve_case {
    const char* name;
    const char* input;
    solve_status status;
    solve_reason reason;
    int set;         // for the reasons with a set
    long long count; // odd_set, majority, too_many: the count; on_every_line: the index
};

const solve_case solve_cases[] = {
    // name                          input                                           status reason
    // set count
    {"both_sets_empty", "0 0", solve_status::found, solve_reason::none, 0, 0},
    {"empty_file", "", solve_status::found, solve_reason::none, 0, 0},
    {"one_set_empty", "4 1 1 -1 -1 3 0 0 7", solve_status::found, solve_reason::none, 0, 0},
    {"four_points", "2 0 1 0 -1 2 1 1 1 -1", solve_status::found, solve_reason::none, 0, 0},
    {"sets_share_their_points", "2 1 0 -1 0 2 1 0 -1 0", solve_status::found, solve_reason::none, 0,
     0},
    {"all_on_one_line", "2 -1 0 1 0 2 -2 0 2 0", solve_status::found, solve_reason::none, 0, 0},
    {"point_weighs_half", "4 5 5 5 5 1 0 -1 0", solve_status::found, solve_reason::none, 0, 0},
    {"missing_point_at_origin", "2 1 1 -1 -1 2 5 5", solve_status::found, solve_reason::none, 0, 0},
    {"reading_stops_at_text", "2 0 1 x 5 5 5", solve_status::found, solve_reason::none, 0, 0},
    {"infinite_x_within_reach", "2 inf 0.5 1 1 0", solve_status::found, solve_reason::none, 0, 0},
    // Once given up on: each has an answer that exact arithmetic and halfcut
    // accept, found now by the search over the points' own directions.
    // The valid directions span a degree around the duplicated point.
    {"narrow_directions_at_a_duplicate", "4 -19 -21 -19 -21 -23 -22 -6 -18 0", solve_status::found,
     solve_reason::none, 0, 0},
    // Only a steep line from the box towards the points splits them.
    {"far_points_reached_from_the_box", "2 10000000.0 10000000.0 10000000.0 10000001.0 0",
     solve_status::found, solve_reason::none, 0, 0},
    // 3e-300 apart next to 2e-10: the gap must be found in its own scale.
    {"tiny_gap_beside_a_larger_one", "4 0 0 3e-300 0 0 -2e-10 0 0 0", solve_status::found,
     solve_reason::none, 0, 0},
    {"subnormal_points", "2 1e-323 -1.5e-323 1e-323 0 2 0 0 0 2.5e-323", solve_status::found,
     solve_reason::none, 0, 0},
    {"odd_first_set", "3 0 1 0 -1 2 2", solve_status::impossible, solve_reason::odd_set, 0, 3},
    {"odd_second_set", "2 0 1 0 -1 1 5 5", solve_status::impossible, solve_reason::odd_set, 1, 1},
    {"odd_by_missing_points", "2 1 1 -1 -1 9223372036854775807", solve_status::impossible,
     solve_reason::odd_set, 1, 9223372036854775807},
    {"majority_point", "4 1 1 1 1 1 1 2 2 0", solve_status::impossible, solve_reason::majority, 0,
     3},
    {"majority_of_signed_zeros", "0 4 -0 0 0 0 0 -0 1 1", solve_status::impossible,
     solve_reason::majority, 1, 3},
    {"majority_by_a_huge_count", "1000000000000000 1 1", solve_status::impossible,
     solve_reason::majority, 0, 999999999999999},
    {"nan_point", "2 nan 0 1 1 0", solve_status::impossible, solve_reason::on_every_line, 0, 1},
    {"doubly_infinite_point", "0 2 1 1 inf -inf", solve_status::impossible,
     solve_reason::on_every_line, 1, 2},
    // Never a wrong "impossible": these have no answer, but nothing proves it.
    {"collinear_gaps_apart", "2 -2 0 -1 0 2 1 0 2 0", solve_status::not_found,
     solve_reason::no_line, 0, 0},
    {"cut_misses_the_box", "2 4999 0 5001 0 2 4999 1000000 5001 1000000", solve_status::not_found,
     solve_reason::no_line, 0, 0},
    {"infinite_points_too_far_apart", "2 inf 0 inf 5 0", solve_status::not_found,
     solve_reason::no_line, 0, 0},
    // So far out that x - px rounds to x for both points of every line in
    // the box: halfcut's ccw gives 0, though the point is not on the line.
    {"huge_coordinates", "2 1e300 1e300 -1e300 -1e300 2 1e300 -1e300 -1e300 1e300",
     solve_status::impossible, solve_reason::on_every_line, 0, 1},
    {"huge_point_last", "4 1 1 -1 -1 2 2 -2 -2 4 1 -1 -1 1 5 5 -1e19 -1e19",
     solve_status::impossible, solve_reason::on_every_line, 1, 4},
    // 2^63 itself is not beyond: below it the doubles lie 1024 apart, and a
    // difference rounds off it.
    {"coordinates_at_two_to_the_63", "2 9223372036854775808 9223372036854775808 -1 -1 0",
     solve_status::found, solve_reason::none, 0, 0},
};

class Solve : public ::testing::TestWithParam<solve_case>
{
};

TEST_P(Solve, Outcome)
{
    const solve_case& c = GetParam();
    write_file("solve_test_input", c.input);
    const halfcut_solution s = solve_halfcut_file("solve_test_input");
    ASSERT_EQ(s.status, c.status) << s.line;
    EXPECT_EQ(s.reason, c.reason);
    if (c.status == solve_status::found) {
        // The line as printed reads back to the answer, which halfcut accepts.
        double back[4];
        ASSERT_EQ(
            std::sscanf(s.line.c_str(), "%lf %lf %lf %lf", &back[0], &back[1], &back[2], &back[3]),
            4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(hexfloat(back[k]), hexfloat(s.answer[k]));
        EXPECT_TRUE(judged_correct("solve_test_input", s.answer)) << answer_text(s.answer);
    } else if (c.status == solve_status::impossible) {
        EXPECT_EQ(s.set, c.set);
        EXPECT_EQ(c.reason == solve_reason::on_every_line ? s.index : s.count, c.count);
    } else {
        EXPECT_GT(s.tried.directions, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Solve, ::testing::ValuesIn(solve_cases),
                         [](const ::testing::TestParamInfo<solve_case>& i) {
                             return std::string(i.param.name);
                         });

TEST(Solve, CutMissingTheBoxIsReportedSo)
{
    write_file("solve_test_input", "2 4999 0 5001 0 2 4999 1000000 5001 1000000");
    const halfcut_solution s = solve_halfcut_file("solve_test_input");
    EXPECT_GT(s.tried.common_gap, 0);
    EXPECT_EQ(s.tried.miss_box, s.tried.common_gap);
    EXPECT_TRUE(s.tried.exact_ran);
    EXPECT_FALSE(s.tried.exact_bound);
    EXPECT_EQ(s.tried.exact_cells, 0);
    EXPECT_EQ(s.tried.crowded + s.tried.narrow_cells, 0);
}

// What solve says when it finds nothing: each count takes the noun its
// number asks for, one as well as many, and the exact search says whether
// it ran, to its end or to its bound.
TEST(Solve, NotFoundReportAgreesInNumber)
{
    struct row {
        int directions;
        long long candidates, regions, cells, exact_cells;
        bool ran, bound;
        const char* lines;
    };
    const row rows[] = {
        {1, 1, 1, 1, 0, true, false,
         "the bisection tried 1 direction; 1 had lines splitting both sets, of which 0 missed the "
         "box [-1000, 1000]^2 of allowed points\n"
         "the exact search ran to its end, through 1 region of directions and 1 cell of lines: "
         "in exact arithmetic no line passes through none of the points, splits both sets and "
         "meets the box\n"
         "1 candidate answer was checked, 0 of them rejected by halfcut's arithmetic\n"},
        {2, 0, 6, 2, 2, true, true,
         "the bisection tried 2 directions; 1 had lines splitting both sets, of which 0 missed "
         "the box [-1000, 1000]^2 of allowed points\n"
         "the exact search stopped at its bound of 600,000,000 point evaluations, through 6 "
         "regions of directions and 2 cells of lines: 2 cells had lines valid in exact "
         "arithmetic, but halfcut's rounding rejected every answer tried there\n"
         "0 candidate answers were checked, 0 of them rejected by halfcut's arithmetic\n"},
        {2, 0, 0, 0, 0, false, false,
         "the bisection tried 2 directions; 1 had lines splitting both sets, of which 0 missed "
         "the box [-1000, 1000]^2 of allowed points\n"
         "the exact search did not run: the input has points with an infinite coordinate, which "
         "halfcut finds off the line only when the line's two points straddle its finite "
         "coordinate\n"
         "0 candidate answers were checked, 0 of them rejected by halfcut's arithmetic\n"},
    };
    for (const row& r : rows) {
        halfcut_solution s;
        s.status            = solve_status::not_found;
        s.reason            = solve_reason::no_line;
        s.tried.directions  = r.directions;
        s.tried.common_gap  = 1;
        s.tried.candidates  = r.candidates;
        s.tried.regions     = r.regions;
        s.tried.cells       = r.cells;
        s.tried.exact_cells = r.exact_cells;
        s.tried.exact_ran   = r.ran;
        s.tried.exact_bound = r.bound;
        std::FILE* f        = scratch_file();
        ASSERT_NE(f, nullptr);
        report_solution(s, f);
        std::rewind(f);
        std::string text;
        for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
            text += static_cast<char>(c);
        std::fclose(f);
        EXPECT_EQ(text, std::string(r.lines) + "the input is not proven impossible\n");
    }
}

// A count of 10^15 is one weighted point, not 10^15 points.
TEST(ReadHalfcutPoints, MissingPointsAreOneWeight)
{
    write_file("solve_test_input", "1000000000000000 1 1");
    const halfcut_points p = read_points("solve_test_input");
    EXPECT_EQ(p.points[0].size(), 1u);
    EXPECT_EQ(p.origin[0], 999999999999999);
    EXPECT_EQ(p.total[0], 1000000000000000);
    EXPECT_EQ(p.total[1], 0);
}

TEST(Solve, MissingFileIsUnreadable)
{
    EXPECT_EQ(solve_halfcut_file("solve_test_no_such_file").status, solve_status::unreadable);
}

} // namespace
