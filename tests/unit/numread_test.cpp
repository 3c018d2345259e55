#include "doubles.h"
#include "numread.h"
#include "scratch.h"

#include <fast_float/fast_float.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

using namespace std::string_view_literals;

using stream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A reader over a binary stream holding exactly bytes, from its start, or
// over the bytes in memory.
struct bytes_reader {
    std::string bytes;
    stream file{nullptr, &std::fclose};
    std::vector<char> buffer;
    text_reader reader;
};

// Buffer sizes every case is read with. The small ones put the end of the
// buffer inside almost every run, so that runs are scanned across refills and
// read as too long for the buffer; the last is the checker's own.
constexpr std::size_t buffer_sizes[] = {2, 3, 4, 5, 8, 13, text_buffer_size};

// Bytes of the file a reader with a buffer of the given size holds at most.
constexpr std::size_t capacity(std::size_t buffer_size)
{
    return buffer_size - 1;
}

enum class source { file, memory };

std::unique_ptr<bytes_reader> open_bytes(std::string_view bytes, std::size_t buffer_size,
                                         source from = source::file)
{
    auto r   = std::make_unique<bytes_reader>();
    r->bytes = bytes;
    r->buffer.resize(buffer_size);
    if (from == source::memory) {
        attach_memory_reader(&r->reader, r->bytes.data(), r->bytes.size(), r->buffer.data(),
                             buffer_size);
        return r;
    }
    r->file.reset(scratch_file());
    if (r->file == nullptr) return nullptr;
    if (std::fwrite(bytes.data(), 1, bytes.size(), r->file.get()) != bytes.size()) return nullptr;
    std::rewind(r->file.get());
    attach_reader(&r->reader, r->file.get(), r->buffer.data(), buffer_size);
    return r;
}

// The bytes the reader has not consumed.
std::string rest_of(const bytes_reader& r)
{
    return r.bytes.substr(static_cast<std::size_t>(bytes_consumed(&r.reader)));
}

// White space put before a case so that it starts at every offset from just
// before the end of the checker's buffer to just after it, wherever the case
// itself ends.
std::vector<std::size_t> pads_across_the_buffer_end(std::size_t case_size)
{
    const std::size_t end = capacity(text_buffer_size);
    std::vector<std::size_t> pads;
    for (std::size_t pad = end - case_size - 2; pad <= end + 1; ++pad)
        pads.push_back(pad);
    return pads;
}

const char* name(read_status s)
{
    switch (s) {
    case read_status::value:
        return "value";
    case read_status::end:
        return "end";
    case read_status::not_a_number:
        return "not_a_number";
    }
    return "?";
}

// Shows control bytes of a test input readably in failure messages.
std::string shown(std::string_view bytes)
{
    std::string out;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", unsigned(c));
            out += esc;
        }
    }
    return out;
}

constexpr double inf     = std::numeric_limits<double>::infinity();
constexpr double nan     = std::numeric_limits<double>::quiet_NaN();
constexpr double dbl_max = 0x1.fffffffffffffp1023;
constexpr double unused  = 0; // no value is stored on end and not_a_number

constexpr read_status V      = read_status::value;
constexpr read_status END    = read_status::end;
constexpr read_status NOTNUM = read_status::not_a_number;

// The converter's value for the decimal text, without a '+' (which it does
// not take); false when it does not read the text whole. On the x87 the
// converter's own shortcut rounds m * 10^k twice (FastPathLimits holds a row
// that shows it): there glibc's strtod, which rounds correctly at any
// length, stands in for it.
bool converter_value(std::string_view text, double* value)
{
    const char* first = text.data();
    const char* last  = first + text.size();
    if (first != last && *first == '+') ++first;
    const fast_float::from_chars_result r = fast_float::from_chars(first, last, *value);
#if (!defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0) && defined(__GLIBC__)
    *value = std::strtod(std::string(text).c_str(), nullptr);
#endif
    return r.ptr == last && r.ec != std::errc::invalid_argument;
}

// The reader rounds some decimals itself and hands the others to the
// converter: either way the value must be the converter's for the same text.
void expect_converter_agrees(std::string_view text, double value)
{
    double converted = 0;
    ASSERT_TRUE(converter_value(text, &converted)) << "the converter does not read it whole";
    EXPECT_TRUE(same_bits(converted, value))
        << "converter gives " << hexfloat(converted) << ", reader " << hexfloat(value);
}

// Whether a run the reader took as a value is a decimal (not inf or nan).
bool is_decimal(std::string_view run)
{
    if (!run.empty() && (run[0] == '+' || run[0] == '-')) run.remove_prefix(1);
    return !run.empty() && (run[0] == '.' || (run[0] >= '0' && run[0] <= '9'));
}

struct double_case {
    std::string_view input;
    read_status status;
    double value;          // stored on V; NaN stands for any NaN
    std::string_view rest; // bytes the read leaves in the stream
};

// One read of input after pad bytes of white space, through a buffer of the
// given size, checked for its status, its value (or that *value was left
// alone) and the bytes it left for the next read.
void check_double(const double_case& c, std::size_t buffer_size, std::size_t pad,
                  source from = source::file)
{
    SCOPED_TRACE("input \"" + shown(c.input) + "\", buffer " + std::to_string(buffer_size) +
                 ", after " + std::to_string(pad) + " spaces" +
                 (from == source::memory ? ", from memory" : ""));
    const auto r = open_bytes(std::string(pad, ' ') + std::string(c.input), buffer_size, from);
    ASSERT_NE(r, nullptr);
    const double sentinel = -0x1.5p-7;
    double got            = sentinel;
    read_status status    = read_double(&r->reader, &got);
    EXPECT_EQ(status, c.status) << "got " << name(status) << ", want " << name(c.status);
    double want = c.status == V ? c.value : sentinel;
    EXPECT_TRUE(same_bits(got, want)) << "got " << hexfloat(got) << ", want " << hexfloat(want);
    EXPECT_EQ(shown(rest_of(*r)), shown(c.rest));
}

