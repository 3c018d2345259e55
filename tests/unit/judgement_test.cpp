// The judgements that the cores return, for the runs of the end-to-end tables
// (tests/rowmatch.table, tests/halfcut.table): the tables prove the bytes the
// programs write, these the facts behind them. Each case names its row, whose
// files it takes from the table (read as tests/e2e.py reads it, from the
// working folder: CTest runs the test in tests/) and writes into a fresh
// folder. The rows that only concern formatting (labels, argument counts, the
// usage text, a path written as data) are left to the tables.

#include "doubles.h"
#include "e2e_table.h"
#include "halfcut.h"
#include "rowmatch.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace
{

namespace fs = std::filesystem;

// What a case puts at a file's path.
struct fixture_file {
    enum kind { bytes, missing, directory } what;
    std::string_view content;
};

fixture_file text(std::string_view content)
{
    return {fixture_file::bytes, content};
}
const fixture_file missing{fixture_file::missing, ""};
const fixture_file directory{fixture_file::directory, ""};

// Holds the long fixtures that the tables point to.
class strings
{
  public:
    std::string_view operator()(std::string s)
    {
        kept_.push_back(std::move(s));
        return kept_.back();
    }

  private:
    std::deque<std::string> kept_;
};

// A folder of its own under the system's temporary folder, removed at the end.
class fixture_folder
{
  public:
    fixture_folder()
    {
        std::random_device seed;
        path_ = fs::temp_directory_path() / ("judgement_test_" + std::to_string(seed()));
        fs::create_directories(path_);
    }
    ~fixture_folder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    fixture_folder(const fixture_folder&)            = delete;
    fixture_folder& operator=(const fixture_folder&) = delete;

    // Makes the file (or folder, or nothing) named name and returns its path.
    std::string make(const char* name, const fixture_file& file) const
    {
        const fs::path p = path_ / name;
        if (file.what == fixture_file::bytes) {
            std::ofstream out(p, std::ios::binary);
            out.write(file.content.data(), static_cast<std::streamsize>(file.content.size()));
            out.close();
            if (!out) throw std::runtime_error("cannot write " + p.string());
        } else if (file.what == fixture_file::directory) {
            fs::create_directory(p);
        }
        return p.string();
    }

  private:
    fs::path path_;
};

// The tables, each read once.
const e2e_table& rowmatch_table()
{
    static const e2e_table table("rowmatch.table");
    return table;
}
const e2e_table& halfcut_table()
{
    static const e2e_table table("halfcut.table");
    return table;
}

// The file of a row's column, as tests/e2e.py makes it: the field's bytes,
// or nothing for the word missing (missing@NAME), or a folder for directory.
fixture_file table_file(const e2e_table& table, const char* row, const char* column)
{
    const table_field& field = table.field(row, column);
    if (field.quoted) return text(field.text);
    if (field.text == "missing" || field.text.rfind("missing@", 0) == 0) return missing;
    if (field.text == "directory") return directory;
    throw std::invalid_argument(std::string(row) + ": no file word " + field.text);
}

// halfcut's judgement of an input and an answer, each written to a folder of
// its own for the run.
halfcut_judgement judge_fixtures(const fixture_file& input, const fixture_file& answer)
{
    fixture_folder folder;
    const std::string in  = folder.make("input", input);
    const std::string ans = folder.make("answer", answer);
    return judge_halfcut(in.c_str(), ans.c_str());
}

// The same for a row of tests/halfcut.table.
halfcut_judgement judge_halfcut_row(const char* row)
{
    return judge_fixtures(table_file(halfcut_table(), row, "input"),
                          table_file(halfcut_table(), row, "answer"));
}

// ---------------------------------------------------------------- rowmatch

// Why a line cannot be used: the line's own fault, or its file's.
struct line_why {
    line_fault line;
    file_fault file = file_fault::none;
};
namespace F
{
constexpr line_why none{line_fault::none}, empty{line_fault::empty}, too_long{line_fault::too_long},
    absent{line_fault::file, file_fault::absent},
    directory{line_fault::file, file_fault::directory},
    read_error{line_fault::file, file_fault::read_error};
} // namespace F

// The facts of one first line; bytes are the line as the judgement left it,
// trimmed, up to its first NUL.
struct line_facts {
    line_why fault;
    std::size_t stored, length, trimmed;
    bool ended_by_1a, cut;
    std::string_view content;
};

struct rowmatch_case {
    const char* name; // of the row in tests/rowmatch.table
    int status;
    line_facts ref;
    bool answer_read;
    line_facts ans;
    std::size_t difference;
};

const line_facts unread{F::none, 0, 0, 0, false, false, ""};

void expect_line(const first_line& got, const line_facts& want, const char* which)
{
    SCOPED_TRACE(which);
    EXPECT_EQ(got.fault, want.fault.line);
    EXPECT_EQ(got.file, want.fault.file);
    EXPECT_EQ(got.stored, want.stored);
    EXPECT_EQ(got.length, want.length);
    EXPECT_EQ(got.trimmed, want.trimmed);
    EXPECT_EQ(got.ended_by_1a, want.ended_by_1a);
    EXPECT_EQ(got.cut, want.cut);
    if (got.bytes != nullptr) { // a line not read has no buffer
        EXPECT_EQ(std::string_view(got.bytes), want.content);
    }
}

TEST(RowmatchJudgement, TableRows)
{
    strings keep;
    const std::string a(9999, 'a');
    const std::string_view a9999 = keep(a), a9998b = keep(a.substr(1) + "b");
    // Facts of a line of 9,999 a's read in full, and of one cut at the limit.
    const line_facts full{F::none, 9999, 9999, 9999, false, false, a9999};
    const line_facts cut{F::too_long, 9999, 9999, 9999, false, true, a9999};
    const line_facts abc{F::none, 3, 3, 3, false, false, "abc"};

    // clang-format off
    const rowmatch_case cases[] = {
      // name                         status
      //   reference: fault  stored length trimmed 1a cut content      answer read, its facts                         difference
      // trailing spaces are trimmed on both sides; nothing else is
      {"ok_answer_trailing_spaces", 0,
         abc, true, {F::none, 6, 6, 3, false, false, "abc"}, 3},
      {"ok_reference_trailing_spaces", 0,
         {F::none, 5, 5, 3, false, false, "abc"}, true, abc, 3},
      {"wa_leading_space_counts", 2,
         abc, true, {F::none, 4, 4, 4, false, false, " abc"}, 0},
      {"wa_trailing_tab_stays", 2,
         abc, true, {F::none, 4, 4, 4, false, false, "abc\t"}, 3},
      {"wa_one_byte_differs", 3,
         abc, true, {F::none, 3, 3, 3, false, false, "abd"}, 2},
      {"wa_case_differs", 3,
         abc, true, {F::none, 3, 3, 3, false, false, "ABC"}, 0},
      {"wa_inner_space_counts", 2,
         {F::none, 3, 3, 3, false, false, "a b"}, true, {F::none, 4, 4, 4, false, false, "a  b"}, 2},
      {"ok_only_first_lines_count", 0,
         {F::none, 1, 1, 1, false, false, "5"}, true, {F::none, 1, 1, 1, false, false, "5"}, 1},
      // an empty answer line is judged before trimming
      {"wa_answer_file_empty", 1,
         abc, true, {F::empty, 0, 0, 0, false, false, ""}, 0},
      {"wa_answer_first_line_empty", 1,
         abc, true, {F::none, 0, 0, 0, false, false, ""}, 0},
      {"wa_empty_against_empty", 1,
         {F::none, 0, 0, 0, false, false, ""}, true, {F::empty, 0, 0, 0, false, false, ""}, 0},
      {"ok_spaces_against_empty", 0,
         {F::none, 0, 0, 0, false, false, ""}, true, {F::none, 3, 3, 0, false, false, ""}, 0},
      {"ok_spaces_against_spaces", 0,
         {F::none, 2, 2, 0, false, false, ""}, true, {F::none, 3, 3, 0, false, false, ""}, 0},
      {"wa_spaces_against_text", 2,
         abc, true, {F::none, 3, 3, 0, false, false, ""}, 0},
      {"wa_text_against_empty", 2,
         {F::none, 0, 0, 0, false, false, ""}, true, {F::none, 1, 1, 1, false, false, "x"}, 0},
      // a reference that cannot be used stops the run before the answer's line
      {"mf_reference_missing", 9,
         {F::absent, 0, 0, 0, false, false, ""}, false, unread, 0},
      {"mf_reference_zero_length", 9,
         {F::empty, 0, 0, 0, false, false, ""}, false, unread, 0},
      {"mf_reference_starts_with_1a", 9,
         {F::empty, 0, 0, 0, true, false, ""}, false, unread, 0},
      {"mf_reference_directory", 9,
         {F::directory, 0, 0, 0, false, false, ""}, false, unread, 0},
      {"mf_answer_missing", 9,
         abc, false, {F::absent, 0, 0, 0, false, false, ""}, 0},
      {"mf_answer_directory", 9,
         abc, false, {F::directory, 0, 0, 0, false, false, ""}, 0},
      {"mf_both_missing", 9,
         {F::absent, 0, 0, 0, false, false, ""}, false, {F::absent, 0, 0, 0, false, false, ""}, 0},
      // line ends: LF, CR LF, the end of the file, 0x1A
      {"ok_reference_without_line_end", 0, abc, true, abc, 3},
      {"ok_crlf_against_lf", 0, abc, true, abc, 3},
      {"ok_lf_against_crlf", 0,
         abc, true, {F::none, 5, 5, 3, false, false, "abc"}, 3},
      {"wa_lone_cr_is_a_character", 2,
         abc, true, {F::none, 4, 4, 4, false, false, "abc\r"}, 3},
      {"wa_cr_before_1a_stays", 2,
         abc, true, {F::none, 4, 4, 4, true, false, "abc\r"}, 3},
      {"wa_cr_cr_lf_keeps_one_cr", 2,
         abc, true, {F::none, 4, 4, 4, false, false, "abc\r"}, 3},
      {"ok_1a_ends_the_answer", 0,
         {F::none, 2, 2, 2, false, false, "ab"}, true, {F::none, 2, 2, 2, true, false, "ab"}, 2},
      {"ok_1a_ends_the_reference", 0,
         {F::none, 2, 2, 2, true, false, "ab"}, true, {F::none, 2, 2, 2, false, false, "ab"}, 2},
      {"wa_answer_starts_with_1a", 1,
         abc, true, {F::empty, 0, 0, 0, true, false, ""}, 0},
      {"ok_reference_only_line_feed", 0,
         {F::none, 0, 0, 0, false, false, ""}, true, {F::none, 1, 1, 0, false, false, ""}, 0},
      // a NUL byte ends a line's content, not its reading
      {"ok_nul_ends_the_answer", 0,
         {F::none, 2, 2, 2, false, false, "ab"}, true, {F::none, 5, 2, 2, false, false, "ab"}, 2},
      {"ok_nul_ends_the_reference", 0,
         {F::none, 5, 2, 2, false, false, "ab"}, true, {F::none, 2, 2, 2, false, false, "ab"}, 2},
      {"wa_answer_starts_with_nul", 1,
         abc, true, {F::none, 4, 0, 0, false, false, ""}, 0},
      {"ok_binary_bytes_compare_exact", 0,
         {F::none, 4, 4, 4, false, false, "\xff\xfe\x01\x80"}, true,
         {F::none, 6, 6, 4, false, false, "\xff\xfe\x01\x80"}, 4},
      {"wa_binary_bytes_differ", 3,
         {F::none, 4, 4, 4, false, false, "\xff\xfe\x01\x80"}, true,
         {F::none, 4, 4, 4, false, false, "\xff\xfe\x01\x81"}, 3},
      // the 9,999-character limit
      {"ok_reference_9999", 0, full, true, full, 9999},
      {"ok_reference_9999_at_eof", 0, full, true, full, 9999},
      {"ok_reference_9999_crlf", 0, full, true, full, 9999},
      {"ok_reference_9999_then_1a", 0,
         {F::none, 9999, 9999, 9999, true, false, a9999}, true, full, 9999},
      {"mf_reference_10000", 9, cut, false, unread, 0},
      {"mf_reference_9999_then_cr", 9, cut, false, unread, 0},
      {"ok_answer_10000_cut_to_9999", 0, full, true, cut, 9999},
      {"wa_answer_10000_cut_differs", 3,
         full, true, {F::too_long, 9999, 9999, 9999, false, true, a9998b}, 9998},
      {"ok_answer_9999_then_spaces", 0,
         full, true, cut, 9999},
      // two of the label rows, judged as any other
      {"ok_label_3", 0,
         {F::none, 1, 1, 1, false, false, "x"}, true, {F::none, 1, 1, 1, false, false, "x"}, 1},
      {"wa_label_before_wa", 3,
         {F::none, 1, 1, 1, false, false, "x"}, true, {F::none, 1, 1, 1, false, false, "y"}, 0},
    };
    // clang-format on

    for (const rowmatch_case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture_folder folder;
        const std::string reference =
            folder.make("reference", table_file(rowmatch_table(), c.name, "reference"));
        const std::string answer =
            folder.make("answer", table_file(rowmatch_table(), c.name, "answer"));
        const rowmatch_judgement j = judge_first_lines(reference.c_str(), answer.c_str());
        EXPECT_EQ(j.status, c.status);
        expect_line(j.reference, c.ref, "reference");
        EXPECT_EQ(j.answer_read, c.answer_read);
        expect_line(j.answer, c.ans, "answer");
        EXPECT_EQ(j.difference, c.difference);
    }
}

// The first line is read in blocks, the first of 4,096 bytes: a CR LF, a
// lone CR or a 0x1A split across two blocks, and a CR at the 9,999-character
// limit, read as a character at a time would read them.
TEST(RowmatchJudgement, LineEndsAtBlockAndLimitBoundaries)
{
    strings keep;
    const std::string a(9999, 'a');
    const std::string_view a4095 = keep(a.substr(0, 4095)), a4096 = keep(a.substr(0, 4096));
    const std::string_view a9998 = keep(a.substr(0, 9998)), a9999 = keep(a);
    // clang-format off
    const struct {
        const char* name;
        std::string_view reference;
        line_facts facts;
    } cases[] = {
      // name                        reference                                     fault          stored length trimmed 1a     cut    content
      {"crlf_split_across_blocks",   keep(a.substr(0, 4095) + "\r\nzz"),          {F::none,      4095, 4095, 4095, false, false, a4095}},
      {"lone_cr_at_a_block_end",     keep(a.substr(0, 4095) + "\rb\n"),           {F::none,      4097, 4097, 4097, false, false, keep(a.substr(0, 4095) + "\rb")}},
      {"1a_first_in_a_block",        keep(a.substr(0, 4096) + "\x1a" "b\n"),      {F::none,      4096, 4096, 4096, true,  false, a4096}},
      {"nul_in_the_second_block",    keep(a.substr(0, 5000) + '\0' + "b\n"),      {F::none,      5002, 5000, 5000, false, false, keep(a.substr(0, 5000))}},
      {"cr_lf_at_the_limit",         keep(a.substr(0, 9998) + "\r\n"),            {F::none,      9998, 9998, 9998, false, false, a9998}},
      {"cr_at_the_limit_then_text",  keep(a.substr(0, 9998) + "\rb"),              {F::too_long,  9999, 9999, 9999, false, true,  keep(a.substr(0, 9998) + "\r")}},
      {"cr_at_the_limit_then_eof",   keep(a.substr(0, 9998) + "\r"),               {F::none,      9999, 9999, 9999, false, false, keep(a.substr(0, 9998) + "\r")}},
      {"cr_at_the_limit_then_1a",    keep(a.substr(0, 9998) + "\r\x1a"),          {F::none,      9999, 9999, 9999, true,  false, keep(a.substr(0, 9998) + "\r")}},
      {"limit_then_cr_at_eof",       keep(a + "\r"),                               {F::too_long,  9999, 9999, 9999, false, true,  a9999}},
      {"limit_then_cr_then_1a",      keep(a + "\r\x1a"),                          {F::too_long,  9999, 9999, 9999, false, true,  a9999}},
      {"limit_then_lf",              keep(a + "\nb"),                              {F::none,      9999, 9999, 9999, false, false, a9999}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture_folder folder;
        const std::string reference = folder.make("reference", text(c.reference));
        const std::string answer    = folder.make("answer", text("x\n"));
        const rowmatch_judgement j  = judge_first_lines(reference.c_str(), answer.c_str());
        expect_line(j.reference, c.facts, "reference");
        EXPECT_EQ(j.status, c.facts.fault.line == line_fault::none ? rowmatch_length_differs
                                                                   : rowmatch_misformed);
    }
}

// An input error while reading a first line: neither file can be used, as
// what it holds is not known (the end of what was read is not the line's).
// Reading /proc/self/mem at its start fails (address 0 is never mapped),
// which only Linux offers.
TEST(RowmatchJudgement, ReadErrorIsUnreadable)
{
#ifndef __linux__
    GTEST_SKIP() << "needs a file whose reading fails: /proc/self/mem";
#else
    fixture_folder folder;
    const std::string line  = folder.make("line", text("abc\n"));
    const char* const error = "/proc/self/mem";

    rowmatch_judgement j = judge_first_lines(error, line.c_str());
    EXPECT_EQ(j.status, rowmatch_misformed);
    expect_line(j.reference, {F::read_error, 0, 0, 0, false, false, ""}, "reference");
    EXPECT_FALSE(j.answer_read);

    j = judge_first_lines(line.c_str(), error);
    EXPECT_EQ(j.status, rowmatch_misformed);
    EXPECT_TRUE(j.answer_read);
    expect_line(j.answer, {F::read_error, 0, 0, 0, false, false, ""}, "answer");
#endif
}

// Only a file's own absence is its fault: no such file, a path through a
// regular file (ENOTDIR) and a directory. Descriptors used up are the
// system's failure, for either checker.
TEST(RowmatchJudgement, OpenFaults)
{
    fixture_folder folder;
    const std::string line  = folder.make("line", text("abc\n"));
    const std::string input = folder.make("input", text("0 0"));
    const std::string dir   = folder.make("dir", directory);
    struct open_case {
        std::string path;
        file_fault want;
    };
    const open_case cases[] = {
        {folder.make("gone", missing), file_fault::absent},
        {line + "/x", file_fault::absent},
        {dir, file_fault::directory},
    };
    for (const open_case& c : cases) {
        SCOPED_TRACE(c.path);
        file_fault fault = file_fault::none;
        EXPECT_EQ(open_for_reading(c.path.c_str(), &fault), nullptr);
        EXPECT_EQ(fault, c.want);
        EXPECT_TRUE(own_fault(fault));
    }
#ifndef _WIN32
    // The lowest free descriptor as the limit: every open fails with EMFILE.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    const int lowest = dup(0);
    ASSERT_GE(lowest, 0);
    close(lowest);
    rlimit tight   = old;
    tight.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    file_fault fault           = file_fault::none;
    std::FILE* const opened    = open_for_reading(line.c_str(), &fault);
    const rowmatch_judgement r = judge_first_lines(line.c_str(), line.c_str());
    const halfcut_judgement h  = judge_halfcut(input.c_str(), input.c_str());
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
    if (opened) std::fclose(opened);
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(fault, file_fault::cannot_open);
    EXPECT_FALSE(own_fault(fault));
    EXPECT_EQ(r.status, rowmatch_misformed);
    EXPECT_EQ(r.reference.fault, line_fault::file);
    EXPECT_EQ(r.reference.file, file_fault::cannot_open);
    EXPECT_EQ(h.outcome, halfcut_outcome::no_input);
    EXPECT_EQ(h.input_fault, file_fault::cannot_open);
#endif
}

// ---------------------------------------------------------------- halfcut

using O  = halfcut_outcome;
using L  = line_check;
using VF = value_fault;

constexpr double inf  = std::numeric_limits<double>::infinity();
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

void expect_same(double got, double want, const char* what)
{
    EXPECT_TRUE(same_bits(got, want))
        << what << ": got " << hexfloat(got) << ", want " << hexfloat(want);
}

// The answer's side: the values read, the one that ended the run and why, the
// line check, and whether the input was read at all.
struct answer_case {
    const char* name; // of the row in tests/halfcut.table
    O outcome;
    double values[4];
    int values_read, bad_value;
    VF fault;
    L line;
    bool input_read;
};

TEST(HalfcutJudgement, AnswerRows)
{
    // clang-format off
    const answer_case cases[] = {
      // name                              outcome            values                   read bad fault        line                 input read
      // the files
      {"input_missing",                    O::no_input,       {0, 0, 0, 0},            0,  -1, VF::none,    L::valid,            false},
      {"input_directory",                  O::no_input,       {0, 0, 0, 0},            0,  -1, VF::none,    L::valid,            false},
      {"answer_missing",                   O::no_answer_file, {0, 0, 0, 0},            0,  -1, VF::none,    L::valid,            false},
      {"answer_directory",                 O::no_answer_file, {0, 0, 0, 0},            0,  -1, VF::none,    L::valid,            false},
      // the answer's four values
      {"no_1st_value_empty_answer",        O::missing_value,  {0, 0, 0, 0},            0,   0, VF::missing,L::valid,            false},
      {"no_2nd_value",                     O::missing_value,  {1, 0, 0, 0},            1,   1, VF::missing,L::valid,            false},
      {"no_3rd_value",                     O::missing_value,  {1, 2, 0, 0},            2,   2, VF::missing,L::valid,            false},
      {"no_4th_value",                     O::missing_value,  {1, 2, 3, 0},            3,   3, VF::missing,L::valid,            false},
      {"no_4th_value_after_1a",            O::missing_value,  {0, 0, 1, 0},            3,   3, VF::missing,L::valid,            false},
      {"nan_1st_text",                     O::not_a_number,   {0, 0, 0, 0},            0,   0, VF::text,    L::valid,            false},
      {"nan_1st_sign_alone",               O::not_a_number,   {0, 0, 0, 0},            0,   0, VF::text,    L::valid,            false},
      {"nan_1st_open_exponent",            O::not_a_number,   {0, 0, 0, 0},            0,   0, VF::text,    L::valid,            false},
      {"nan_1st_partial_infinity",         O::not_a_number,   {0, 0, 0, 0},            0,   0, VF::text,    L::valid,            false},
      {"nan_1st_reads_as_nan",             O::not_a_number,   {nan_, 0, 0, 0},         0,   0, VF::nan,     L::valid,            false},
      {"nan_3rd_reads_as_nan",             O::not_a_number,   {0, 0, nan_, 0},         2,   2, VF::nan,     L::valid,            false},
      {"nan_2nd_after_hex_zero",           O::not_a_number,   {0, 0, 0, 0},            1,   1, VF::text,    L::valid,            false},
      {"nan_4th_text_before_end",          O::not_a_number,   {0, 0, 1, 0},            3,   3, VF::text,    L::valid,            false},
      {"correct_short_forms",              O::correct,        {0.5, 5, 1, -0.0},       4,  -1, VF::none,    L::valid,            true},
      {"correct_crlf_and_white_space",     O::correct,        {0, 0, 1, 0},            4,  -1, VF::none,    L::valid,            true},
      {"correct_long_token",               O::correct,        {0, 0, 1, 0},            4,  -1, VF::none,    L::valid,            true},
      // validation of the line, in the order of its tests
      {"incorrect_infinite_point",         O::invalid_line,   {inf, 0, 1, 0},          4,  -1, VF::none,    L::point_range,      false},
      {"incorrect_infinite_direction",     O::invalid_line,   {0, 0, -inf, 0},         4,  -1, VF::none,    L::direction_range,  false},
      {"incorrect_zero_direction",         O::invalid_line,   {0, 0, 0, 0},            4,  -1, VF::none,    L::zero_direction,   false},
      {"incorrect_negative_zero_direction",O::invalid_line,   {0, 0, -0.0, -0.0},      4,  -1, VF::none,    L::zero_direction,   false},
      {"incorrect_zero_direction_first",   O::invalid_line,   {2000, 0, 0, 0},         4,  -1, VF::none,    L::zero_direction,   false},
      {"correct_direction_bounds",         O::correct,        {0, 0, 1, -1},           4,  -1, VF::none,    L::valid,            true},
      {"incorrect_direction_above_1",      O::invalid_line,   {0, 0, 1.0000001, 0},    4,  -1, VF::none,    L::direction_range,  false},
      {"incorrect_direction_below_minus_1",O::invalid_line,   {0, 0, 0, -1.0000001},   4,  -1, VF::none,    L::direction_range,  false},
      {"correct_point_bounds",             O::correct,        {-1000, 1000, 1, 0},     4,  -1, VF::none,    L::valid,            true},
      {"incorrect_point_below_minus_1000", O::invalid_line,   {-1000.25, 0, 1, 0},     4,  -1, VF::none,    L::point_range,      false},
      {"incorrect_point_above_1000",       O::invalid_line,   {0, 1000.5, 1, 0},       4,  -1, VF::none,    L::point_range,      false},
      {"correct_tiny_direction",           O::correct,        {0, 0, 1e-9, 0},         4,  -1, VF::none,    L::valid,            true},
    };
    // clang-format on

    for (const answer_case& c : cases) {
        SCOPED_TRACE(c.name);
        const halfcut_judgement j = judge_halfcut_row(c.name);
        EXPECT_EQ(j.outcome, c.outcome);
        for (int k = 0; k < 4; ++k)
            expect_same(j.answer[k], c.values[k], "answer value");
        EXPECT_EQ(j.values_read, c.values_read);
        EXPECT_EQ(j.bad_value, c.bad_value);
        EXPECT_EQ(j.fault, c.fault);
        EXPECT_EQ(j.line, c.line);
        EXPECT_EQ(j.input_read, c.input_read);
        if (!j.input_read) { // nothing of the input may show
            EXPECT_FALSE(j.hit);
            EXPECT_EQ(j.input.n[0], 0);
            EXPECT_EQ(j.input.present[0], 0);
            EXPECT_FALSE(j.input.stopped);
            EXPECT_EQ(j.left[0] + j.right[0] + j.left[1] + j.right[1], 0);
        }
    }
}

// Where reading the input stopped, when it stopped before the counts were met.
struct stop_facts {
    bool stopped;
    read_status why;
    long long offset;
    int set;
    long long index;
    bool at_y;
};

// The input's side: the line's second point, the counts per set, the first
// point on the line, and how far the input was read.
struct split_case {
    const char* name; // of the row in tests/halfcut.table, or of an own row
    O outcome;
    double qx, qy;
    long long left[2], right[2], at_origin[2];
    bool hit;
    input_item on_line;
    long long n[2], present[2];
    stop_facts stop;
};

// Why a file cannot be used, on each side: only absence and a directory are
// the file's own; a read error ends the run as a file that cannot be opened,
// whatever was read before it (the answer is read first, then the input).
TEST(HalfcutJudgement, FileFaults)
{
    struct file_case {
        const char* name; // of the row in tests/halfcut.table
        O outcome;
        file_fault input_fault, answer_fault;
    };
    // clang-format off
    const file_case cases[] = {
      {"input_missing",    O::no_input,       file_fault::absent,    file_fault::none},
      {"input_directory",  O::no_input,       file_fault::directory, file_fault::none},
      {"answer_missing",   O::no_answer_file, file_fault::none,      file_fault::absent},
      {"answer_directory", O::no_answer_file, file_fault::none,      file_fault::directory},
    };
    // clang-format on
    for (const file_case& c : cases) {
        SCOPED_TRACE(c.name);
        const halfcut_judgement j = judge_halfcut_row(c.name);
        EXPECT_EQ(j.outcome, c.outcome);
        EXPECT_EQ(j.input_fault, c.input_fault);
        EXPECT_EQ(j.answer_fault, c.answer_fault);
    }

#ifdef __linux__
    fixture_folder folder;
    const std::string input  = folder.make("input", text("2 0 1 0 -1 2 1 1 1 -1"));
    const std::string answer = folder.make("answer", text("0 0 1 0"));
    const char* const error  = "/proc/self/mem";

    halfcut_judgement j = judge_halfcut(error, answer.c_str());
    EXPECT_EQ(j.outcome, O::no_input); // not the empty sets that every line splits
    EXPECT_EQ(j.input_fault, file_fault::read_error);
    EXPECT_TRUE(j.input.read_failed);
    EXPECT_EQ(j.answer_fault, file_fault::none);

    j = judge_halfcut(input.c_str(), error);
    EXPECT_EQ(j.outcome, O::no_answer_file); // not a missing 1st value
    EXPECT_EQ(j.answer_fault, file_fault::read_error);
    EXPECT_FALSE(j.input_read);
#endif
}

TEST(HalfcutJudgement, SplitRows)
{
    constexpr long long i64_max = std::numeric_limits<long long>::max();
    const input_item no_point{0, 0, 0, 0, 0, false};
    const stop_facts read_through{false, read_status::value, 0, 0, 0, false};
    constexpr read_status END = read_status::end, TEXT = read_status::not_a_number;

    // Rows that the table has no need of, as their output is that of others
    // there, with their files.
    const struct {
        const char* name;
        std::string_view input, answer;
    } own_rows[] = {
        {"through_missing_point_of_set_1", "1 0 1 2 0 -1", "0 0 1 0"},
    };

    // clang-format off
    const split_case cases[] = {
      // name                                outcome            qx      qy
      //   left      right     at (0,0)  hit   on_line {set, index, count, x, y, missing}        n          present    stop {stopped, why, offset, set, index, at_y}
      {"correct_both_sets_empty",            O::correct,        1,      0,
         {0, 0},   {0, 0},   {0, 0},   false, no_point,                                        {0, 0},    {0, 0},    read_through},
      {"correct_input_file_empty",           O::correct,        1,      0,
         {0, 0},   {0, 0},   {0, 0},   false, no_point,                                        {0, 0},    {0, 0},    {true, END, 0, 0, 0, false}},
      {"correct_x_axis_splits_both",         O::correct,        1,      0,
         {1, 1},   {1, 1},   {0, 0},   false, no_point,                                        {2, 2},    {2, 2},    read_through},
      {"through_y_axis_hits_point",          O::through_point,  0,      1,
         {0, 0},   {0, 0},   {0, 0},   true,  {0, 1, 1, 0, 1, false},                          {2, 0},    {1, 0},    read_through},
      {"incorrect_all_left_of_x_5",          O::unbalanced,     5,      1,
         {2, 2},   {0, 0},   {0, 0},   false, no_point,                                        {2, 2},    {2, 2},    read_through},
      {"incorrect_odd_set",                  O::unbalanced,     1,      0,
         {1, 0},   {0, 0},   {0, 0},   false, no_point,                                        {1, 0},    {1, 0},    read_through},
      {"through_odd_set_with_point_on_line", O::through_point,  1,      0,
         {1, 0},   {1, 0},   {0, 0},   true,  {0, 3, 1, 5, 0, false},                          {3, 0},    {3, 0},    read_through},
      {"through_set0_before_set1_balance",   O::through_point,  1,      0,
         {0, 0},   {0, 0},   {0, 0},   true,  {0, 1, 1, 5, 0, false},                          {1, 0},    {1, 0},    read_through},
      {"through_set1_after_set0_unbalanced", O::through_point,  1,      0,
         {1, 0},   {0, 0},   {0, 0},   true,  {1, 1, 1, 5, 0, false},                          {1, 1},    {1, 1},    read_through},
      {"incorrect_duplicate_counts_twice",   O::unbalanced,     1,      0,
         {2, 0},   {0, 0},   {0, 0},   false, no_point,                                        {2, 0},    {2, 0},    read_through},
      {"correct_duplicates_balanced",        O::correct,        1,      0,
         {2, 0},   {2, 0},   {0, 0},   false, no_point,                                        {4, 0},    {4, 0},    read_through},
      // 427 + -0.7 and -497 + 0.7, each exact sum rounded to 64 bits and then to
      // binary64, are the doubles nearest 426.3 and -496.3
      {"correct_extended_arithmetic",        O::correct,        426.3,  -496.3,
         {1, 0},   {1, 0},   {0, 0},   false, no_point,                                        {2, 0},    {2, 0},    read_through},
      // missing points are points at (0, 0); the offset is where the failed read began
      {"correct_missing_point_at_origin",    O::correct,        1,      1,
         {1, 0},   {1, 0},   {1, 0},   false, no_point,                                        {2, 0},    {1, 0},    {true, END, 5, 0, 2, false}},
      {"through_missing_point_at_origin",    O::through_point,  1,      0,
         {1, 0},   {0, 0},   {0, 0},   true,  {0, 2, 1, 0, 0, true},                           {2, 0},    {1, 0},    {true, END, 5, 0, 2, false}},
      {"correct_missing_y_is_zero",          O::correct,        1,      0.5,
         {1, 0},   {1, 0},   {0, 0},   false, no_point,                                        {2, 0},    {2, 0},    {true, END, 7, 0, 2, true}},
      {"correct_reading_stops_at_text",      O::correct,        1,      0.5,
         {1, 0},   {1, 0},   {1, 0},   false, no_point,                                        {2, 0},    {1, 0},    {true, TEXT, 5, 0, 2, false}},
      {"through_huge_count_two_points",      O::through_point,  1,      0,
         {1, 0},   {1, 0},   {0, 0},   true,  {0, 3, 999999999999998, 0, 0, true},             {1000000000000000, 0}, {2, 0}, {true, END, 25, 0, 3, false}},
      {"incorrect_huge_count_two_points",    O::unbalanced,     1,      0.5,
         {1, 0},   {999999999999999, 0}, {999999999999998, 0}, false, no_point,                {1000000000000000, 0}, {2, 0}, {true, END, 25, 0, 3, false}},
      {"incorrect_count_saturates",          O::unbalanced,     1,      0.5,
         {1, 0},   {i64_max - 1, 0}, {i64_max - 2, 0}, false, no_point,                        {i64_max, 0}, {2, 0},  {true, END, 32, 0, 3, false}},
      {"correct_negative_count_is_empty",    O::correct,        1,      0,
         {0, 1},   {0, 1},   {0, 0},   false, no_point,                                        {-3, 2},   {0, 2},    read_through},
      {"correct_1000_points",                O::correct,        1,      0,
         {500, 0}, {500, 0}, {0, 0},   false, no_point,                                        {1000, 0}, {1000, 0}, read_through},
      {"incorrect_1001_points",              O::unbalanced,     1,      0,
         {501, 0}, {500, 0}, {0, 0},   false, no_point,                                        {1001, 0}, {1001, 0}, read_through},
      // a NaN or infinite coordinate makes the cross product NaN: on the line
      {"through_nan_point",                  O::through_point,  1,      0,
         {0, 0},   {0, 0},   {0, 0},   true,  {0, 1, 1, nan_, 1, false},                       {2, 0},    {1, 0},    read_through},
      {"through_infinite_point",             O::through_point,  1,      0,
         {0, 0},   {0, 0},   {0, 0},   true,  {0, 1, 1, inf, 1, false},                        {2, 0},    {1, 0},    read_through},
      {"correct_trailing_input_ignored",     O::correct,        1,      0,
         {0, 0},   {0, 0},   {0, 0},   false, no_point,                                        {0, 0},    {0, 0},    read_through},
      // an own row: reading stops in the second set
      {"through_missing_point_of_set_1",     O::through_point,  1,      0,
         {1, 0},   {0, 1},   {0, 0},   true,  {1, 2, 1, 0, 0, true},                           {1, 2},    {1, 1},    {true, END, 12, 1, 2, false}},
      {"correct_count_stops_at_point",       O::correct,        1,      0,
         {1, 0},   {1, 0},   {0, 0},   false, no_point,                                        {2, 0},    {2, 0},    read_through},
    };
    // clang-format on

    for (const split_case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture_file input_file, answer_file;
        const auto own =
            std::find_if(std::begin(own_rows), std::end(own_rows),
                         [&](const auto& row) { return c.name == std::string_view(row.name); });
        if (own != std::end(own_rows)) {
            EXPECT_FALSE(halfcut_table().has(c.name)) << "an own row that the table has";
            input_file  = text(own->input);
            answer_file = text(own->answer);
        } else {
            input_file  = table_file(halfcut_table(), c.name, "input");
            answer_file = table_file(halfcut_table(), c.name, "answer");
        }
        const halfcut_judgement j = judge_fixtures(input_file, answer_file);
        EXPECT_EQ(j.outcome, c.outcome);
        EXPECT_EQ(j.line, L::valid);
        expect_same(j.qx, c.qx, "qx");
        expect_same(j.qy, c.qy, "qy");
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE("set " + std::to_string(s));
            EXPECT_EQ(j.left[s], c.left[s]);
            EXPECT_EQ(j.right[s], c.right[s]);
            EXPECT_EQ(j.at_origin[s], c.at_origin[s]);
            EXPECT_EQ(j.input.n[s], c.n[s]);
            EXPECT_EQ(j.input.present[s], c.present[s]);
        }
        EXPECT_EQ(j.hit, c.hit);
        if (c.hit) {
            EXPECT_EQ(j.on_line.set, c.on_line.set);
            EXPECT_EQ(j.on_line.index, c.on_line.index);
            EXPECT_EQ(j.on_line.count, c.on_line.count);
            expect_same(j.on_line.x, c.on_line.x, "on_line.x");
            expect_same(j.on_line.y, c.on_line.y, "on_line.y");
            EXPECT_EQ(j.on_line.missing, c.on_line.missing);
        }
        EXPECT_TRUE(j.input_read);
        EXPECT_EQ(j.input.stopped, c.stop.stopped);
        if (c.stop.stopped) {
            EXPECT_EQ(j.input.stop, c.stop.why);
            EXPECT_EQ(j.input.stop_offset, c.stop.offset);
            EXPECT_EQ(j.input.stop_set, c.stop.set);
            EXPECT_EQ(j.input.stop_index, c.stop.index);
            EXPECT_EQ(j.input.stop_at_y, c.stop.at_y);
        }
    }
}

} // namespace
