#include "exact_int.h"
#include "exact_sign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

// exact_sign's binary64 filter and its own integer sum, against the big
// integers of exact_int.h (which tests/exact_oracle.py holds to exact
// rationals): a wrong sign from either path shows here.

namespace
{

// The sign of a[0]*b[0] + ... in exact_int: every a taken out the least
// exponent of the a, every b that of the b, so that the products share one
// power of two. |a| / 2^e < 2^2100, and so each product is below 2^4200.
int reference_sign(const std::vector<double>& a, const std::vector<double>& b)
{
    int ea = std::numeric_limits<int>::max(), eb = ea;
    for (std::size_t k = 0; k < a.size(); ++k) {
        ea = std::min(ea, exact_exponent(a[k]));
        eb = std::min(eb, exact_exponent(b[k]));
    }
    exact_int sum, x, y, p;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k] == 0 || b[k] == 0) continue;
        exact_of_double(&x, a[k], ea);
        exact_of_double(&y, b[k], eb);
        exact_mul(&p, x, y);
        exact_add(&sum, sum, p);
    }
    return exact_sign(sum);
}

std::string shown(const std::vector<double>& a, const std::vector<double>& b)
{
    std::string s;
    char text[80];
    for (std::size_t k = 0; k < a.size(); ++k) {
        std::snprintf(text, sizeof text, "%s%a * %a", k ? " + " : "", a[k], b[k]);
        s += text;
    }
    return s;
}

void expect_sign(const std::vector<double>& a, const std::vector<double>& b, int want,
                 const char* name)
{
    const int got = exact_sign(a.data(), b.data(), static_cast<int>(a.size()));
    EXPECT_EQ(got, want) << name << ": " << shown(a, b);
}

double lowest  = std::numeric_limits<double>::denorm_min();
double largest = std::numeric_limits<double>::max();

struct sign_case {
    const char* name;
    std::vector<double> a, b;
    int sign;
};

// Cases whose sign is plain by hand: ties, cancellations below every
// binary64 error bound, and products beyond binary64's range either way.
const sign_case cases[] = {
    {"empty", {}, {}, 0},
    {"x*y - y*x", {0.1, -0.3}, {0.3, 0.1}, 0},
    {"1 + 2^-60 - 1", {1, 0x1p-60, -1}, {1, 1, 1}, 1},
    {"1 - 2^-60 - 1", {1, -0x1p-60, -1}, {1, 1, 1}, -1},
    {"1e300*1e300 - 1e300*1e300", {1e300, -1e300}, {1e300, 1e300}, 0},
    {"overflowing products, one more", {largest, -largest, 0x1p-1074}, {largest, largest, 1}, 1},
    {"subnormal products underflow", {lowest, -lowest}, {0.5, 0.25}, 1},
    {"1e300*1e-300 beside 5e-324*0.5", {1e300, -1e300, lowest}, {1e-300, 1e-300, 0.5}, 1},
    {"0.1+0.2 is not 0.30000000000000004", {0.1, 0.2, -0.30000000000000004}, {1, 1, 1}, -1},
    {"sixteen terms cancelling",
     {1, 2, 3, 4, 5, 6, 7, 8, -1, -2, -3, -4, -5, -6, -7, -8},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     0},
};

TEST(ExactSign, CasesByHand)
{
    for (const sign_case& c : cases) {
        expect_sign(c.a, c.b, c.sign, c.name);
        EXPECT_EQ(reference_sign(c.a, c.b), c.sign) << "reference, " << c.name;
    }
}

// A double of random sign, significand and exponent in [lo, hi].
double any_double(std::mt19937_64& g, int lo, int hi)
{
    const double m = 1 + static_cast<double>(g() >> 12) * 0x1p-52;
    const int e    = lo + static_cast<int>(g() % static_cast<std::uint64_t>(hi - lo + 1));
    return (g() & 1 ? -1 : 1) * std::ldexp(m, e);
}

// Random sums at every scale, and sums made to cancel: the last term the
// negated rounded sum of the others, so that the exact value is their
// rounding error, far below the filter's bound.
TEST(ExactSign, AgreesWithBigIntegersAtEveryScale)
{
    std::mt19937_64 g(20261226);
    for (int round = 0; round < 40000; ++round) {
        const std::size_t n = 1 + static_cast<std::size_t>(g() % exact_max_terms);
        const bool close    = round % 2 == 1 && n >= 3;
        const int span      = static_cast<int>(g() % 4);
        const int lo        = span == 0 ? -1074 : span == 1 ? -30 : span == 2 ? -600 : 900;
        const int hi        = span == 0 ? 1023 : span == 1 ? 30 : span == 2 ? -500 : 1023;
        std::vector<double> a(n), b(n);
        for (std::size_t k = 0; k < n; ++k) {
            a[k] = any_double(g, lo / 2 - 1, hi / 2);
            b[k] = g() % 5 == 0 ? 1 : any_double(g, lo / 2 - 1, hi / 2);
        }
        if (close) {
            double rounded = 0;
            for (std::size_t k = 0; k + 1 < n; ++k)
                rounded += a[k] * b[k];
            a[n - 1] = -rounded;
            b[n - 1] = 1;
            if (!std::isfinite(rounded)) continue;
        }
        expect_sign(a, b, reference_sign(a, b), close ? "cancelling" : "random");
        if (HasFailure()) return;
    }
}

// The solver's orderings are sums of this kind: a point exactly on the
// line through two others along slope m, and one a unit in the last place
// off it.
TEST(ExactSign, OrderOfPointsAlongASlope)
{
    const double m  = 0.1; // not 1/10: its error is what makes the points tie only exactly
    const double q0 = 3, q1 = 7;
    const double p0 = 5, p1 = q1 + m * (p0 - q0); // rounded: on the line only if exact
    const int want = reference_sign({p1, -q1, -m, m}, {1, 1, p0, q0});
    EXPECT_EQ(exact_order(p0, p1, q0, q1, m), want);
    EXPECT_EQ(exact_order(p0, std::nextafter(p1, 100), q0, q1, m),
              reference_sign({std::nextafter(p1, 100), -q1, -m, m}, {1, 1, p0, q0}));
    EXPECT_EQ(exact_order(q0, q1, q0, q1, m), 0);
    EXPECT_EQ(exact_cross(1e300, 1e-300, 0, 0, 2e300, 2e-300, 0, 0), 0);
    EXPECT_EQ(exact_cross(1e300, 1e-300, 0, 0, 2e300, std::nextafter(2e-300, 1), 0, 0), 1);
    EXPECT_EQ(exact_sum_against(0.1, 0.2, 0.1 + 0.2), -1);
    EXPECT_EQ(exact_sum_against(0.5, 0.25, 0.75), 0);
}

} // namespace