// The same read with every buffer size, from a file and from memory, and
// with the checker's buffer ending at every byte of the case.
void check_double(const double_case& c)
{
    for (std::size_t size : buffer_sizes) {
        check_double(c, size, 0);
        check_double(c, size, 0, source::memory);
    }
    for (std::size_t pad : pads_across_the_buffer_end(c.input.size()))
        check_double(c, text_buffer_size, pad);
    if (c.status == V) {
        std::string_view run = c.input.substr(0, c.input.size() - c.rest.size());
        run.remove_prefix(std::min(run.find_first_not_of(" \t\n\v\f\r"), run.size()));
        if (is_decimal(run)) {
            SCOPED_TRACE("converter on \"" + shown(run) + "\"");
            expect_converter_agrees(run, c.value);
        }
    }
}

TEST(ReadDouble, Syntax)
{
    // clang-format off
    const double_case cases[] = {
        // input                   status  value                  rest
        {"0"sv,                    V,      0.0,                   ""sv},
        {"  12.5 "sv,              V,      12.5,                  " "sv},
        {"+7"sv,                   V,      7.0,                   ""sv},
        {"-0"sv,                   V,      -0.0,                  ""sv},
        {".5x"sv,                  V,      0.5,                   "x"sv},
        {"5.;"sv,                  V,      5.0,                   ";"sv},
        {"-.75e1"sv,               V,      -7.5,                  ""sv},
        {"5.e3"sv,                 V,      5000.0,                ""sv},
        {"1E+2 3"sv,               V,      100.0,                 " 3"sv},
        {"25e-2"sv,                V,      0.25,                  ""sv},
        {"000123.250"sv,           V,      123.25,                ""sv},
        {"1e0005"sv,               V,      1e5,                   ""sv},
        {"1,5"sv,                  V,      1.0,                   ",5"sv},
        {"1.5.5"sv,                V,      1.5,                   ".5"sv},
        {"1e5x"sv,                 V,      1e5,                   "x"sv},
        {"1e5e5"sv,                V,      1e5,                   "e5"sv},
        {"1e5.5"sv,                V,      1e5,                   ".5"sv},
        // hexadecimal is not part of the grammar
        {"0x1p3"sv,                V,      0.0,                   "x1p3"sv},
        {"-0X10"sv,                V,      -0.0,                  "X10"sv},
        // infinity and NaN, any case; the run is as long as it can grow
        {"inf"sv,                  V,      inf,                   ""sv},
        {"-INFINITY"sv,            V,      -inf,                  ""sv},
        {"+InFiNiTy7"sv,           V,      inf,                   "7"sv},
        {"infx"sv,                 V,      inf,                   "x"sv},
        {"Inf5"sv,                 V,      inf,                   "5"sv},
        {"infinityy"sv,            V,      inf,                   "y"sv},
        {"nan"sv,                  V,      nan,                   ""sv},
        {"-NaN(1)"sv,              V,      nan,                   "(1)"sv},
        {"nana"sv,                 V,      nan,                   "a"sv},
        // runs that begin a number but are not one: consumed, stopper kept
        {"-"sv,                    NOTNUM, unused,                ""sv},
        {"+-1"sv,                  NOTNUM, unused,                "-1"sv},
        {"- 1"sv,                  NOTNUM, unused,                " 1"sv},
        {"."sv,                    NOTNUM, unused,                ""sv},
        {".e1"sv,                  NOTNUM, unused,                "e1"sv},
        {"-.x"sv,                  NOTNUM, unused,                "x"sv},
        {"1e"sv,                   NOTNUM, unused,                ""sv},
        {"1ex"sv,                  NOTNUM, unused,                "x"sv},
        {"1e+ 2"sv,                NOTNUM, unused,                " 2"sv},
        {"1.5E-;"sv,               NOTNUM, unused,                ";"sv},
        {"in"sv,                   NOTNUM, unused,                ""sv},
        {"infin"sv,                NOTNUM, unused,                ""sv},
        {"infinit 1"sv,            NOTNUM, unused,                " 1"sv},
        {"infix"sv,                NOTNUM, unused,                "x"sv},
        {"na"sv,                   NOTNUM, unused,                ""sv},
        {"-nax"sv,                 NOTNUM, unused,                "x"sv},
        // a first byte that cannot start a value is not consumed
        {"x1"sv,                   NOTNUM, unused,                "x1"sv},
        {"  e5"sv,                 NOTNUM, unused,                "e5"sv},
        {"\0" "1"sv,               NOTNUM, unused,                "\0" "1"sv},
        {"\xA0" "1"sv,             NOTNUM, unused,                "\xA0" "1"sv},
        // white space, and where the file ends
        {" \r\n\t\v\f3\r\n"sv,     V,      3.0,                   "\r\n"sv},
        {""sv,                     END,    unused,                ""sv},
        {" \r\n \t"sv,             END,    unused,                ""sv},
        // 0x1A ends the file and is never consumed
        {"\x1A" "5"sv,             END,    unused,                "\x1A" "5"sv},
        {"  \x1A" "5"sv,           END,    unused,                "\x1A" "5"sv},
        {"12\x1A" "34"sv,          V,      12.0,                  "\x1A" "34"sv},
        {"1e\x1A" "5"sv,           NOTNUM, unused,                "\x1A" "5"sv},
        {"-\x1A"sv,                NOTNUM, unused,                "\x1A"sv},
        {"inf\x1A" "inity"sv,      V,      inf,                   "\x1A" "inity"sv},
    };
    // clang-format on
    for (const double_case& c : cases)
        check_double(c);
}

// Reads every value of input in turn, up to and past its end.
std::vector<std::string> read_all(std::string_view input, int reads, std::size_t buffer_size,
                                  source from = source::file)
{
    std::vector<std::string> out;
    const auto r = open_bytes(input, buffer_size, from);
    if (r == nullptr) return out;
    for (int i = 0; i < reads; ++i) {
        double d = 0;
        switch (read_double(&r->reader, &d)) {
        case read_status::value:
            out.push_back(hexfloat(d));
            break;
        case read_status::end:
            out.push_back("end");
            break;
        case read_status::not_a_number:
            out.push_back("nan?");
            break;
        }
    }
    return out;
}

