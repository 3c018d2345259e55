// Nanoseconds per number read: halfcut's reader (through a reader over
// memory, with the checker's buffer, so that its refills are counted), the
// converter it builds on (fast_float's from_chars) and the C library's
// strtod, on the same text of space-separated numbers of one shape:
// - contest: "%.6f" of uniform reals in [-1000, 1000], the usual coordinates;
// - small_integers: integers in [-1000, 1000];
// - uniform_17g: "%.17g" of uniform reals in [0, 1), 17 significant digits;
// - random_bits_17g: "%.17g" of doubles with random bit patterns (finite),
//   exponents of every size;
// - exponent_6e: "%.6e" of uniform reals in [-1000, 1000].
#include "numread.h"

#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr int numbers = 1 << 16;

enum class shape { contest, small_integers, uniform_17g, random_bits_17g, exponent_6e };

std::string make(shape kind)
{
    std::mt19937_64 gen(2027);
    std::uniform_real_distribution<double> coord(-1000, 1000), unit(0, 1);
    std::uniform_int_distribution<int> small(-1000, 1000);
    std::string text;
    char one[64];
    for (int i = 0; i < numbers; ++i) {
        switch (kind) {
        case shape::contest:
            std::snprintf(one, sizeof one, "%.6f", coord(gen));
            break;
        case shape::small_integers:
            std::snprintf(one, sizeof one, "%d", small(gen));
            break;
        case shape::uniform_17g:
            std::snprintf(one, sizeof one, "%.17g", unit(gen));
            break;
        case shape::random_bits_17g: {
            double v = NAN;
            while (!std::isfinite(v)) {
                const std::uint64_t bits = gen();
                std::memcpy(&v, &bits, sizeof v);
            }
            std::snprintf(one, sizeof one, "%.17g", v);
            break;
        }
        case shape::exponent_6e:
            std::snprintf(one, sizeof one, "%.6e", coord(gen));
            break;
        }
        text += one;
        text += ' ';
    }
    return text;
}

const std::string& text_of(shape kind)
{
    static const std::string texts[] = {make(shape::contest), make(shape::small_integers),
                                        make(shape::uniform_17g), make(shape::random_bits_17g),
                                        make(shape::exponent_6e)};
    return texts[static_cast<int>(kind)];
}

char buffer[text_buffer_size];

void bm_reader(benchmark::State& state, shape kind)
{
    const std::string& t = text_of(kind);
    text_reader r;
    attach_memory_reader(&r, t.data(), t.size(), buffer, sizeof buffer);
    double v = 0;
    for (auto _ : state) {
        if (read_double(&r, &v) != read_status::value) {
            attach_memory_reader(&r, t.data(), t.size(), buffer, sizeof buffer);
            read_double(&r, &v);
        }
        benchmark::DoNotOptimize(v);
    }
}

void bm_fast_float(benchmark::State& state, shape kind)
{
    const std::string& t  = text_of(kind);
    const char* p         = t.data();
    const char* const end = t.data() + t.size();
    double v              = 0;
    for (auto _ : state) {
        if (p == end) p = t.data();
        p = fast_float::from_chars(p, end, v).ptr + 1;
        benchmark::DoNotOptimize(v);
    }
}

void bm_strtod(benchmark::State& state, shape kind)
{
    const std::string& t  = text_of(kind);
    const char* p         = t.data();
    const char* const end = t.data() + t.size();
    double v              = 0;
    for (auto _ : state) {
        if (p == end) p = t.data();
        char* stop = nullptr;
        v          = std::strtod(p, &stop);
        p          = stop + 1;
        benchmark::DoNotOptimize(v);
    }
}

// Registered as number/<shape>/<reader>.
const bool registered = [] {
    const struct {
        const char* name;
        shape kind;
    } shapes[] = {{"contest", shape::contest},
                  {"small_integers", shape::small_integers},
                  {"uniform_17g", shape::uniform_17g},
                  {"random_bits_17g", shape::random_bits_17g},
                  {"exponent_6e", shape::exponent_6e}};
    const struct {
        const char* name;
        void (*f)(benchmark::State&, shape);
    } readers[] = {{"halfcut", bm_reader}, {"fast_float", bm_fast_float}, {"strtod", bm_strtod}};
    for (const auto& s : shapes) {
        for (const auto& r : readers) {
            const std::string name = std::string("number/") + s.name + "/" + r.name;
            benchmark::RegisterBenchmark(name.c_str(), r.f, s.kind);
        }
    }
    return true;
}();

} // namespace
