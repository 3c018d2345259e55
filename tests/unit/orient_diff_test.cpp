// Differential test: ccw, its emulation alone and extended_sum against the
// x87's long double, on the fixed corpus of ccw_corpus.h. Built only where
// long double is the x87 format (x86-64 Linux). Any difference fails, printed in hexfloat with the
// case's index.
//
// The normal run takes 1,000,000 orientation cases and 100,000 sums. For a
// long run set ORIENT_DIFF_CASES, e.g. ORIENT_DIFF_CASES=100000000 (the sums
// are a tenth of that count):
//   ORIENT_DIFF_CASES=100000000 build/test/tests/orient_diff_test
//
// It also counts the cases where evaluations that are easy to write by
// mistake (ccw_mistakes.h) give another sign than the reference: all in
// binary64, a fused multiply-add (as contraction produces), and differences
// rounded once instead of twice. The corpus must hold many of each, or it
// could not tell them apart.
#include "ccw_corpus.h"
#include "ccw_mistakes.h"
#include "ccw_reference.h"
#include "doubles.h"
#include "orient.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace
{

using u64 = std::uint64_t;

u64 case_count()
{
    const char* s = std::getenv("ORIENT_DIFF_CASES");
    if (s == nullptr || *s == 0) return 1000000;
    char* end                  = nullptr;
    const unsigned long long n = std::strtoull(s, &end, 10);
    if (*end != 0 || n == 0) {
        ADD_FAILURE() << "ORIENT_DIFF_CASES must be a positive count, not '" << s << "'";
        return 0;
    }
    return n;
}

// Fails loudly unless the reference really runs in double-extended.
::testing::AssertionResult reference_ready()
{
    if (reference_is_extended()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "THE LONG DOUBLE REFERENCE DOES NOT RUN IN "
                                            "DOUBLE-EXTENDED: the x87 precision control "
                                            "or rounding mode is not the default (64 bits, "
                                            "nearest), or the compiler narrowed the "
                                            "casts. No comparison with it means anything.";
}

TEST(OrientDiff, ReferenceIsExtended)
{
    EXPECT_TRUE(reference_ready());
}

TEST(OrientDiff, CcwMatchesReference)
{
    ASSERT_TRUE(reference_ready());
    const u64 n = case_count();
    ASSERT_GT(n, 0u);
    const auto start = std::chrono::steady_clock::now();
    u64 mismatches = 0, binary64_differs = 0, fused_differs = 0, single_differs = 0;
    u64 past_bound               = 0; // binary64 wrong, and past 4.5u of |t1| + |t2|
    double widest_margin         = 0;
    u64 per_kind[ccw_kind_count] = {};
    for (u64 i = 0; i < n; ++i) {
        const ccw_case c = ccw_corpus_case(i);
        const int want   = reference_ccw(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2);
        // ccw's own slow path is the x87 here: the emulation, which the
        // targets without one take, is held to the reference on its own.
        const int got      = ccw(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2);
        const int emulated = ccw_emulated(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2);
        if (got != want || emulated != want) {
            const ccw_kind kind = ccw_corpus_kind(i);
            if (mismatches++ < 20) {
                ADD_FAILURE() << "case " << i << " (" << ccw_kind_name(kind) << "): ccw"
                              << ccw_case_text(c) << " = " << got << ", ccw_emulated " << emulated
                              << ", reference " << want;
            }
            ++per_kind[static_cast<int>(kind)];
        }
        const unsigned mistakes = ccw_mistakes(c, want);
        if ((mistakes & mistake_binary64) != 0) {
            ++binary64_differs;
            const double margin = binary64_margin(c);
            past_bound += margin > 4.5;
            if (margin > widest_margin) widest_margin = margin;
        }
        fused_differs += (mistakes & mistake_fused) != 0;
        single_differs += (mistakes & mistake_rounded_once) != 0;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu orientation cases in %.2f s; another sign than the reference from: "
                "binary64 %llu, fused multiply-add %llu, differences rounded once %llu\n",
                static_cast<unsigned long long>(n), seconds,
                static_cast<unsigned long long>(binary64_differs),
                static_cast<unsigned long long>(fused_differs),
                static_cast<unsigned long long>(single_differs));
    std::printf("  binary64 wrong past 4.5u of |t1| + |t2|: %llu, widest %.3fu\n",
                static_cast<unsigned long long>(past_bound), widest_margin);
    for (int k = 0; k < ccw_kind_count; ++k) {
        if (per_kind[k] != 0) {
            std::printf("  mismatches among %s: %llu\n", ccw_kind_name(static_cast<ccw_kind>(k)),
                        static_cast<unsigned long long>(per_kind[k]));
        }
    }
    EXPECT_EQ(mismatches, 0u);
    // Each mistaken evaluation must be caught many times over (at least 0.5%).
    EXPECT_GE(binary64_differs, n / 200);
    EXPECT_GE(fused_differs, n / 200);
    EXPECT_GE(single_differs, n / 200);
    // The filter's constant (6u) is proven safe down to 5.01u; binary64's
    // errors reach near 5u, and the corpus must hold such cases, or a filter
    // loosened below its proof would pass (at least 0.5% past 4.5u).
    EXPECT_GE(past_bound, n / 200);
}

TEST(OrientDiff, ExtendedSumMatchesReference)
{
    ASSERT_TRUE(reference_ready());
    const u64 n = case_count() / 10;
    ASSERT_GT(n, 0u);
    u64 mismatches = 0, single_differs = 0;
    for (u64 i = 0; i < n; ++i) {
        const sum_case s  = sum_corpus_case(i);
        const double want = reference_extended_sum(s.a, s.b);
        const double got  = extended_sum(s.a, s.b);
        if (!same_bits(got, want) && mismatches++ < 20) {
            ADD_FAILURE() << "sum " << i << ": extended_sum(" << hexfloat(s.a) << ", "
                          << hexfloat(s.b) << ") = " << hexfloat(got) << ", reference "
                          << hexfloat(want);
        }
        single_differs += !same_bits(s.a + s.b, want);
    }
    std::printf("%llu sums; rounded once they differ from the reference in %llu\n",
                static_cast<unsigned long long>(n),
                static_cast<unsigned long long>(single_differs));
    EXPECT_EQ(mismatches, 0u);
    EXPECT_GE(single_differs, n / 10);
}

} // namespace