TEST(ReadDouble, EndStaysEnd)
{
    using list = std::vector<std::string>;
    for (std::size_t size : buffer_sizes) {
        for (source from : {source::file, source::memory}) {
            SCOPED_TRACE("buffer " + std::to_string(size) +
                         (from == source::memory ? ", from memory" : ""));
            EXPECT_EQ(read_all("1 2\x1A 3 4", 5, size, from),
                      (list{"0x1p+0", "0x1p+1", "end", "end", "end"}));
            EXPECT_EQ(read_all("1\r\n-2\r\n", 4, size, from),
                      (list{"0x1p+0", "-0x1p+1", "end", "end"}));
            // A run that is not a number is consumed, so reading goes on after
            // it; a byte that cannot start a value stays, and every read stops
            // at it.
            EXPECT_EQ(read_all("1e+ 2 -", 4, size, from), (list{"nan?", "0x1p+1", "nan?", "end"}));
            EXPECT_EQ(read_all("1 x 2", 4, size, from), (list{"0x1p+0", "nan?", "nan?", "nan?"}));
        }
    }
}

// Where reading stops, the reader tells the end from a byte 0x1A and from a
// read error, and still holds the text that stopped it: text_at gives it
// (and what follows, as far as the buffer holds) without consuming anything.
TEST(ReadDouble, WhereReadingStopped)
{
    for (std::size_t size : buffer_sizes) {
        SCOPED_TRACE("buffer " + std::to_string(size));
        auto r = open_bytes("1  x5 6", size);
        ASSERT_NE(r, nullptr);
        double v = 0;
        ASSERT_EQ(read_double(&r->reader, &v), read_status::value);
        ASSERT_EQ(read_double(&r->reader, &v), read_status::not_a_number);
        EXPECT_EQ(r->reader.run_start, 3);
        char text[8];
        const long long consumed = bytes_consumed(&r->reader);
        const long long got      = text_at(&r->reader, r->reader.run_start, text, sizeof text);
        // As far as the buffer holds: "x" stays unconsumed, and takes room.
        EXPECT_EQ(std::string(text, got > 0 ? static_cast<std::size_t>(got) : 0),
                  std::string("x5 6").substr(0, capacity(size)));
        EXPECT_EQ(bytes_consumed(&r->reader), consumed);
        EXPECT_FALSE(r->reader.failed);

        r = open_bytes("-x", size);
        ASSERT_NE(r, nullptr);
        long long n = 0;
        ASSERT_EQ(read_count(&r->reader, &n), read_status::not_a_number);
        EXPECT_EQ(r->reader.run_start, 0); // the sign is part of the run

        r = open_bytes("7 \x1A 8", size);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(read_double(&r->reader, &v), read_status::value);
        EXPECT_EQ(read_double(&r->reader, &v), read_status::end);
        EXPECT_TRUE(r->reader.at_1a);
        EXPECT_FALSE(r->reader.failed);
    }
#ifdef __linux__
    // Every read of /proc/self/mem at its start fails (address 0 is never
    // mapped): an end that is a read error.
    stream f(std::fopen("/proc/self/mem", "rb"), &std::fclose);
    ASSERT_NE(f, nullptr);
    char buffer[16];
    text_reader r;
    attach_reader(&r, f.get(), buffer, sizeof buffer);
    double v = 0;
    EXPECT_EQ(read_double(&r, &v), read_status::end);
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.at_1a);
#endif
}

// What a report shows of the place reading stopped, from the same pass: the
// bytes from the run's first byte on, bounded, or where the text ends and why.
TEST(ReadDouble, TextWhereStopped)
{
    const std::string long_run = "x" + std::string(39, '7') + "8 9"; // 43 bytes
    for (source from : {source::file, source::memory}) {
        SCOPED_TRACE(from == source::memory ? "from memory" : "from a file");
        auto text = [](const stop_text& t) { return std::string(t.bytes, t.length); };
        double v  = 0;
        auto r    = open_bytes("1  -x5 6", text_buffer_size, from);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(read_double(&r->reader, &v), read_status::value);
        ASSERT_EQ(read_double(&r->reader, &v), read_status::not_a_number);
        const long long consumed = bytes_consumed(&r->reader);
        stop_text t              = text_where_stopped(&r->reader, read_status::not_a_number);
        EXPECT_EQ(text(t), "-x5 6"); // the sign is the run's, and what follows is shown
        EXPECT_TRUE(t.held);
        EXPECT_FALSE(t.more);
        EXPECT_FALSE(t.at_1a);
        EXPECT_EQ(bytes_consumed(&r->reader), consumed);

        r           = open_bytes("3 " + long_run, text_buffer_size, from);
        long long n = 0;
        ASSERT_EQ(read_count(&r->reader, &n), read_status::value);
        ASSERT_EQ(read_count(&r->reader, &n), read_status::not_a_number);
        t = text_where_stopped(&r->reader, read_status::not_a_number);
        EXPECT_EQ(text(t), long_run.substr(0, stop_text_max));
        EXPECT_TRUE(t.more);

        // A sign alone at the end of the bytes held is kept: the run is "-".
        r = open_bytes("3 -", 4, from);
        ASSERT_EQ(read_count(&r->reader, &n), read_status::value);
        ASSERT_EQ(read_count(&r->reader, &n), read_status::not_a_number);
        t = text_where_stopped(&r->reader, read_status::not_a_number);
        EXPECT_TRUE(t.held);
        EXPECT_EQ(text(t), "-");

        // The text's end: by a byte 0x1A, or none; no bytes either way.
        r = open_bytes("7 \x1A 8", text_buffer_size, from);
        ASSERT_EQ(read_double(&r->reader, &v), read_status::value);
        ASSERT_EQ(read_double(&r->reader, &v), read_status::end);
        t = text_where_stopped(&r->reader, read_status::end);
        EXPECT_TRUE(t.at_1a);
        EXPECT_EQ(t.length, 0u);
        r = open_bytes("7 ", text_buffer_size, from);
        ASSERT_EQ(read_double(&r->reader, &v), read_status::value);
        ASSERT_EQ(read_double(&r->reader, &v), read_status::end);
        t = text_where_stopped(&r->reader, read_status::end);
        EXPECT_FALSE(t.at_1a);
        EXPECT_EQ(t.length, 0u);

        // A run longer than the buffer is read in bounded memory: only its
        // first bytes are kept by the time it proves no number.
        r = open_bytes("123456789e;", 5, from);
        ASSERT_EQ(read_double(&r->reader, &v), read_status::not_a_number);
        t = text_where_stopped(&r->reader, read_status::not_a_number);
        EXPECT_FALSE(t.held);
        EXPECT_EQ(text(t), "1234"); // as much as the buffer held
        EXPECT_TRUE(t.more);
    }
}

