// The orientation test (ccw, and its emulation alone) and the extended sum on
// arbitrary doubles. Exchanging the second and third points must negate the
// sign; and where the hardware has the double-extended format (the x87, at
// 64-bit precision) all must agree with it, evaluated step by step in long
// double.

#include "doubles.h"
#include "orient.h"
#include "support.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if LDBL_MANT_DIG == 64 && defined(__x86_64__)
#include "ccw_reference.h"
#else
// Without the x87 there is nothing to compare with: only the symmetry holds.
bool reference_is_extended()
{
    return false;
}
int reference_ccw(double, double, double, double, double, double)
{
    return 0;
}
double reference_extended_sum(double, double)
{
    return 0;
}
#endif

// Input: six doubles as raw little-endian bytes (missing bytes are zero),
// then an optional shape byte. A shape byte with bit 0 set moves the third
// point onto the line through the first two, p2 = p0 + (p1 - p0) * t with t
// the fifth double, and then bits 1-7 ulps along x: raw doubles are almost
// never collinear, and near-collinear triples are where the test is hard.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double v[6] = {};
    std::memcpy(v, data, size < sizeof v ? size : sizeof v);
    if (size > sizeof v && (data[sizeof v] & 1) != 0) {
        const double t = v[4];
        v[4]           = v[0] + (v[2] - v[0]) * t;
        v[5]           = v[1] + (v[3] - v[1]) * t;
        for (int k = data[sizeof v] >> 1; k > 0; --k)
            v[4] = std::nextafter(v[4], HUGE_VAL);
    }
    const double x0 = v[0], y0 = v[1], x1 = v[2], y1 = v[3], x2 = v[4], y2 = v[5];

    const int s = ccw(x0, y0, x1, y1, x2, y2);
    fuzz::check(s == 1 || s == -1 || s == 0, "ccw is not a sign");
    fuzz::check(ccw(x0, y0, x2, y2, x1, y1) == -s, "exchanging the line's points kept the sign");

    static const bool extended = reference_is_extended();
    if (!extended) return 0;
    const int want = reference_ccw(x0, y0, x1, y1, x2, y2);
    if (s != want) {
        std::fprintf(stderr, "ccw(%a, %a, %a, %a, %a, %a) = %d\n", x0, y0, x1, y1, x2, y2, s);
        fuzz::fail("ccw differs from the x87's");
    }
    // ccw itself uses the x87 here where its filter cannot decide: the
    // emulation, which other targets use, is held to the x87 on its own.
    const int e = ccw_emulated(x0, y0, x1, y1, x2, y2);
    if (e != want) {
        std::fprintf(stderr, "ccw_emulated(%a, %a, %a, %a, %a, %a) = %d\n", x0, y0, x1, y1, x2, y2,
                     e);
        fuzz::fail("ccw_emulated differs from the x87's");
    }
    for (int i = 0; i < 6; i += 2) {
        for (const double b : {v[i + 1], -v[(i + 2) % 6]}) {
            if (!same_bits(extended_sum(v[i], b), reference_extended_sum(v[i], b))) {
                std::fprintf(stderr, "extended_sum(%a, %a) = %a\n", v[i], b, extended_sum(v[i], b));
                fuzz::fail("extended_sum differs from the x87's");
            }
        }
    }
    return 0;
}
