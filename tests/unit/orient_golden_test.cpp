// Golden test: ccw and extended_sum against the results the x87's long double
// gave on x86-64 Linux, stored with their cases in tests/data/ccw_golden.bin
// (made by tools/ccw_golden_gen; the format is in ccw_golden.h). It runs on
// every target: where long double is not double-extended (aarch64) or follows
// a precision control word (Windows), the differential test cannot, and this
// holds them to the same hardware results. Any difference fails, printed in
// hexfloat with the record's number.
//
// The file is data/ccw_golden.bin, relative to the working folder (CTest runs
// the test in tests/), or ORIENT_GOLDEN_FILE when set (e.g. to try an edited
// copy).
#include "ccw_corpus.h"
#include "ccw_golden.h"
#include "ccw_mistakes.h"
#include "doubles.h"
#include "orient.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace
{

// Fewer cases than this means a truncated or badly remade file.
constexpr std::size_t min_ccw_cases     = 100000;
constexpr std::size_t min_sum_cases     = 20000;
constexpr std::size_t min_per_kind      = 3000;  // cases of each corpus kind
constexpr std::size_t min_per_mistake   = 8000;  // cases each mistaken evaluation gets wrong
constexpr std::size_t min_sums_rounding = 10000; // sums that rounding once gets wrong
constexpr std::size_t min_past_bound    = 1000;  // binary64 wrong past 4.5u (ccw_mistakes.h)

struct golden {
    std::string path;
    std::string error; // empty when the file was read and is well formed
    golden_cases cases;
};

// Read once for all the tests.
const golden& file()
{
    static const golden g = [] {
        golden r;
        const char* env = std::getenv("ORIENT_GOLDEN_FILE");
        r.path          = env != nullptr && *env != 0 ? env : "data/ccw_golden.bin";
        r.error         = read_golden_file(r.path, &r.cases);
        if (!r.error.empty() && env == nullptr)
            r.error += " (run from tests/, or set ORIENT_GOLDEN_FILE)";
        return r;
    }();
    return g;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The file must hold what it was made to hold: enough cases of every kind, and
// of every mistake an evaluation is prone to, so that it cannot pass by
// having lost the hard ones.
TEST(OrientGolden, FileIsComplete)
{
    const golden& g = file();
    ASSERT_EQ(g.error, "");
    EXPECT_GE(g.cases.ccws.size(), min_ccw_cases) << g.path;
    EXPECT_GE(g.cases.sums.size(), min_sum_cases) << g.path;
    std::size_t per_kind[ccw_kind_count] = {}, wrong[ccw_mistake_count] = {}, past_bound = 0;
    for (const golden_ccw& r : g.cases.ccws) {
        ++per_kind[static_cast<int>(r.kind)];
        for (int f = 0; f < ccw_mistake_count; ++f)
            wrong[f] += r.mistakes >> f & 1;
        // Binary64 is correctly rounded on every target, so the margin is
        // computed here rather than taken from the file.
        past_bound += (r.mistakes & mistake_binary64) != 0 && binary64_margin(r.c) > 4.5;
    }
    for (int k = 0; k < ccw_kind_count; ++k)
        EXPECT_GE(per_kind[k], min_per_kind) << ccw_kind_name(static_cast<ccw_kind>(k));
    for (int f = 0; f < ccw_mistake_count; ++f)
        EXPECT_GE(wrong[f], min_per_mistake)
            << "cases that " << ccw_mistake_name(f) << " gets wrong";
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    // A filter looser than its proof allows must fail here on every target.
    EXPECT_GE(past_bound, min_past_bound) << "cases binary64 gets wrong past 4.5u";
    // Binary64 addition is correctly rounded on every target: this one is
    // counted here rather than taken from the file.
    std::size_t rounded_once = 0;
    for (const golden_sum& s : g.cases.sums)
        rounded_once += !same_bits(s.a + s.b, s.sum);
    EXPECT_GE(rounded_once, min_sums_rounding) << "sums that rounding once gets wrong";
#else
    // On the x87 binary64 expressions are evaluated in double-extended: the
    // two counts above need binary64 evaluation, and the other targets make
    // them on the same file.
    static_cast<void>(past_bound);
#endif
}

using ccw_fn = int (*)(double, double, double, double, double, double);

// Every orientation record through f, each difference reported.
void expect_ccw_matches_file(const char* name, ccw_fn f)
{
    const golden& g = file();
    ASSERT_EQ(g.error, "");
    ASSERT_GE(g.cases.ccws.size(), min_ccw_cases) << g.path;
    const auto start       = std::chrono::steady_clock::now();
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < g.cases.ccws.size(); ++i) {
        const golden_ccw& r = g.cases.ccws[i];
        const ccw_case& c   = r.c;
        const int got       = f(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2);
        if (got != r.sign && mismatches++ < 20) {
            ADD_FAILURE() << "orientation record " << i + 1 << " (" << ccw_kind_name(r.kind)
                          << "): " << name << ccw_case_text(c) << " = " << got << ", expected "
                          << r.sign;
        }
    }
    std::printf("%s: %zu orientation cases in %.3f s, %zu mismatches\n", name, g.cases.ccws.size(),
                seconds_since(start), mismatches);
    EXPECT_EQ(mismatches, 0u);
}

// ccw takes the hardware's double-extended arithmetic where it has it, the
// emulation elsewhere: both must give the file's signs on every target.
TEST(OrientGolden, CcwMatchesFile)
{
    expect_ccw_matches_file("ccw", ccw);
    expect_ccw_matches_file("ccw_emulated", ccw_emulated);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
unsigned short x87_control()
{
    unsigned short cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

void set_x87_control(unsigned short cw)
{
    __asm__ volatile("fldcw %0" : : "m"(cw));
}

// Some runtimes (msvcrt among them) start threads with the x87 at 53-bit
// precision, where long double arithmetic rounds every result twice: ccw must
// see it and still give the file's signs.
TEST(OrientGolden, CcwMatchesFileWithTheX87At53Bits)
{
    const unsigned short pc_mask = 0x0300, pc_53 = 0x0200;
    const unsigned short old = x87_control();
    set_x87_control(static_cast<unsigned short>((old & ~pc_mask) | pc_53));
    expect_ccw_matches_file("ccw, x87 at 53 bits", ccw);
    set_x87_control(old);
}
#endif

TEST(OrientGolden, ExtendedSumMatchesFile)
{
    const golden& g = file();
    ASSERT_EQ(g.error, "");
    ASSERT_GE(g.cases.sums.size(), min_sum_cases) << g.path;
    const auto start       = std::chrono::steady_clock::now();
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < g.cases.sums.size(); ++i) {
        const golden_sum& s = g.cases.sums[i];
        const double got    = extended_sum(s.a, s.b);
        if (!same_bits(got, s.sum) && mismatches++ < 20) {
            ADD_FAILURE() << "sum record " << i + 1 << ": extended_sum(" << hexfloat(s.a) << ", "
                          << hexfloat(s.b) << ") = " << hexfloat(got) << ", expected "
                          << hexfloat(s.sum);
        }
    }
    std::printf("%zu sums in %.3f s, %zu mismatches\n", g.cases.sums.size(), seconds_since(start),
                mismatches);
    EXPECT_EQ(mismatches, 0u);
}

} // namespace