// Where lines are counted, the place of a stop is its line and column (from
// 1, in bytes; only a line feed ends a line), whatever the buffer's size.
TEST(ReadDouble, PlaceWhereStopped)
{
    struct place_case {
        std::string_view input;
        int reads; // values read before the one that stops
        read_status stop;
        long long line, column;
    };
    const std::string long_run = "\n\n \t" + std::string(70000, '5') + "e;";
    // clang-format off
    const place_case cases[] = {
        {"1\n 2\r\n  x"sv,     2, NOTNUM, 3, 3},
        {"1 2\r 3 -"sv,         3, NOTNUM, 1, 8},  // a lone CR is a byte of the line
        {"1\n2\n"sv,            2, END,    3, 1},
        {"1\n2\n  \x1A\n\n"sv, 2, END,    3, 3},
        {"x"sv,                 0, NOTNUM, 1, 1},
        {long_run,              0, NOTNUM, 3, 3},  // longer than any buffer here
    };
    // clang-format on
    for (const place_case& c : cases) {
        for (std::size_t size : buffer_sizes) {
            for (source from : {source::file, source::memory}) {
                SCOPED_TRACE("input \"" + shown(c.input.substr(0, 20)) + "\", buffer " +
                             std::to_string(size) +
                             (from == source::memory ? ", from memory" : ""));
                const auto r = open_bytes(c.input, size, from);
                ASSERT_NE(r, nullptr);
                count_text_lines(&r->reader);
                double v = 0;
                for (int i = 0; i < c.reads; ++i)
                    ASSERT_EQ(read_double(&r->reader, &v), V);
                ASSERT_EQ(read_double(&r->reader, &v), c.stop);
                const stop_text t = text_where_stopped(&r->reader, c.stop);
                EXPECT_EQ(t.place.line, c.line);
                EXPECT_EQ(t.place.column, c.column);
            }
        }
    }
}

struct rounding_case {
    const char* text;
    double value;
};

// Reads text as a whole stream and expects exactly value and nothing left,
// with every buffer size.
void check_rounding(const std::string& text, double value)
{
    SCOPED_TRACE("input " + (text.size() <= 60 ? text
                                               : text.substr(0, 40) + "... (" +
                                                     std::to_string(text.size()) + " bytes)"));
    for (std::size_t size : buffer_sizes) {
        // Each refill is one system call: a run of a megabyte through a buffer
        // of a few bytes would make a million. Such runs take buffers of 1,001
        // bytes or more; the tiny ones see every shorter run.
        if (text.size() > capacity(text_buffer_size) && size < 1001) size = 1001;
        SCOPED_TRACE("buffer " + std::to_string(size));
        const auto r = open_bytes(text, size);
        ASSERT_NE(r, nullptr);
        double got = 0;
        EXPECT_EQ(read_double(&r->reader, &got), read_status::value);
        EXPECT_TRUE(same_bits(got, value))
            << "got " << hexfloat(got) << ", want " << hexfloat(value);
        EXPECT_EQ(rest_of(*r), "");
    }
    expect_converter_agrees(text, value);
#ifdef __GLIBC__
    // glibc's strtod rounds correctly at any length: a second opinion on the
    // expected value itself (the texts use none of the forms the two differ on).
    double libc = std::strtod(text.c_str(), nullptr);
    EXPECT_TRUE(same_bits(libc, value))
        << "strtod gives " << hexfloat(libc) << ", table says " << hexfloat(value);
#endif
}

TEST(ReadDouble, RoundsCorrectly)
{
    // clang-format off
    const rounding_case cases[] = {
        // text                              value
        {"0.1",                              0x1.999999999999ap-4},
        {"9007199254740993",                 0x1p53},                   // 2^53 + 1: tie, even below
        {"9007199254740995",                 0x1.0000000000002p53},     // 2^53 + 3: tie, even above
        {"9007199254740993.000000001",       0x1.0000000000001p53},     // just above the tie
        {"4.9406564584124654e-324",          0x1p-1074},                // smallest subnormal
        {"2.4703282292062327e-324",          0.0},                      // just below half of it
        {"2.4703282292062328e-324",          0x1p-1074},                // just above half of it
        {"-2.4703282292062328e-324",         -0x1p-1074},
        {"3e-324",                           0x1p-1074},
        {"2.2250738585072011e-308",          0x0.fffffffffffffp-1022},  // largest subnormal
        {"2.2250738585072012e-308",          0x1p-1022},                // smallest normal
        {"1.7976931348623157e308",           dbl_max},
        {"1.7976931348623158e308",           dbl_max},                  // below DBL_MAX + ulp/2
        {"1.7976931348623159e308",           inf},                      // above it
        // overflow and underflow keep the sign
        {"1e309",                            inf},
        {"-1e400",                           -inf},
        {"1e999999999999999999",             inf},
        {"-1e99999999999999999999999999",    -inf},
        {"1e-400",                           0.0},
        {"-1e-400",                          -0.0},
        {"1e-999999999999999999",            0.0},
        {"-1e-99999999999999999999999",      -0.0},
        {"0e999999999999999999",             0.0},
        {"-0.0e-99999999999999999999",       -0.0},
        {"0.001e311",                        0x1.1ccf385ebc8ap1023},    // 1e308
        {"10000e-328",                       0.0},                      // 1e-324 < 2^-1075
    };
    // clang-format on
    for (const rounding_case& c : cases)
        check_rounding(c.text, c.value);
}

