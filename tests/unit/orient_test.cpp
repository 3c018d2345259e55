// Unit table for ccw and extended_sum. Every expected value follows from the
// definition by hand (64-bit rounding of each step, then binary64); the
// comments give the working where it is not obvious.
#include "ccw_corpus.h"
#include "ccw_mistakes.h"
#include "doubles.h"
#include "orient.h"

#include <cfloat>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double max = DBL_MAX;

struct ccw_row {
    const char* name;
    double x0, y0, x1, y1, x2, y2;
    int expected;
};

// clang-format off
const ccw_row ccw_rows[] = {
    // name                                  x0                    y0                     x1                      y1                     x2                     y2                      expected
    {"left of the upward line x = 1",        0,                    0,                     1,                      0,                     1,                     1,                      +1},
    {"right of the upward line x = 1",       2,                    0,                     1,                      0,                     1,                     1,                      -1},
    {"collinear, equal products",            2,                    2,                     0,                      0,                     1,                     1,                       0},
    {"signed zeros count as zeros",          -0.0,                 -0.0,                  1,                      -0.0,                  1,                     1,                      +1},
    // Nearest binary64 values of (457.8, -527.8), (427, -497), (426.3, -496.3):
    // the 64-bit products keep the difference that binary64 rounds away (0).
    {"decimals binary64 calls collinear",    0x1.c9ccccccccccdp+8, -0x1.07e6666666666p+9, 427,                    -497,                  0x1.aa4cccccccccdp+8,  -0x1.f04cccccccccdp+8,  -1},
    // dx1 = -(1 + 2^-53 + 2^-80) rounds to the 64-bit tie 1 + 2^-53, then to
    // even: -1, so both products are 1 and v = 0. Rounding once gives
    // -(1 + 2^-52) and -1.
    {"difference rounded twice: collinear",  1,                    0,                     -0x1.0000002p-53,       1,                     0,                     1,                       0},
    {"difference rounded twice: left",       1,                    0,                     -0x1.0000002p-53,       0x1.0000000000001p+0,  0,                     1,                      +1},
    // All four differences are rounded twice onto 1 (in magnitude), so v = 0;
    // rounded once, two of them become 1 + 2^-52 and v = 2^-51, which is 2u of
    // |t1| + |t2|: a filter must not settle this.
    {"four differences rounded twice",       1,                    1,                     -0x1.0000002p-53,       -0x1.ffffffcp-54,      -0x1.ffffffcp-54,      -0x1.0000002p-53,        0},
    // x0 = y0 = 2^-53 + 2^-73, a little over half an ulp; x1 = A1, y1 = -B1,
    // x2 = -A2, y2 = B2 with the even significands pq, qs, pr, rs for
    // p = 2^26, q = 2^26 + 1551, r = 2^26 + 377108, s = 2^26 + 14000. Each
    // difference rounds to its 64-bit tie and then to the even A or B, so both
    // products are pqrs 2^-104: 0. Binary64 rounds each the other way, |t1|
    // down and |t2| up (t1 below and t2 above a midpoint of its own), and v is
    // -5 ulps of the products, 4.97u of |t1| + |t2|: a filter looser than
    // that settles it as -1. The second row is the same at other scales.
    {"four roundings apart",                 0x1.00001p-53,        0x1.00001p-53,         0x1.000183cp+0,         -0x1.000f2fd4b545p+0,  -0x1.017045p+0,        0x1.017e04aaef5cp+0,     0},
    {"four roundings apart, other scales",   0x1.00001p-43,        0x1.00001p-57,         0x1.0032fe4p+10,        -0x1.0040acf92c13p-4,  -0x1.011033p+10,       0x1.011ded897944p-4,     0},
    // P = dx1 * dy2 is odd with 65 bits, a tie at 64 bits; Q = dy1 * dx2 is
    // P - 1 (first row) or P + 1 (second), and even in 64 bits, so ties to
    // even make P equal to Q although the exact cross product is +1 or -1.
    {"product tie rounds down to even",      0,                    0,                     0x1.00003039p+32,       0x1p+12,               0x1.00004e4205a86p+52, 0x1.00001e09p+32,        0},
    {"product tie rounds up to even",        0,                    0,                     0x1.00003039p+32,       0x1p+12,               0x1.0000423003625p+52, 0x1.000011f7p+32,        0},
    // F77 * F75 - F76^2 = 1 exactly, but both products round to the same 64 bits.
    {"consecutive Fibonacci numbers",        0,                    0,                     0x1.3a3a1c2360515p+52,  0x1.8467ea86112a6p+51, 0x1.8467ea86112a6p+51, 0x1.e0189b815ef08p+50,   0},
    // Specials follow IEEE arithmetic in double-extended.
    {"infinite difference",                  0,                    0,                     inf,                    0,                     0,                     1,                      +1},
    {"negative infinite difference",         0,                    0,                     -inf,                   0,                     0,                     1,                      -1},
    {"infinity times zero is NaN",           0,                    0,                     inf,                    0,                     1,                     0,                       0},
    {"infinity minus infinity is NaN",       0,                    0,                     inf,                    inf,                   1,                     1,                       0},
    {"infinity minus minus infinity",        0,                    0,                     inf,                    -inf,                  1,                     1,                      +1},
    {"difference of infinities is NaN",      inf,                  0,                     inf,                    0,                     0,                     1,                       0},
    {"NaN coordinate",                       nan,                  0,                     1,                      0,                     1,                     1,                       0},
    {"NaN last coordinate",                  0,                    0,                     1,                      0,                     1,                     nan,                     0},
    // p2 = 1e300 * 1e300 is finite in double-extended, so inf - p2 = inf.
    {"infinity minus product past binary64", 0,                    0,                     inf,                    1e300,                 1e300,                 1,                      +1},
    // 2e600 - 1e600: binary64 would give inf - inf.
    {"products past binary64",               0,                    0,                     1e300,                  1e300,                 1e300,                 2e300,                  +1},
    {"difference overflows",                 -max,                 0,                     max,                    0,                     0,                     1,                      +1},
    // dx1 = DBL_MAX + 2^970 - 2^958 rounds to the 64-bit tie 2^1024 - 2^970,
    // then to even: infinity; dy2 = 0, so inf * 0. Once rounded it is DBL_MAX and -1.
    {"overflow edge rounds to infinity",     -0x1.ffep+969,        0,                     max,                    1,                     0,                     0,                       0},
    // DBL_MAX + 2^970 - 2^960 is a 64-bit value below the tie: DBL_MAX.
    {"just below the overflow edge",         -0x1.ff8p+969,        0,                     max,                    1,                     0,                     0,                      -1},
    // Products below 2^-1022 round onto the subnormal grid (spacing 2^-1074).
    {"product of the least subnormal",       0,                    0,                     0x1p-537,               0,                     0,                     0x1p-537,               +1},
    {"product half the least subnormal",     0,                    0,                     0x1p-537,               0,                     0,                     0x1p-538,                0},
    {"product far below the subnormals",     0,                    0,                     0x1p-540,               0,                     0,                     0x1p-540,                0},
    // (1 + 2^-26)(1 - 2^-26 + 2^-52) = 1 + 2^-78: 64 bits give the tie
    // 2^-1075, which rounds to even, zero. Rounding once gives 2^-1074.
    {"product rounded twice to zero",        0,                    0,                     0x1.0000004p-538,       0,                     0,                     0x1.ffffff8000002p-538,  0},
    // (1 + 2^-31)(1 + 2^-32) = 1 + 2^-31 + 2^-32 + 2^-63 fits 64 bits: above the tie.
    {"product just above half the least",    0,                    0,                     0x1.00000002p-538,      0,                     0,                     0x1.00000001p-537,      +1},
    // (1 - 2^-45)(1 + 2^-45) = 1 - 2^-90: below the tie, zero.
    {"product just below half the least",    0,                    0,                     0x1.fffffffffffp-539,   0,                     0,                     0x1.000000000008p-537,   0},
    {"subnormal inputs",                     0,                    0,                     0x1p-1074,              0,                     0,                     0x1p-1074,               0},
    {"subnormal times a large difference",   0,                    0,                     0x1p-1074,              0,                     0,                     0x1p+60,                +1},
    // 2^-1020 (1 + 2^-52) - 2^-1020: both products normal, their difference subnormal.
    {"difference of products is subnormal",  0,                    0,                     0x1.0000000000001p-510, 0x1p-510,              0x1p-510,              0x1p-510,               +1},
    // p1 = (2^21 + 1)(2^42 - 2^21 + 1) 2^-1138 = 2^-1075 (1 + 2^-63), just above
    // the tie, and p2 = (2^32 - 1)(2^32 + 1) 2^-1203 sits 65 places lower: the
    // difference is a hair above the 64-bit tie between p1 and 2^-1075, so it
    // rounds back to p1, and then to 2^-1074.
    {"sticky bit above a tie",               0,                    0,                     0x1.00000800p-548,      0x1.fffffffep-571,     0x1.00000001p-569,     0x1.fffff000008p-528,   +1},
    // p1 as above minus a p2 = 2^-1300 far below it: still p1 at 64 bits.
    {"far smaller product subtracted",       0,                    0,                     0x1.00000800p-548,      0x1p-650,              0x1p-650,              0x1.fffff000008p-528,   +1},
};
// clang-format on

