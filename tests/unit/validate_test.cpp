#include "validator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// An input made here, with the place of every point's x as it is written.
struct made_input {
    std::string text;
    std::vector<text_place> places[2];
};

void append_point(made_input* in, int set, const std::string& x, const std::string& y,
                  long long* line, long long* column, bool new_line)
{
    in->places[set].push_back({*line, *column});
    const std::string written = x + " " + y;
    in->text += written;
    *column += static_cast<long long>(written.size());
    if (new_line) {
        in->text += "\n";
        ++*line;
        *column = 1;
    } else {
        in->text += "   ";
        *column += 3;
    }
}

// 40,000 points a line in the first set, 30,000 on one line of 1.5 MB in the
// second (its columns past 2^20, which packs every place anew), values
// distinct but for the repeats and shares planted: several blocks of the
// search, and the merge between them, must find each, and the first three
// of each kind with their places.
made_input planted_duplicates()
{
    made_input in;
    long long line = 1, column = 1;
    const auto value = [](int set, int i) {
        return std::make_pair(std::to_string(set * 100000 + i), std::to_string(i % 997) + ".25");
    };
    in.text = "40000\n";
    ++line;
    for (int i = 1; i <= 40000; ++i) {
        auto v = value(0, i);
        if (i == 20001 || i == 30001) v = value(0, 3);
        if (i == 35000) v = value(0, 17000);
        append_point(&in, 0, v.first, v.second, &line, &column, true);
    }
    in.text += "30000\n";
    ++line;
    for (int i = 1; i <= 30000; ++i) {
        auto v = value(1, i);
        if (i == 5 || i == 26000) v = value(0, 10);
        if (i == 25000) v = value(0, 39999);
        std::string pad(30, '0'); // leading zeros: the same values, wider text
        append_point(&in, 1, pad + v.first, v.second, &line, &column, i == 30000);
    }
    return in;
}

// The validation of text, read from a temporary file as validate reads
// its input.
input_validation validated(const std::string& text, halfcut_points* points, int* over)
{
    std::FILE* f = std::tmpfile();
    if (!f) throw std::runtime_error("no temporary file");
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fflush(f) != 0)
        throw std::runtime_error("cannot write the temporary file");
    std::rewind(f);
    const input_validation v = validate_input(f, validate_limits{}, points, over);
    std::fclose(f);
    return v;
}

TEST(ValidateDuplicates, EveryBlockMergedAndTheFirstThreeLocated)
{
    const made_input in      = planted_duplicates();
    const input_validation v = validated(in.text, nullptr, nullptr);
    ASSERT_EQ(v.rule, validate_rule::none) << v.item;
    EXPECT_TRUE(v.all_tracked);
    EXPECT_EQ(v.repeated[0], 3);
    EXPECT_EQ(v.repeated[1], 1);
    EXPECT_EQ(v.shared, 3);

    struct want {
        int set;
        long long index;
        int earlier_set;
        long long earlier;
    };
    const auto check = [&in](const std::vector<duplicate_point>& got, const std::vector<want>& w,
                             const char* kind) {
        ASSERT_EQ(got.size(), w.size()) << kind;
        for (std::size_t k = 0; k < w.size(); ++k) {
            const duplicate_point& d = got[k];
            const text_place& p = in.places[w[k].set][static_cast<std::size_t>(w[k].index - 1)];
            const text_place& e =
                in.places[w[k].earlier_set][static_cast<std::size_t>(w[k].earlier - 1)];
            EXPECT_EQ(d.point.set, w[k].set) << kind << " " << k;
            EXPECT_EQ(d.point.index, w[k].index) << kind << " " << k;
            EXPECT_EQ(d.point.place.line, p.line) << kind << " " << k;
            EXPECT_EQ(d.point.place.column, p.column) << kind << " " << k;
            EXPECT_EQ(d.earlier.set, w[k].earlier_set) << kind << " " << k;
            EXPECT_EQ(d.earlier.index, w[k].earlier) << kind << " " << k;
            EXPECT_EQ(d.earlier.place.line, e.line) << kind << " " << k;
            EXPECT_EQ(d.earlier.place.column, e.column) << kind << " " << k;
        }
    };
    check(v.repeats[0], {{0, 20001, 0, 3}, {0, 30001, 0, 3}, {0, 35000, 0, 17000}}, "repeats");
    check(v.repeats[1], {{1, 26000, 1, 5}}, "second set's repeats");
    check(v.shares, {{1, 5, 0, 10}, {1, 25000, 0, 39999}, {1, 26000, 0, 10}}, "shares");
}

// With the solver's points asked for, the same bytes give them back in
// input order, each as halfcut reads it.
TEST(ValidateDuplicates, PointsForTheSolverInInputOrder)
{
    halfcut_points points;
    int over                 = 0;
    const input_validation v = validated(planted_duplicates().text, &points, &over);
    ASSERT_EQ(v.rule, validate_rule::none);
    EXPECT_EQ(over, -1);
    ASSERT_EQ(points.points[0].size(), 40000u);
    ASSERT_EQ(points.points[1].size(), 30000u);
    EXPECT_EQ(points.points[0][0].x, 1);
    EXPECT_EQ(points.points[0][20000].x, 3); // point 20001 repeats point 3
    EXPECT_EQ(points.points[0][39999].y, 40000 % 997 + 0.25);
    EXPECT_EQ(points.points[1][4].x, 10);
    EXPECT_EQ(points.points[1][29999].x, 130000);
    EXPECT_EQ(points.total[0], 40000);
    EXPECT_EQ(points.total[1], 30000);
}

} // namespace