TEST(ReadDouble, FastPathLimits)
{
    // Up to 19 digits, at most 2^53 and scaled by at most 10^22 either way, a
    // decimal is an exact double times an exact power of ten: the rows go to
    // each of those limits and one step past it, where a single division or
    // multiplication would no longer be exact. The reader rounds the plain
    // ones itself (no exponent, at most 22 digits after the point); the
    // expected values are those of a correctly rounding converter.
    // clang-format off
    const rounding_case cases[] = {
        // text                              value
        {"900719925474099.2",                0x1.999999999999ap+49},    // 2^53 / 10
        {"90071992547409.93",                0x1.47ae147ae147cp+46},    // (2^53 + 1) / 100
        {"-4503599627370495.5",              -0x1.fffffffffffffp+51},
        {"999999999999999.9",                0x1.c6bf52633ffffp+49},
        {"0.1234567890123456789",            0x1.f9add3746f65fp-4},     // 19 digits, above 2^53
        {"0.00000000000000000000001",        0x1.82db34012b251p-77},    // 23 digits after the point
        {"9007199254740992",                 0x1p53},                   // 2^53
        {"9007199254740992e-22",             0x1.e392010175ee6p-21},
        {"9007199254740993e-22",             0x1.e392010175ee7p-21},    // 2^53 + 1
        {"1e22",                             0x1.0f0cf064dd592p73},
        {"1e23",                             0x1.52d02c7e14af6p76},
        {"-1e-22",                           -0x1.e392010175ee6p-74},
        {"1e-23",                            0x1.82db34012b251p-77},
        {"0.0000000000000000000001",         0x1.e392010175ee6p-74},
        {"0000000000000000001",              0x1p0},                    // 19 digits
        {"00000000000000000001",             0x1p0},                    // 20 digits
        {"18446744073709551617",             0x1p64},                   // 2^64 + 1
        {"1844674407370955161.7",            0x1.999999999999ap60},
        // m * 10^k with m <= 2^53 and k <= 22: one multiplication, rounded
        // once. The x87 rounds the product to 64 bits first, and the
        // converter's own shortcut then gives ...e6p+96, one ulp low.
        {"1143506246534187e14",              0x1.717c9ea7b72e7p+96},
        {"5209195192447651e16",              0x1.48bf1659da327p+105},
    };
    // clang-format on
    for (const rounding_case& c : cases)
        check_rounding(c.text, c.value);
}

// Exact decimal digits of m * factor^k.
std::string decimal_product(std::uint64_t m, unsigned factor, int k)
{
    std::vector<unsigned> digits; // least significant first
    for (; m != 0; m /= 10)
        digits.push_back(unsigned(m % 10));
    for (int i = 0; i < k; ++i) {
        unsigned carry = 0;
        for (unsigned& d : digits) {
            unsigned x = d * factor + carry;
            d          = x % 10;
            carry      = x / 10;
        }
        for (; carry != 0; carry /= 10)
            digits.push_back(carry % 10);
    }
    std::string text;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d)
        text += char('0' + *d);
    return text;
}