TEST(Ccw, Table)
{
    for (const ccw_row& r : ccw_rows) {
        const std::string at = ccw_case_text({r.x0, r.y0, r.x1, r.y1, r.x2, r.y2});
        const int got        = ccw(r.x0, r.y0, r.x1, r.y1, r.x2, r.y2);
        EXPECT_EQ(got, r.expected) << r.name << ": ccw" << at;
        // Exchanging the line's points negates v exactly.
        const int swapped = ccw(r.x0, r.y0, r.x2, r.y2, r.x1, r.y1);
        EXPECT_EQ(swapped, -r.expected) << r.name << ", points 1 and 2 exchanged: ccw" << at;
        // Equal line points give equal products.
        EXPECT_EQ(ccw(r.x0, r.y0, r.x1, r.y1, r.x1, r.y1), 0)
            << r.name << ", point 2 := point 1: ccw" << at;
        EXPECT_EQ(ccw(r.x0, r.y0, r.x2, r.y2, r.x2, r.y2), 0)
            << r.name << ", point 1 := point 2: ccw" << at;
    }
}

// The rows about rounding only prove something if binary64 disagrees there.
TEST(Ccw, RoundingRowsDifferFromBinary64)
{
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
    GTEST_SKIP() << "binary64 expressions are evaluated in double-extended here (the x87): "
                    "no binary64 evaluation to hold the rows against";
#endif
    for (const char* name :
         {"decimals binary64 calls collinear", "difference rounded twice: collinear",
          "difference rounded twice: left", "four differences rounded twice",
          "four roundings apart", "four roundings apart, other scales", "products past binary64",
          "product rounded twice to zero"}) {
        bool found = false;
        for (const ccw_row& r : ccw_rows) {
            if (std::strcmp(r.name, name) != 0) continue;
            found = true;
            EXPECT_NE(binary64_ccw(r.x0, r.y0, r.x1, r.y1, r.x2, r.y2), r.expected) << name;
        }
        EXPECT_TRUE(found) << name;
    }
}

