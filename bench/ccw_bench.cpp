// Nanoseconds per ccw call: the portable function, its integer emulation
// alone (the path of targets without an x87 at 64-bit precision), the x87
// long double reference and plain binary64, each called through a pointer (as
// the checker calls ccw across translation units), on three sets of 4096
// cases cycled:
// - uniform: points uniform in [-1000, 1000]^2, settled by the filter;
// - near_collinear: the corpus's near-collinear cases (p + t v nudged by a
//   few ulps), most of which need the exact evaluation;
// - collinear: small integer points on one line, all exact evaluation.
#include "ccw_corpus.h"
#include "ccw_mistakes.h"
#include "orient.h"

#include <benchmark/benchmark.h>
#include <cfloat>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#if LDBL_MANT_DIG == 64 && defined(__x86_64__)
#include "ccw_reference.h"
#define CCW_BENCH_REFERENCE 1
#endif

namespace
{

constexpr std::size_t set_size = 4096; // a power of two

enum class points { uniform, near_collinear, collinear };

std::vector<ccw_case> make(points kind)
{
    std::vector<ccw_case> v(set_size);
    std::mt19937_64 gen(12345);
    std::uniform_real_distribution<double> coord(-1000, 1000);
    std::uniform_int_distribution<int> small(-100, 100);
    for (std::size_t i = 0; i < set_size; ++i) {
        switch (kind) {
        case points::uniform:
            v[i] = {coord(gen), coord(gen), coord(gen), coord(gen), coord(gen), coord(gen)};
            break;
        case points::near_collinear:
            v[i] = ccw_make_case(ccw_kind::near_collinear, i);
            break;
        case points::collinear: {
            const double px = small(gen), py = small(gen), vx = small(gen), vy = small(gen);
            const double t = small(gen);
            v[i]           = {px + t * vx, py + t * vy, px, py, px + vx, py + vy};
            break;
        }
        }
    }
    return v;
}

const std::vector<ccw_case>& cases(points kind)
{
    static const std::vector<ccw_case> sets[] = {
        make(points::uniform), make(points::near_collinear), make(points::collinear)};
    return sets[static_cast<int>(kind)];
}

using ccw_fn = int (*)(double, double, double, double, double, double);

void bm_ccw(benchmark::State& state, ccw_fn f, points kind)
{
    const std::vector<ccw_case>& v = cases(kind);
    ccw_fn volatile fv             = f; // no inlining, for any of the three
    const ccw_fn call              = fv;
    std::size_t i                  = 0;
    for (auto _ : state) {
        const ccw_case& c = v[i];
        i                 = (i + 1) & (set_size - 1);
        benchmark::DoNotOptimize(call(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2));
    }
}

// Registered as ccw/<points>/<function>.
const bool registered = [] {
    const struct {
        const char* name;
        points kind;
    } sets[] = {{"uniform", points::uniform},
                {"near_collinear", points::near_collinear},
                {"collinear", points::collinear}};
    const struct {
        const char* name;
        ccw_fn f;
    } fns[] = {
        {"portable", ccw},
        {"emulated", ccw_emulated},
#ifdef CCW_BENCH_REFERENCE
        {"long_double", reference_ccw},
#endif
        {"binary64", binary64_ccw},
    };
    for (const auto& s : sets) {
        for (const auto& f : fns) {
            const std::string name = std::string("ccw/") + s.name + "/" + f.name;
            benchmark::RegisterBenchmark(name.c_str(), bm_ccw, f.f, s.kind);
        }
    }
    return true;
}();

} // namespace