// The decimal integer one less than digits (which is at least 1).
std::string minus_one(std::string digits)
{
    std::size_t i = digits.size();
    while (digits[--i] == '0')
        digits[i] = '9';
    --digits[i];
    if (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
    return digits;
}

std::string zeros(std::size_t n)
{
    return std::string(n, '0');
}

TEST(ReadDouble, MidpointsWithManyDigits)
{
    // 2^-1075, half the smallest subnormal, is 5^1075 * 10^-1075 (752 digits).
    const std::string half = decimal_product(1, 5, 1075);
    ASSERT_EQ(half.size(), 752u);
    check_rounding(half + "e-1075", 0.0); // tie: zero is even
    check_rounding(half + zeros(1000) + "1e-2076", 0x1p-1074);

    // (2^54 - 3) * 2^-1075 is the midpoint between 0x1.ffffffffffffep-1022
    // (even) and 0x1.fffffffffffffp-1022, written with 768 significant digits,
    // the most any midpoint needs: dropping its last digit for a sticky one
    // would round it up.
    const std::string low_tie = decimal_product((std::uint64_t(1) << 54) - 3, 5, 1075);
    ASSERT_EQ(low_tie.size(), 768u);
    check_rounding(low_tie + "e-1075", 0x1.ffffffffffffep-1022);
    check_rounding("0." + zeros(1075 - 768) + low_tie, 0x1.ffffffffffffep-1022);
    check_rounding(low_tie + zeros(1000) + "1e-2076", 0x1.fffffffffffffp-1022);
    check_rounding(minus_one(low_tie) + "9999e-1079", 0x1.ffffffffffffep-1022);

    // (2^54 - 1) * 2^-1075: the even neighbour, 2^-1021, is above.
    check_rounding(decimal_product((std::uint64_t(1) << 54) - 1, 5, 1075) + "e-1075", 0x1p-1021);
}

TEST(ReadDouble, OverflowBoundary)
{
    // DBL_MAX + ulp/2 = (2^54 - 1) * 2^970, a 309-digit integer. At the tie
    // the even neighbour is 2^1024, which overflows.
    const std::string limit = decimal_product((std::uint64_t(1) << 54) - 1, 2, 970);
    ASSERT_EQ(limit.size(), 309u);
    check_rounding(limit, inf);
    check_rounding("-" + limit, -inf);
    check_rounding(minus_one(limit), dbl_max);
    check_rounding(minus_one(limit) + "." + std::string(1000, '9'), dbl_max);
}

TEST(ReadDouble, LongTokens)
{
    const std::string tie = "9007199254740993"; // 2^53 + 1
    // A nonzero digit 1000 places on, in the fraction or in the integer part.
    check_rounding(tie + "." + zeros(1000) + "1", 0x1.0000000000001p53);
    check_rounding(tie + zeros(1000) + "1e-1001", 0x1.0000000000001p53);
    // 1,000,000 significant digits, without and with a last nonzero one.
    check_rounding(tie + zeros(1000000 - 16) + "e-999984", 0x1p53);
    check_rounding(tie + zeros(1000000 - 17) + "1e-999984", 0x1.0000000000001p53);
    check_rounding(std::string(1000000, '9') + "e-1000000", 1.0);
    check_rounding("-1" + zeros(1000000) + "e-1000000", -1.0);
    check_rounding("1" + zeros(1000000), inf);
    // Leading zeros, before and after the point, cost nothing and keep the scale.
    check_rounding(zeros(1000000) + "1.5", 1.5);
    check_rounding("0." + zeros(1000000) + "15e1000001", 1.5);
    check_rounding("0." + zeros(1000000) + "1", 0.0);
    check_rounding("-" + zeros(1000000) + "." + zeros(1000000) + "e999999999999999999", -0.0);
}

TEST(ReadDouble, RunsAsLongAsTheBuffer)
{
    // Runs of one byte less than the checker's buffer holds, just as many and
    // one more: read whole in the buffer, after compacting it, or in bounded
    // memory; then the next read starts where they stopped.
    const std::size_t held = capacity(text_buffer_size);
    for (std::size_t n : {held - 1, held, held + 1}) {
        SCOPED_TRACE("run of " + std::to_string(n) + " bytes");
        const std::string one = "1" + zeros(n - 8) + "e-" + std::to_string(n - 8);
        const std::string cut = std::string(n - 2, '1') + "e+"; // begins a number only
        ASSERT_EQ(one.size(), n);
        ASSERT_EQ(cut.size(), n);
        const std::string after = " 4";
        for (const std::string& rest : {std::string(), after}) {
            using list             = std::vector<std::string>;
            const std::string next = rest.empty() ? "end" : "0x1p+2";
            EXPECT_EQ(read_all(one + rest, 2, text_buffer_size), (list{"0x1p+0", next}));
            EXPECT_EQ(read_all(cut + rest, 2, text_buffer_size), (list{"nan?", next}));
            EXPECT_EQ(read_all(" " + one + rest, 2, text_buffer_size), (list{"0x1p+0", next}));
        }
    }
}

// A random short decimal, the reader's own fast path and just past its
// limits: a sign or none, significands of up to 20 digits (many near 2^53),
// up to 24 digits after the point, sometimes a point with nothing after it.
std::string random_short_decimal(std::mt19937_64& rng)
{
    auto below = [&](unsigned n) { return unsigned(rng() % n); };
    std::string digits;
    const unsigned kind = below(10);
    if (kind < 3) { // within a few thousand of 2^53
        const std::int64_t offset = std::int64_t(below(4001)) - 2000;
        digits                    = std::to_string((std::int64_t(1) << 53) + offset);
    } else {
        const unsigned count = kind < 8 ? 1 + below(16) : 17 + below(4);
        for (unsigned i = 0; i < count; ++i)
            digits += char('0' + below(10));
    }
    const std::size_t fraction = below(25); // digits after the point
    std::string text           = std::string(below(3) == 0 ? "-" : below(8) == 0 ? "+" : "");
    if (fraction == 0) {
        text += digits;
        if (below(8) == 0) text += '.';
    } else if (fraction < digits.size()) {
        text += digits.substr(0, digits.size() - fraction) + "." +
                digits.substr(digits.size() - fraction);
    } else {
        text += (below(2) == 0 ? "0." : ".") + std::string(fraction - digits.size(), '0') + digits;
    }
    return text;
}

TEST(ReadDouble, AgreesWithTheConverterOnShortDecimals)
{
    // 10^6 decimals by default; CHECKERS_NUMREAD_DECIMALS asks for more (10^8
    // for a full run). They are read as files of up to 10^6, one value after
    // another through the checker's buffer.
    std::uint64_t total = 1000000;
    if (const char* more = std::getenv("CHECKERS_NUMREAD_DECIMALS"))
        total = std::strtoull(more, nullptr, 10);
    std::mt19937_64 rng(20261222);
    std::vector<std::string> texts;
    std::uint64_t mismatches = 0;
    for (std::uint64_t done = 0; done < total;) {
        const std::uint64_t batch = std::min<std::uint64_t>(total - done, 1000000);
        texts.clear();
        std::string file;
        for (std::uint64_t i = 0; i < batch; ++i) {
            texts.push_back(random_short_decimal(rng));
            file += texts.back();
            file += i % 7 == 0 ? "\r\n" : " ";
        }
        const auto r = open_bytes(file, text_buffer_size);
        ASSERT_NE(r, nullptr);
        for (const std::string& text : texts) {
            double got = 0, want = 0;
            const read_status status = read_double(&r->reader, &got);
            ASSERT_EQ(status, V) << text;
            ASSERT_TRUE(converter_value(text, &want)) << text;
            if (!same_bits(got, want) && ++mismatches <= 10)
                ADD_FAILURE() << text << ": reader " << hexfloat(got) << ", converter "
                              << hexfloat(want);
        }
        double after = 0;
        EXPECT_EQ(read_double(&r->reader, &after), END);
        done += batch;
    }
    EXPECT_EQ(mismatches, 0u) << "of " << total << " decimals";
}

// An unsigned integer of any size, for the exact oracle below: 32-bit limbs,
// least significant first, no leading zero limb.
struct big {
    std::vector<std::uint32_t> limbs;

    explicit big(std::uint64_t v)
    {
        for (; v != 0; v >>= 32)
            limbs.push_back(std::uint32_t(v));
    }
    void multiply(std::uint32_t f)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t& l : limbs) {
            const std::uint64_t x = std::uint64_t(l) * f + carry;
            l                     = std::uint32_t(x);
            carry                 = x >> 32;
        }
        if (carry != 0) limbs.push_back(std::uint32_t(carry));
    }
    void multiply_by_power_of_five(int k)
    {
        for (; k >= 13; k -= 13)
            multiply(1220703125); // 5^13
        std::uint32_t f = 1;
        for (; k > 0; --k)
            f *= 5;
        multiply(f);
    }
    void shift_left(int bits)
    {
        if (limbs.empty()) return;
        limbs.insert(limbs.begin(), std::size_t(bits / 32), 0);
        const int s = bits % 32;
        if (s == 0) return;
        std::uint32_t carry = 0;
        for (std::uint32_t& l : limbs) {
            const std::uint32_t next = l >> (32 - s);
            l                        = l << s | carry;
            carry                    = next;
        }
        if (carry != 0) limbs.push_back(carry);
    }
    // -1, 0 or 1 as *this is below, equal to or above o.
    int compare(const big& o) const
    {
        if (limbs.size() != o.limbs.size()) return limbs.size() < o.limbs.size() ? -1 : 1;
        for (std::size_t i = limbs.size(); i-- > 0;)
            if (limbs[i] != o.limbs[i]) return limbs[i] < o.limbs[i] ? -1 : 1;
        return 0;
    }
    std::string decimal() const
    {
        std::vector<std::uint32_t> x = limbs;
        std::string out;
        while (!x.empty()) {
            std::uint64_t rest = 0;
            for (std::size_t i = x.size(); i-- > 0;) {
                const std::uint64_t cur = rest << 32 | x[i];
                x[i]                    = std::uint32_t(cur / 1000000000);
                rest                    = cur % 1000000000;
            }
            while (!x.empty() && x.back() == 0)
                x.pop_back();
            for (int i = 0; i < 9; ++i, rest /= 10)
                out += char('0' + rest % 10);
        }
        while (out.size() > 1 && out.back() == '0')
            out.pop_back();
        return std::string(out.rbegin(), out.rend());
    }
};