// The filter of ccw settles a case when |v| exceeds 6u of |t1| + |t2| (its
// proof in halfcut/orient.cpp needs at least 5.01u). These rows, where
// binary64 is wrong, sit at 4.97u: any looser filter fails them.
TEST(Ccw, RowsPastTheFilterBound)
{
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
    GTEST_SKIP() << "binary64 expressions are evaluated in double-extended here (the x87): "
                    "no binary64 evaluation to hold the rows against";
#endif
    for (const char* name : {"four roundings apart", "four roundings apart, other scales"}) {
        bool found = false;
        for (const ccw_row& r : ccw_rows) {
            if (std::strcmp(r.name, name) != 0) continue;
            found = true;
            EXPECT_GT(binary64_margin({r.x0, r.y0, r.x1, r.y1, r.x2, r.y2}), 4.5) << name;
        }
        EXPECT_TRUE(found) << name;
    }
}

struct sum_row {
    const char* name;
    double a, b;
    double expected;
};

// clang-format off
const sum_row sum_rows[] = {
    // name                              a                      b                 expected
    // 1 + 2^-53 + 2^-80 rounds to the 64-bit tie 1 + 2^-53, then to even;
    // binary64 alone gives 1 + 2^-52.
    {"tie after 64 bits, even below",    1,                     0x1.0000002p-53,   1},
    {"tie after 64 bits, negative",      -1,                    -0x1.0000002p-53, -1},
    // 1 + 2^-52 + 2^-53 - 2^-80: the tie again, now even above; binary64 gives 1 + 2^-52.
    {"tie after 64 bits, even above",    0x1.0000000000001p+0,  0x1.ffffffcp-54,  0x1.0000000000002p+0},
    {"exact tie",                        1,                     0x1p-53,           1},
    {"far smaller operand",              1,                     0x1p-1074,         1},
    {"far smaller operand subtracted",   0x1.0000000000001p+0,  -0x1p-1074,       0x1.0000000000001p+0},
    {"cancellation below 2^53",          0x1p+60,               -1,               0x1p+60},
    {"carry into the next binade",       0x1.fffffffffffffp+52, 1,                0x1p+53},
    {"subnormal result",                 DBL_MIN,               -0x1p-1074,       0x0.fffffffffffffp-1022},
    {"subnormal operands",               0x1p-1074,             0x1p-1074,        0x1p-1073},
    {"line point of the decimal answer", 427,                   -0.7,             0x1.aa4cccccccccdp+8},
    // DBL_MAX + 2^970 is the binary64 tie: even is 2^1024, infinity.
    {"overflow tie",                     max,                   0x1p+970,         inf},
    // DBL_MAX + 2^970 - 2^958 rounds to that tie in 64 bits; binary64 alone gives DBL_MAX.
    {"overflow after 64 bits",           max,                   0x1.ffep+969,     inf},
    {"overflow after 64 bits, negative", -max,                  -0x1.ffep+969,    -inf},
    {"just below the overflow edge",     max,                   0x1.ff8p+969,     max},
    {"overflow",                         max,                   max,              inf},
    {"zeros of opposite sign",           0.0,                   -0.0,             0.0},
    {"negative zeros",                   -0.0,                  -0.0,             -0.0},
    {"exact cancellation is +0",         1.5,                   -1.5,             0.0},
    {"negative zero and a number",       -0.0,                  5,                 5},
    {"infinity plus a number",           inf,                   max,              inf},
    {"negative infinity plus a number",  -inf,                  1,                -inf},
    {"opposite infinities",              inf,                   -inf,             nan},
    {"NaN",                              nan,                   1,                nan},
};
// clang-format on

TEST(ExtendedSum, Table)
{
    for (const sum_row& r : sum_rows) {
        const double got = extended_sum(r.a, r.b);
        EXPECT_TRUE(same_bits(got, r.expected))
            << r.name << ": extended_sum(" << hexfloat(r.a) << ", " << hexfloat(r.b)
            << ") = " << hexfloat(got) << ", expected " << hexfloat(r.expected);
        const double swapped = extended_sum(r.b, r.a);
        EXPECT_TRUE(same_bits(swapped, r.expected))
            << r.name << ", operands exchanged: " << hexfloat(swapped);
    }
}

} // namespace
