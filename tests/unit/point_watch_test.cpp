// checkers explain's watch of the points (checkers/explain/point_watch.h):
// the places it names, whatever the reader's buffer size and wherever its
// refills fall, the sides it counts, and that watching changes nothing of
// the judgement.
#include "halfcut.h"
#include "input.h"
#include "point_watch.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// An input with marks: '@' before the x of the point halfcut finds on the
// line, '#' before the x of each point whose side rounding changed. The
// marks are taken out; their offsets kept.
struct marked {
    std::string text;
    long long on_line = -1;
    std::vector<long long> changed;
};

marked unmark(const char* s)
{
    marked m;
    for (; *s; ++s) {
        if (*s == '@')
            m.on_line = static_cast<long long>(m.text.size());
        else if (*s == '#')
            m.changed.push_back(static_cast<long long>(m.text.size()));
        else
            m.text += *s;
    }
    return m;
}

text_place place_of(const std::string& text, long long at)
{
    text_place p{1, 1};
    for (long long i = 0; i < at; ++i) {
        if (text[static_cast<std::size_t>(i)] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

// The offset of the y of the point whose x begins at x: past the x and the
// white space after it.
long long y_of(const std::string& text, long long x)
{
    std::size_t i = static_cast<std::size_t>(x);
    while (i < text.size() && !is_text_space(text[i]))
        ++i;
    while (i < text.size() && is_text_space(text[i]))
        ++i;
    return static_cast<long long>(i);
}

std::FILE* file_of(const std::string& bytes)
{
    std::FILE* f = scratch_file();
    if (!f) return nullptr;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0 ||
        std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

struct watched_run {
    halfcut_judgement j;
    point_watch w;
};

// The judging of input against answer, the input read through a buffer of
// size bytes, watched.
bool run(const std::string& input, const char* answer, std::size_t size, watched_run* out)
{
    std::FILE* fi = file_of(input);
    std::FILE* fa = file_of(answer);
    if (!fi || !fa) {
        if (fi) std::fclose(fi);
        if (fa) std::fclose(fa);
        return false;
    }
    static char buffer[text_buffer_size];
    input_reader ri;
    attach_input(&ri, fi, buffer, size);
    count_text_lines(&ri.text);
    start_point_watch(&out->w, &ri);
    const input_observer watch{
        [](void* p, const input_item& item, const split_count&) {
            watch_item(static_cast<point_watch*>(p), item);
        },
        &out->w,
        [](void* p, const split_count& line) { watch_line(static_cast<point_watch*>(p), line); }};
    out->j = judge_halfcut_reader(&ri, file_fault::none, fa, file_fault::none, &watch);
    std::fclose(fi);
    std::fclose(fa);
    return true;
}

// How much of a place a buffer of size bytes must give: with the reader's
// own, the x's always; with a buffer too small to hold the white space and
// a value beside the next, the y's may stand in; with one smaller than a
// value, none at all.
enum class must { x, x_or_y, nothing_wrong };

must wanted(std::size_t size)
{
    return size == text_buffer_size ? must::x : size >= 8 ? must::x_or_y : must::nothing_wrong;
}

// Whether p names the place of the point whose x begins at x: its x's, or
// its y's where allowed.
::testing::AssertionResult placed_at(const watched_point& p, const std::string& text, long long x,
                                     must m)
{
    if (!p.placed)
        return m == must::nothing_wrong ? ::testing::AssertionSuccess()
                                        : ::testing::AssertionFailure() << "no place";
    if (p.at_y && m == must::x) return ::testing::AssertionFailure() << "the place of its y";
    const text_place want = place_of(text, p.at_y ? y_of(text, x) : x);
    if (p.place.line != want.line || p.place.column != want.column)
        return ::testing::AssertionFailure()
               << "line " << p.place.line << ", column " << p.place.column << "; want line "
               << want.line << ", column " << want.column << (p.at_y ? " (its y)" : "");
    return ::testing::AssertionSuccess();
}

std::string spaces(std::size_t n, const char* then)
{
    return std::string(n, ' ') + then;
}

struct place_case {
    const char* name;
    std::string input; // marked
    const char* answer;
};

// Buffer sizes from the least the reader takes to its own: with the small
// ones nearly every value straddles a refill.
constexpr std::size_t sizes[] = {2, 3, 5, 8, 13, 21, 64, 1000, text_buffer_size};

TEST(PointWatch, PlacesOfThePointsItNames)
{
    // halfcut finds 1e17 - 1 to be 1e17: (1e17, 1) is on the x-axis by rounding;
    // 0.1 + 0.3 * 7.25 rounds so that (7.25, 2.275) counts left of 0 0.1 1 0.3.
    const place_case cases[] = {
        {"first point, after the count", "2 @1e17 1 0 -1", "0 0 1 0"},
        {"later point, across lines", "3\n0 5\n\n  @1e17\t 1\n0 -1", "0 0 1 0"},
        {"the second set's first point, the first set empty", "0 \n 2\r\n @0 1 0 -1", "0 0 0 1"},
        {"the second set's first point, after the first set", "1 0 5\n1\t@5 0", "0 0 1 0"},
        {"the last value of the file", "2 0 1\n@1e17 1", "0 0 1 0"},
        {"long white space before a later point", "2 0 5" + spaces(300, "@1e17 1"), "0 0 1 0"},
        {"long white space after the count", "1" + spaces(300, "@1e17 1"), "0 0 1 0"},
        {"points whose side rounding changed",
         "4\n#7.25 2.275\n0 -5\n #7.25 2.275\n@12.5 3.849999999999998", "0 0.1 1 0.3"},
        {"a changed point first in the second set", "1 0 -5\n1\n#7.25 2.275", "0 0.1 1 0.3"},
    };
    for (const place_case& c : cases) {
        const marked m = unmark(c.input.c_str());
        for (std::size_t size : sizes) {
            SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(size));
            watched_run r;
            ASSERT_TRUE(run(m.text, c.answer, size, &r));
            const must need = wanted(size);
            if (m.on_line >= 0) {
                ASSERT_TRUE(r.j.hit);
                EXPECT_EQ(r.w.on_line.item.index, r.j.on_line.index);
                EXPECT_TRUE(placed_at(r.w.on_line, m.text, m.on_line, need));
            }
            ASSERT_EQ(r.w.named_count, static_cast<int>(m.changed.size()));
            for (std::size_t k = 0; k < m.changed.size(); ++k)
                EXPECT_TRUE(placed_at(r.w.named[k], m.text, m.changed[k], need)) << k;
        }
    }
}

// With the reader's own buffer, the place of the point on the line and of a
// point whose side rounding changed is their x's wherever a refill falls:
// the points move across the first refill's end (16 KiB) a byte at a time.
TEST(PointWatch, PlacesAcrossRefills)
{
    for (int shift = 0; shift < 48; ++shift) {
        std::string input = "20000\n" + std::string(static_cast<std::size_t>(shift), ' ');
        for (int i = 0; i < 3270; ++i)
            input += "0 -5\n";
        input += "#7.25\t2.275\n";
        for (int i = 0; i < 3; ++i)
            input += "0 -5\n";
        input += "  @12.5 3.849999999999998\n";
        const marked m = unmark(input.c_str());
        SCOPED_TRACE("shift " + std::to_string(shift));
        watched_run r;
        ASSERT_TRUE(run(m.text, "0 0.1 1 0.3", text_buffer_size, &r));
        ASSERT_TRUE(r.j.hit);
        EXPECT_TRUE(placed_at(r.w.on_line, m.text, m.on_line, must::x));
        ASSERT_EQ(r.w.named_count, 1);
        EXPECT_TRUE(placed_at(r.w.named[0], m.text, m.changed[0], must::x));
    }
}

// The watch consumes only the white space the judging's next read would:
// the judgement is the one halfcut's own run makes, for any buffer.
TEST(PointWatch, WatchingChangesNothingOfTheJudgement)
{
    const std::pair<const char*, const char*> cases[] = {
        {"2 0 1 0 -1 2 1 1 1 -1", "0 0 1 0"},
        {"2 0 1 0 -1 2 1 1 1 -1", "0 0 0 1"},
        {"3 1 1 2 2 3 3 1 9 9 \n\n", "0 0 1 0"},
        {"2 5 5", "0 1 1 0"},
        {"1 5 5 x 7 7", "0 0 1 0"},
        {"2 0 1 0 \x1a -1", "0 0.5 1 0"},
        {"0 0 7 8", "0 0 1 0"},
        {"2 1e17 1 0 -1", "0 0 1 0"},
    };
    for (const auto& c : cases) {
        const std::string input = c.first;
        std::FILE* fi           = file_of(input);
        std::FILE* fa           = file_of(c.second);
        ASSERT_TRUE(fi && fa);
        const halfcut_judgement plain =
            judge_halfcut_files(fi, file_fault::none, fa, file_fault::none);
        std::fclose(fi);
        std::fclose(fa);
        for (std::size_t size : sizes) {
            SCOPED_TRACE(input + " | " + c.second + ", buffer " + std::to_string(size));
            watched_run r;
            ASSERT_TRUE(run(input, c.second, size, &r));
            EXPECT_EQ(r.j.outcome, plain.outcome);
            EXPECT_EQ(std::memcmp(r.j.left, plain.left, sizeof plain.left), 0);
            EXPECT_EQ(std::memcmp(r.j.right, plain.right, sizeof plain.right), 0);
            EXPECT_EQ(r.j.on_line.index, plain.on_line.index);
            EXPECT_EQ(r.j.input.stopped, plain.input.stopped);
            EXPECT_EQ(r.j.input.stop_index, plain.input.stop_index);
            EXPECT_EQ(
                std::memcmp(r.j.input.present, plain.input.present, sizeof plain.input.present), 0);
        }
    }
}

// The exact sides counted, set by set, and the points whose side rounding
// changed among them, a run of missing points by its number.
TEST(PointWatch, ExactSidesOfTheCountedPoints)
{
    // Line 0 0.1 1 0.3: (7.25, 2.275) twice, left by halfcut's rounding and
    // exactly right; (0, -5) right; (0, 5) left; then the count's two missing
    // points at (0, 0), right. halfcut: 3 left, 3 right; exactly 1 and 5.
    watched_run r;
    ASSERT_TRUE(run("6 7.25 2.275 7.25 2.275 0 -5 0 5", "0 0.1 1 0.3", text_buffer_size, &r));
    EXPECT_EQ(r.j.outcome, halfcut_outcome::correct);
    EXPECT_EQ(r.w.left[0], 1);
    EXPECT_EQ(r.w.right[0], 5);
    EXPECT_EQ(r.w.on[0] + r.w.unknown[0] + r.w.left[1] + r.w.right[1], 0);
    EXPECT_EQ(r.w.changed, 2);
    ASSERT_EQ(r.w.named_count, 2);
    EXPECT_EQ(r.w.named[1].item.index, 2);
    EXPECT_EQ(r.w.named[1].halfcut, 1);
    EXPECT_EQ(r.w.named[1].exact, -1);
    EXPECT_FALSE(r.w.on_line.placed) << "no point was found on the line";
}

} // namespace