// A non-negative dyadic k * 2^e.
struct dyadic {
    std::uint64_t k;
    int e;
};

// Compares n * 10^d with k * 2^e exactly: -1, 0 or 1.
int compare_decimal(const std::string& n, int d, const dyadic& h)
{
    big a(0);
    for (const char c : n) {
        a.multiply(10);
        std::uint64_t carry = std::uint64_t(c - '0');
        for (std::size_t i = 0; carry != 0; ++i) {
            if (i == a.limbs.size()) a.limbs.push_back(0);
            const std::uint64_t x = std::uint64_t(a.limbs[i]) + carry;
            a.limbs[i]            = std::uint32_t(x);
            carry                 = x >> 32;
        }
    }
    big b(h.k);
    if (d >= 0)
        a.multiply_by_power_of_five(d);
    else
        b.multiply_by_power_of_five(-d);
    const int low = std::min(d, h.e);
    a.shift_left(d - low);
    b.shift_left(h.e - low);
    return a.compare(b);
}

// The exact oracle: whether x, which a reader gave for +-n * 10^d (n has no
// sign; x's sign is the text's), is that decimal rounded to the nearest
// binary64, ties to even. It compares the decimal with x's neighbouring
// midpoints in integers, sharing no code with any converter.
bool rounds_to(const std::string& n, int d, double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits &= ~(std::uint64_t(1) << 63);
    const int biased      = int(bits >> 52);
    const std::uint64_t f = bits & ((std::uint64_t(1) << 52) - 1);
    const dyadic top{(std::uint64_t(1) << 54) - 1, 970}; // DBL_MAX + ulp / 2
    if (biased == 0x7ff) return f == 0 && compare_decimal(n, d, top) >= 0;
    const std::uint64_t m = biased == 0 ? f : f | std::uint64_t(1) << 52;
    const int e           = biased == 0 ? -1074 : biased - 1075;
    const bool even       = m % 2 == 0;
    const int above       = compare_decimal(n, d, {2 * m + 1, e - 1});
    if (above > 0 || (above == 0 && !even)) return false;
    if (m == 0) return true;
    // Below a power of two the spacing halves (except at the least normal).
    const dyadic lower = f == 0 && biased > 1 ? dyadic{4 * m - 1, e - 2} : dyadic{2 * m - 1, e - 1};
    const int below    = compare_decimal(n, d, lower);
    return below > 0 || (below == 0 && even);
}

// The decimal +-n * 10^d as a run the grammar takes: scientific, or
// positional where d is small.
std::string decimal_text(bool negative, const std::string& n, int d, bool positional)
{
    std::string t = negative ? "-" : "";
    if (positional && d >= 0) return t + n + std::string(std::size_t(d), '0');
    if (positional && -d < int(n.size()))
        return t + n.substr(0, n.size() - std::size_t(-d)) + "." +
               n.substr(n.size() - std::size_t(-d));
    if (positional) return t + "0." + std::string(std::size_t(-d) - n.size(), '0') + n;
    return t + n.substr(0, 1) + "." + n.substr(1) + "e" + std::to_string(d + int(n.size()) - 1);
}

// The decimal integer one more than digits.
std::string plus_one(std::string digits)
{
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    if (i == 0) return "1" + digits;
    ++digits[i - 1];
    return digits;
}

TEST(ReadDouble, NearHalfwayDecimalsAtEveryExponent)
{
    // For every binary exponent, from the subnormals to the largest binade,
    // the midpoint above a random double of that exponent (and above the
    // largest one, the overflow edge), cut to 17, 18 and 19 significant
    // digits and one unit in the last digit above that: decimals the reader
    // rounds in one scan, that lie a hair either side of a tie. Each is read
    // as a file would give it, and must be the converter's value and pass the
    // exact oracle.
    std::mt19937_64 rng(20270127);
    std::vector<std::string> texts;
    std::vector<std::pair<std::string, int>> decimals; // n, d
    for (int biased = 0; biased <= 0x7fe; ++biased) {
        for (const bool edge : {false, true}) {
            if (edge && biased != 0x7fe && biased != 0) continue;
            const std::uint64_t f =
                edge ? (std::uint64_t(1) << 52) - 1 : rng() & ((std::uint64_t(1) << 52) - 1);
            const std::uint64_t m = biased == 0 ? f : f | std::uint64_t(1) << 52;
            const int e           = biased == 0 ? -1074 : biased - 1075;
            // The midpoint (2m + 1) 2^(e - 1) in decimal: its digits s, times 10^ds.
            big h(2 * m + 1);
            int ds = 0;
            if (e - 1 >= 0) {
                h.shift_left(e - 1);
            } else {
                h.multiply_by_power_of_five(1 - e);
                ds = e - 1;
            }
            const std::string s = h.decimal();
            for (const std::size_t digits : {std::size_t{17}, std::size_t{18}, std::size_t{19}}) {
                if (s.size() <= digits) {
                    decimals.emplace_back(s, ds); // the tie itself
                    continue;
                }
                const std::string cut = s.substr(0, digits);
                const int d           = ds + int(s.size() - digits);
                decimals.emplace_back(cut, d);
                decimals.emplace_back(plus_one(cut), d);
            }
        }
    }
    std::string file;
    for (std::size_t i = 0; i < decimals.size(); ++i) {
        const auto& [n, d]   = decimals[i];
        const int scientific = d + int(n.size()) - 1;
        texts.push_back(
            decimal_text(i % 3 == 0, n, d, i % 2 == 0 && scientific > -25 && scientific < 25));
        file += texts.back() + (i % 5 == 0 ? "\n" : " ");
    }
    const auto r = open_bytes(file, text_buffer_size);
    ASSERT_NE(r, nullptr);
    std::size_t failures = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        double got = 0, want = 0;
        ASSERT_EQ(read_double(&r->reader, &got), V) << texts[i];
        ASSERT_TRUE(converter_value(texts[i], &want)) << texts[i];
        const bool exact = rounds_to(decimals[i].first, decimals[i].second, got);
        if ((!same_bits(got, want) || !exact) && ++failures <= 10)
            ADD_FAILURE() << texts[i] << ": reader " << hexfloat(got) << ", converter "
                          << hexfloat(want) << (exact ? "" : "; the oracle rejects the reader's");
    }
    EXPECT_EQ(failures, 0u) << "of " << texts.size() << " decimals";
    double after = 0;
    EXPECT_EQ(read_double(&r->reader, &after), END);
}

// The oracle itself, on values whose rounding is known by hand.
TEST(ReadDouble, OracleKnowsTheTies)
{
    // 2^53 + 1 is a tie between 2^53 (even) and 2^53 + 2.
    EXPECT_TRUE(rounds_to("9007199254740993", 0, 0x1p53));
    EXPECT_FALSE(rounds_to("9007199254740993", 0, 0x1.0000000000001p53));
    EXPECT_TRUE(rounds_to("90071992547409931", -1, 0x1.0000000000001p53));
    // 0.1 and its neighbours.
    EXPECT_TRUE(rounds_to("1", -1, 0x1.999999999999ap-4));
    EXPECT_FALSE(rounds_to("1", -1, 0x1.9999999999999p-4));
    // Half the least subnormal is a tie with zero; just above it is not.
    const std::string half = decimal_product(1, 5, 1075);
    EXPECT_TRUE(rounds_to(half, -1075, 0.0));
    EXPECT_FALSE(rounds_to(half, -1075, 0x1p-1074));
    EXPECT_TRUE(rounds_to(half + "1", -1076, 0x1p-1074));
    // Below a power of two the lower midpoint is a quarter ulp away.
    EXPECT_TRUE(rounds_to("9007199254740991", 0, 0x1.fffffffffffffp52));
    EXPECT_TRUE(rounds_to("90071992547409915", -1, 0x1p53)); // 2^53 - 1/2: tie, even above
    EXPECT_FALSE(rounds_to("90071992547409915", -1, 0x1.fffffffffffffp52));
    // The overflow edge.
    const std::string limit = decimal_product((std::uint64_t(1) << 54) - 1, 2, 970);
    EXPECT_TRUE(rounds_to(limit, 0, inf));
    EXPECT_FALSE(rounds_to(limit, 0, dbl_max));
    EXPECT_TRUE(rounds_to(minus_one(limit), 0, dbl_max));
}

struct count_case {
    std::string_view input;
    read_status status;
    long long value;       // stored on V
    std::string_view rest; // bytes the read leaves in the stream
};

TEST(ReadCount, Table)
{
    constexpr long long max = std::numeric_limits<long long>::max();
    constexpr long long min = std::numeric_limits<long long>::min();
    // clang-format off
    const count_case cases[] = {
        // input                           status  value  rest
        {"0"sv,                            V,      0,     ""sv},
        {" \r\n 999\r\n"sv,                V,      999,   "\r\n"sv},
        {"+7"sv,                           V,      7,     ""sv},
        {"-12x"sv,                         V,      -12,   "x"sv},
        {"2.5"sv,                          V,      2,     ".5"sv},
        {"1e3"sv,                          V,      1,     "e3"sv},
        {"0x10"sv,                         V,      0,     "x10"sv},
        {"00000000000000000000000007"sv,   V,      7,     ""sv},
        {"9223372036854775807"sv,          V,      max,   ""sv},
        {"9223372036854775808"sv,          V,      max,   ""sv},
        {"18446744073709551617"sv,         V,      max,   ""sv},  // 2^64 + 1
        {"99999999999999999999999999 1"sv, V,      max,   " 1"sv},
        {"-9223372036854775808"sv,         V,      min,   ""sv},
        {"-9223372036854775809"sv,         V,      min,   ""sv},
        {"-18446744073709551616"sv,        V,      min,   ""sv},  // -2^64
        {"3\x1A" "4"sv,                    V,      3,     "\x1A" "4"sv},
        {"-"sv,                            NOTNUM, 0,     ""sv},
        {"- 5"sv,                          NOTNUM, 0,     " 5"sv},
        {"+-5"sv,                          NOTNUM, 0,     "-5"sv},
        {".5"sv,                           NOTNUM, 0,     ".5"sv},
        {"inf"sv,                          NOTNUM, 0,     "inf"sv},
        {"x"sv,                            NOTNUM, 0,     "x"sv},
        {""sv,                             END,    0,     ""sv},
        {"\t\v\f"sv,                       END,    0,     ""sv},
        {" \x1A" "4"sv,                    END,    0,     "\x1A" "4"sv},
    };
    // clang-format on
    for (const count_case& c : cases) {
        std::vector<std::tuple<std::size_t, std::size_t, source>> feeds; // buffer size, pad
        for (std::size_t size : buffer_sizes) {
            feeds.emplace_back(size, 0, source::file);
            feeds.emplace_back(size, 0, source::memory);
        }
        for (std::size_t pad : pads_across_the_buffer_end(c.input.size()))
            feeds.emplace_back(text_buffer_size, pad, source::file);
        for (const auto& [size, pad, from] : feeds) {
            SCOPED_TRACE("input \"" + shown(c.input) + "\", buffer " + std::to_string(size) +
                         ", after " + std::to_string(pad) + " spaces" +
                         (from == source::memory ? ", from memory" : ""));
            const auto r = open_bytes(std::string(pad, ' ') + std::string(c.input), size, from);
            ASSERT_NE(r, nullptr);
            const long long sentinel = 424242;
            long long got            = sentinel;
            read_status status       = read_count(&r->reader, &got);
            EXPECT_EQ(status, c.status) << "got " << name(status) << ", want " << name(c.status);
            EXPECT_EQ(got, c.status == V ? c.value : sentinel);
            EXPECT_EQ(shown(rest_of(*r)), shown(c.rest));
        }
    }
}

TEST(ReadCount, RunLeavesTheRestForTheNextValue)
{
    for (std::size_t size : buffer_sizes) {
        SCOPED_TRACE("buffer " + std::to_string(size));
        const auto r = open_bytes("2.5-3", size);
        ASSERT_NE(r, nullptr);
        text_reader* f = &r->reader;
        long long n    = 0;
        double d       = 0;
        ASSERT_EQ(read_count(f, &n), read_status::value);
        EXPECT_EQ(n, 2);
        ASSERT_EQ(read_double(f, &d), read_status::value);
        EXPECT_TRUE(same_bits(d, 0.5)) << hexfloat(d);
        ASSERT_EQ(read_count(f, &n), read_status::value);
        EXPECT_EQ(n, -3);
        EXPECT_EQ(read_count(f, &n), read_status::end);
        EXPECT_EQ(read_double(f, &d), read_status::end);
    }
}

} // namespace
