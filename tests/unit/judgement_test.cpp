// The judgements that the cores return, for the runs of the end-to-end tables
// (tests/rowmatch.table, tests/halfcut.table): the tables prove the bytes the
// programs write, these the facts behind them. The rows that only concern
// formatting (labels, argument counts, the usage text, a path written as data)
// are left to the tables. Each case writes its files into a fresh folder.

#include "doubles.h"
#include "halfcut.h"
#include "rowmatch.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace
{

namespace fs = std::filesystem;
using namespace std::string_view_literals;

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
        } else if (file.what == fixture_file::directory) {
            fs::create_directory(p);
        }
        return p.string();
    }

  private:
    fs::path path_;
};

// ---------------------------------------------------------------- rowmatch

using F = line_fault;

// The facts of one first line; bytes are the line as the judgement left it,
// trimmed, up to its first NUL.
struct line_facts {
    F fault;
    std::size_t stored, length, trimmed;
    bool ended_by_1a, cut;
    std::string_view content;
};

struct rowmatch_case {
    const char* name;
    fixture_file reference, answer;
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
    EXPECT_EQ(got.fault, want.fault);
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
      // name                      reference                answer                       status
      //   reference: fault  stored length trimmed 1a cut content      answer read, its facts                         difference
      // trailing spaces are trimmed on both sides; nothing else is
      {"ok_answer_trailing_spaces", text("abc\n"), text("abc   \n"), 0,
         abc, true, {F::none, 6, 6, 3, false, false, "abc"}, 3},
      {"ok_reference_trailing_spaces", text("abc  \n"), text("abc\n"), 0,
         {F::none, 5, 5, 3, false, false, "abc"}, true, abc, 3},
      {"wa_leading_space_counts", text("abc\n"), text(" abc\n"), 2,
         abc, true, {F::none, 4, 4, 4, false, false, " abc"}, 0},
      {"wa_trailing_tab_stays", text("abc\n"), text("abc\t\n"), 2,
         abc, true, {F::none, 4, 4, 4, false, false, "abc\t"}, 3},
      {"wa_one_byte_differs", text("abc\n"), text("abd\n"), 3,
         abc, true, {F::none, 3, 3, 3, false, false, "abd"}, 2},
      {"wa_case_differs", text("abc\n"), text("ABC\n"), 3,
         abc, true, {F::none, 3, 3, 3, false, false, "ABC"}, 0},
      {"wa_inner_space_counts", text("a b\n"), text("a  b\n"), 2,
         {F::none, 3, 3, 3, false, false, "a b"}, true, {F::none, 4, 4, 4, false, false, "a  b"}, 2},
      {"ok_only_first_lines_count", text("5\n6\n"), text("5\n7\n"), 0,
         {F::none, 1, 1, 1, false, false, "5"}, true, {F::none, 1, 1, 1, false, false, "5"}, 1},
      // an empty answer line is judged before trimming
      {"wa_answer_file_empty", text("abc\n"), text(""), 1,
         abc, true, {F::empty, 0, 0, 0, false, false, ""}, 0},
      {"wa_answer_first_line_empty", text("abc\n"), text("\nabc\n"), 1,
         abc, true, {F::none, 0, 0, 0, false, false, ""}, 0},
      {"wa_empty_against_empty", text("\n"), text(""), 1,
         {F::none, 0, 0, 0, false, false, ""}, true, {F::empty, 0, 0, 0, false, false, ""}, 0},
      {"ok_spaces_against_empty", text("\n"), text("   \n"), 0,
         {F::none, 0, 0, 0, false, false, ""}, true, {F::none, 3, 3, 0, false, false, ""}, 0},
      {"ok_spaces_against_spaces", text("  \n"), text("   \n"), 0,
         {F::none, 2, 2, 0, false, false, ""}, true, {F::none, 3, 3, 0, false, false, ""}, 0},
      {"wa_spaces_against_text", text("abc\n"), text("   \n"), 2,
         abc, true, {F::none, 3, 3, 0, false, false, ""}, 0},
      {"wa_text_against_empty", text("\n"), text("x\n"), 2,
         {F::none, 0, 0, 0, false, false, ""}, true, {F::none, 1, 1, 1, false, false, "x"}, 0},
      // a reference that cannot be used stops the run before the answer's line
      {"mf_reference_missing", missing, text("abc\n"), 9,
         {F::missing, 0, 0, 0, false, false, ""}, false, unread, 0},
      {"mf_reference_zero_length", text(""), text("abc\n"), 9,
         {F::empty, 0, 0, 0, false, false, ""}, false, unread, 0},
      {"mf_reference_starts_with_1a", text("\x1a" "abc\n"), text("abc\n"), 9,
         {F::empty, 0, 0, 0, true, false, ""}, false, unread, 0},
      {"mf_reference_directory", directory, text("abc\n"), 9,
         {F::directory, 0, 0, 0, false, false, ""}, false, unread, 0},
      {"mf_answer_missing", text("abc\n"), missing, 9,
         abc, false, {F::missing, 0, 0, 0, false, false, ""}, 0},
      {"mf_answer_directory", text("abc\n"), directory, 9,
         abc, false, {F::directory, 0, 0, 0, false, false, ""}, 0},
      {"mf_both_missing", missing, missing, 9,
         {F::missing, 0, 0, 0, false, false, ""}, false, {F::missing, 0, 0, 0, false, false, ""}, 0},
      // line ends: LF, CR LF, the end of the file, 0x1A
      {"ok_reference_without_line_end", text("abc"), text("abc\n"), 0, abc, true, abc, 3},
      {"ok_crlf_against_lf", text("abc\r\n"), text("abc\n"), 0, abc, true, abc, 3},
      {"ok_lf_against_crlf", text("abc\n"), text("abc  \r\nx\r\n"), 0,
         abc, true, {F::none, 5, 5, 3, false, false, "abc"}, 3},
      {"wa_lone_cr_is_a_character", text("abc\n"), text("abc\r"), 2,
         abc, true, {F::none, 4, 4, 4, false, false, "abc\r"}, 3},
      {"wa_cr_before_1a_stays", text("abc\n"), text("abc\r\x1a\n"), 2,
         abc, true, {F::none, 4, 4, 4, true, false, "abc\r"}, 3},
      {"wa_cr_cr_lf_keeps_one_cr", text("abc\n"), text("abc\r\r\n"), 2,
         abc, true, {F::none, 4, 4, 4, false, false, "abc\r"}, 3},
      {"ok_1a_ends_the_answer", text("ab\n"), text("ab\x1a" "cd\n"), 0,
         {F::none, 2, 2, 2, false, false, "ab"}, true, {F::none, 2, 2, 2, true, false, "ab"}, 2},
      {"ok_1a_ends_the_reference", text("ab\x1a\nxyz"), text("ab\n"), 0,
         {F::none, 2, 2, 2, true, false, "ab"}, true, {F::none, 2, 2, 2, false, false, "ab"}, 2},
      {"wa_answer_starts_with_1a", text("abc\n"), text("\x1a" "abc\n"), 1,
         abc, true, {F::empty, 0, 0, 0, true, false, ""}, 0},
      {"ok_reference_only_line_feed", text("\n"), text(" \n"), 0,
         {F::none, 0, 0, 0, false, false, ""}, true, {F::none, 1, 1, 0, false, false, ""}, 0},
      // a NUL byte ends a line's content, not its reading
      {"ok_nul_ends_the_answer", text("ab\n"), text("ab\0cd\n"sv), 0,
         {F::none, 2, 2, 2, false, false, "ab"}, true, {F::none, 5, 2, 2, false, false, "ab"}, 2},
      {"ok_nul_ends_the_reference", text("ab\0cd\n"sv), text("ab\n"), 0,
         {F::none, 5, 2, 2, false, false, "ab"}, true, {F::none, 2, 2, 2, false, false, "ab"}, 2},
      {"wa_answer_starts_with_nul", text("abc\n"), text("\0abc\n"sv), 1,
         abc, true, {F::none, 4, 0, 0, false, false, ""}, 0},
      {"ok_binary_bytes_compare_exact", text("\xff\xfe\x01\x80\n"), text("\xff\xfe\x01\x80  \n"), 0,
         {F::none, 4, 4, 4, false, false, "\xff\xfe\x01\x80"}, true,
         {F::none, 6, 6, 4, false, false, "\xff\xfe\x01\x80"}, 4},
      {"wa_binary_bytes_differ", text("\xff\xfe\x01\x80\n"), text("\xff\xfe\x01\x81\n"), 3,
         {F::none, 4, 4, 4, false, false, "\xff\xfe\x01\x80"}, true,
         {F::none, 4, 4, 4, false, false, "\xff\xfe\x01\x81"}, 3},
      // the 9,999-character limit
      {"ok_reference_9999", text(keep(a + "\n")), text(keep(a + "\n")), 0, full, true, full, 9999},
      {"ok_reference_9999_at_eof", text(a9999), text(a9999), 0, full, true, full, 9999},
      {"ok_reference_9999_crlf", text(keep(a + "\r\n")), text(a9999), 0, full, true, full, 9999},
      {"ok_reference_9999_then_1a", text(keep(a + "\x1a" "b")), text(a9999), 0,
         {F::none, 9999, 9999, 9999, true, false, a9999}, true, full, 9999},
      {"mf_reference_10000", text(keep(a + "a\n")), text(keep(a + "a\n")), 9, cut, false, unread, 0},
      {"mf_reference_9999_then_cr", text(keep(a + "\rb\n")), text(a9999), 9, cut, false, unread, 0},
      {"ok_answer_10000_cut_to_9999", text(keep(a + "\n")), text(keep(a + "a\n")), 0, full, true, cut, 9999},
      {"wa_answer_10000_cut_differs", text(keep(a + "\n")), text(keep(a.substr(1) + "baa")), 3,
         full, true, {F::too_long, 9999, 9999, 9999, false, true, a9998b}, 9998},
      {"ok_answer_9999_then_spaces", text(keep(a + "\n")), text(keep(a + std::string(50000, ' ') + "\n")), 0,
         full, true, cut, 9999},
      // the label rows judge these two
      {"ok_label_rows", text("x\n"), text("x\n"), 0,
         {F::none, 1, 1, 1, false, false, "x"}, true, {F::none, 1, 1, 1, false, false, "x"}, 1},
      {"wa_label_before_wa", text("x\n"), text("y\n"), 3,
         {F::none, 1, 1, 1, false, false, "x"}, true, {F::none, 1, 1, 1, false, false, "y"}, 0},
    };
    // clang-format on

    for (const rowmatch_case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture_folder folder;
        const std::string reference = folder.make("reference", c.reference);
        const std::string answer    = folder.make("answer", c.answer);
        const rowmatch_judgement j  = judge_first_lines(reference.c_str(), answer.c_str());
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
        EXPECT_EQ(j.status,
                  c.facts.fault == F::none ? rowmatch_length_differs : rowmatch_misformed);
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
    expect_line(j.reference, {F::unreadable, 0, 0, 0, false, false, ""}, "reference");
    EXPECT_FALSE(j.answer_read);

    j = judge_first_lines(line.c_str(), error);
    EXPECT_EQ(j.status, rowmatch_misformed);
    EXPECT_TRUE(j.answer_read);
    expect_line(j.answer, {F::unreadable, 0, 0, 0, false, false, ""}, "answer");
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
        line_fault want;
    };
    const open_case cases[] = {
        {folder.make("gone", missing), line_fault::missing},
        {line + "/x", line_fault::missing},
        {dir, line_fault::directory},
    };
    for (const open_case& c : cases) {
        SCOPED_TRACE(c.path);
        line_fault fault = line_fault::none;
        EXPECT_EQ(open_line_file(c.path.c_str(), &fault), nullptr);
        EXPECT_EQ(fault, c.want);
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
    line_fault fault           = line_fault::none;
    std::FILE* const opened    = open_line_file(line.c_str(), &fault);
    const rowmatch_judgement r = judge_first_lines(line.c_str(), line.c_str());
    const halfcut_judgement h  = judge_halfcut(input.c_str(), input.c_str());
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
    if (opened) std::fclose(opened);
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(fault, line_fault::cannot_open);
    EXPECT_EQ(r.status, rowmatch_misformed);
    EXPECT_EQ(r.reference.fault, line_fault::cannot_open);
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
    const char* name;
    fixture_file input, answer;
    O outcome;
    double values[4];
    int values_read, bad_value;
    VF fault;
    L line;
    bool input_read;
};

TEST(HalfcutJudgement, AnswerRows)
{
    strings keep;
    const fixture_file none = text("0 0");
    // clang-format off
    const answer_case cases[] = {
      // name                              input               answer                       outcome            values                   read bad fault        line                 input read
      // the files
      {"input_missing",                    missing,            text("0 0 1 0"),             O::no_input,       {0, 0, 0, 0},            0,  -1, VF::none,    L::valid,            false},
      {"input_directory",                  directory,          text("0 0 1 0"),             O::no_input,       {0, 0, 0, 0},            0,  -1, VF::none,    L::valid,            false},
      {"answer_missing",                   none,               missing,                     O::no_answer_file, {0, 0, 0, 0},            0,  -1, VF::none,    L::valid,            false},
      {"answer_directory",                 none,               directory,                   O::no_answer_file, {0, 0, 0, 0},            0,  -1, VF::none,    L::valid,            false},
      // the answer's four values
      {"no_1st_value_empty_answer",        none,               text(""),                    O::missing_value,  {0, 0, 0, 0},            0,   0, VF::missing, L::valid,            false},
      {"no_2nd_value",                     none,               text("1"),                   O::missing_value,  {1, 0, 0, 0},            1,   1, VF::missing, L::valid,            false},
      {"no_3rd_value",                     none,               text("1 2\n"),               O::missing_value,  {1, 2, 0, 0},            2,   2, VF::missing, L::valid,            false},
      {"no_4th_value",                     none,               text("1 2 3"),               O::missing_value,  {1, 2, 3, 0},            3,   3, VF::missing, L::valid,            false},
      {"no_4th_value_after_1a",            none,               text("0 0 1\x1a 0"),         O::missing_value,  {0, 0, 1, 0},            3,   3, VF::missing, L::valid,            false},
      {"nan_1st_text",                     none,               text("abc 0 1 0"),           O::not_a_number,   {0, 0, 0, 0},            0,   0, VF::text,    L::valid,            false},
      {"nan_1st_sign_alone",               none,               text("- 0 1 0"),             O::not_a_number,   {0, 0, 0, 0},            0,   0, VF::text,    L::valid,            false},
      {"nan_1st_open_exponent",            none,               text("1e+ 0 1 0"),           O::not_a_number,   {0, 0, 0, 0},            0,   0, VF::text,    L::valid,            false},
      {"nan_1st_partial_infinity",         none,               text("infin 0 1 0"),         O::not_a_number,   {0, 0, 0, 0},            0,   0, VF::text,    L::valid,            false},
      {"nan_1st_reads_as_nan",             none,               text("nan 0 1 0"),           O::not_a_number,   {nan_, 0, 0, 0},         0,   0, VF::nan,     L::valid,            false},
      {"nan_3rd_reads_as_nan",             none,               text("0 0 NaN 1"),           O::not_a_number,   {0, 0, nan_, 0},         2,   2, VF::nan,     L::valid,            false},
      {"nan_2nd_after_hex_zero",           none,               text("0x1p3 0 1 0"),         O::not_a_number,   {0, 0, 0, 0},            1,   1, VF::text,    L::valid,            false},
      {"nan_4th_text_before_end",          none,               text("0 0 1 ?"),             O::not_a_number,   {0, 0, 1, 0},            3,   3, VF::text,    L::valid,            false},
      {"correct_short_forms",              none,               text(".5 5. +1e0 -0E+0"),    O::correct,        {0.5, 5, 1, -0.0},       4,  -1, VF::none,    L::valid,            true},
      {"correct_crlf_and_white_space",     text("0\r\n0\r\n"), text("0\r\n0\v1\f0\r\n"),    O::correct,        {0, 0, 1, 0},            4,  -1, VF::none,    L::valid,            true},
      {"correct_long_token",               none,               text(keep("0." + std::string(100000, '0') + "1 0 1 0")),
                                                                                            O::correct,        {0, 0, 1, 0},            4,  -1, VF::none,    L::valid,            true},
      // validation of the line, in the order of its tests
      {"incorrect_infinite_point",         none,               text("inf 0 1 0"),           O::invalid_line,   {inf, 0, 1, 0},          4,  -1, VF::none,    L::point_range,      false},
      {"incorrect_infinite_direction",     none,               text("0 0 -INFINITY 0"),     O::invalid_line,   {0, 0, -inf, 0},         4,  -1, VF::none,    L::direction_range,  false},
      {"incorrect_zero_direction",         none,               text("0 0 0 0"),             O::invalid_line,   {0, 0, 0, 0},            4,  -1, VF::none,    L::zero_direction,   false},
      {"incorrect_negative_zero_direction",none,               text("0 0 -0 -0"),           O::invalid_line,   {0, 0, -0.0, -0.0},      4,  -1, VF::none,    L::zero_direction,   false},
      {"incorrect_zero_direction_first",   none,               text("2000 0 0 0"),          O::invalid_line,   {2000, 0, 0, 0},         4,  -1, VF::none,    L::zero_direction,   false},
      {"correct_direction_bounds",         none,               text("0 0 1 -1"),            O::correct,        {0, 0, 1, -1},           4,  -1, VF::none,    L::valid,            true},
      {"incorrect_direction_above_1",      none,               text("0 0 1.0000001 0"),     O::invalid_line,   {0, 0, 1.0000001, 0},    4,  -1, VF::none,    L::direction_range,  false},
      {"incorrect_direction_below_minus_1",none,               text("0 0 0 -1.0000001"),    O::invalid_line,   {0, 0, 0, -1.0000001},   4,  -1, VF::none,    L::direction_range,  false},
      {"correct_point_bounds",             none,               text("-1000 1000 1 0"),      O::correct,        {-1000, 1000, 1, 0},     4,  -1, VF::none,    L::valid,            true},
      {"incorrect_point_below_minus_1000", none,               text("-1000.25 0 1 0"),      O::invalid_line,   {-1000.25, 0, 1, 0},     4,  -1, VF::none,    L::point_range,      false},
      {"incorrect_point_above_1000",       none,               text("0 1000.5 1 0"),        O::invalid_line,   {0, 1000.5, 1, 0},       4,  -1, VF::none,    L::point_range,      false},
      {"correct_tiny_direction",           text("2 0 1 0 -1 0"), text("0 0 1e-9 0"),        O::correct,        {0, 0, 1e-9, 0},         4,  -1, VF::none,    L::valid,            true},
    };
    // clang-format on

    for (const answer_case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture_folder folder;
        const std::string input   = folder.make("input", c.input);
        const std::string answer  = folder.make("answer", c.answer);
        const halfcut_judgement j = judge_halfcut(input.c_str(), answer.c_str());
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
    const char* name;
    fixture_file input;
    const char* answer;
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
        const char* name;
        fixture_file input, answer;
        O outcome;
        file_fault input_fault, answer_fault;
    };
    // clang-format off
    const file_case cases[] = {
      {"input_missing",    missing,                 text("0 0 1 0"),   O::no_input,       file_fault::absent,    file_fault::none},
      {"input_directory",  directory,               text("0 0 1 0"),   O::no_input,       file_fault::directory, file_fault::none},
      {"answer_missing",   text("0 0"),             missing,           O::no_answer_file, file_fault::none,      file_fault::absent},
      {"answer_directory", text("0 0"),             directory,         O::no_answer_file, file_fault::none,      file_fault::directory},
    };
    // clang-format on
    for (const file_case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture_folder folder;
        const std::string input   = folder.make("input", c.input);
        const std::string answer  = folder.make("answer", c.answer);
        const halfcut_judgement j = judge_halfcut(input.c_str(), answer.c_str());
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
    const fixture_file four = text("2 0 1 0 -1 2 1 1 1 -1");
    strings keep;
    std::string pairs; // 500 times a point left and a point right of the x-axis
    for (int k = 0; k < 500; ++k)
        pairs += "0 1 0 -1 ";
    constexpr read_status END = read_status::end, TEXT = read_status::not_a_number;

    // clang-format off
    const split_case cases[] = {
      // name                                input                                   answer                 outcome            qx      qy
      //   left      right     at (0,0)  hit   on_line {set, index, count, x, y, missing}        n          present    stop {stopped, why, offset, set, index, at_y}
      {"correct_both_sets_empty",            text("0 0"),                            "0 0 1 0",             O::correct,        1,      0,
         {0, 0},   {0, 0},   {0, 0},   false, no_point,                                        {0, 0},    {0, 0},    read_through},
      {"correct_input_file_empty",           text(""),                               "0 0 1 0",             O::correct,        1,      0,
         {0, 0},   {0, 0},   {0, 0},   false, no_point,                                        {0, 0},    {0, 0},    {true, END, 0, 0, 0, false}},
      {"correct_x_axis_splits_both",         four,                                   "0 0 1 0",             O::correct,        1,      0,
         {1, 1},   {1, 1},   {0, 0},   false, no_point,                                        {2, 2},    {2, 2},    read_through},
      {"through_y_axis_hits_point",          four,                                   "0 0 0 1",             O::through_point,  0,      1,
         {0, 0},   {0, 0},   {0, 0},   true,  {0, 1, 1, 0, 1, false},                          {2, 0},    {1, 0},    read_through},
      {"incorrect_all_left_of_x_5",          four,                                   "5 0 0 1",             O::unbalanced,     5,      1,
         {2, 2},   {0, 0},   {0, 0},   false, no_point,                                        {2, 2},    {2, 2},    read_through},
      {"incorrect_odd_set",                  text("1 0 1 0"),                        "0 0 1 0",             O::unbalanced,     1,      0,
         {1, 0},   {0, 0},   {0, 0},   false, no_point,                                        {1, 0},    {1, 0},    read_through},
      {"through_odd_set_with_point_on_line", text("3 0 1 0 -1 5 0 0"),               "0 0 1 0",             O::through_point,  1,      0,
         {1, 0},   {1, 0},   {0, 0},   true,  {0, 3, 1, 5, 0, false},                          {3, 0},    {3, 0},    read_through},
      {"through_set0_before_set1_balance",   text("1 5 0 1 0 1"),                    "0 0 1 0",             O::through_point,  1,      0,
         {0, 0},   {0, 0},   {0, 0},   true,  {0, 1, 1, 5, 0, false},                          {1, 0},    {1, 0},    read_through},
      {"through_set1_after_set0_unbalanced", text("1 0 1 1 5 0"),                    "0 0 1 0",             O::through_point,  1,      0,
         {1, 0},   {0, 0},   {0, 0},   true,  {1, 1, 1, 5, 0, false},                          {1, 1},    {1, 1},    read_through},
      {"incorrect_duplicate_counts_twice",   text("2 0 1 0 1 0"),                    "0 0 1 0",             O::unbalanced,     1,      0,
         {2, 0},   {0, 0},   {0, 0},   false, no_point,                                        {2, 0},    {2, 0},    read_through},
      {"correct_duplicates_balanced",        text("4 0 1 0 1 0 -1 0 -1 0"),          "0 0 1 0",             O::correct,        1,      0,
         {2, 0},   {2, 0},   {0, 0},   false, no_point,                                        {4, 0},    {4, 0},    read_through},
      // 427 + -0.7 and -497 + 0.7, each exact sum rounded to 64 bits and then to
      // binary64, are the doubles nearest 426.3 and -496.3
      {"correct_extended_arithmetic",        text("2 457.8 -527.8 0 -100 0"),        "427 -497 -0.7 0.7",   O::correct,        426.3,  -496.3,
         {1, 0},   {1, 0},   {0, 0},   false, no_point,                                        {2, 0},    {2, 0},    read_through},
      // missing points are points at (0, 0); the offset is where the failed read began
      {"correct_missing_point_at_origin",    text("2 5 5"),                          "0 1 1 0",             O::correct,        1,      1,
         {1, 0},   {1, 0},   {1, 0},   false, no_point,                                        {2, 0},    {1, 0},    {true, END, 5, 0, 2, false}},
      {"through_missing_point_at_origin",    text("2 5 5"),                          "0 0 1 0",             O::through_point,  1,      0,
         {1, 0},   {0, 0},   {0, 0},   true,  {0, 2, 1, 0, 0, true},                           {2, 0},    {1, 0},    {true, END, 5, 0, 2, false}},
      {"correct_missing_y_is_zero",          text("2 0 1 0"),                        "0 0.5 1 0",           O::correct,        1,      0.5,
         {1, 0},   {1, 0},   {0, 0},   false, no_point,                                        {2, 0},    {2, 0},    {true, END, 7, 0, 2, true}},
      {"correct_reading_stops_at_text",      text("2 0 1 x 5 5 5"),                  "0 0.5 1 0",           O::correct,        1,      0.5,
         {1, 0},   {1, 0},   {1, 0},   false, no_point,                                        {2, 0},    {1, 0},    {true, TEXT, 5, 0, 2, false}},
      {"through_huge_count_two_points",      text("1000000000000000 0 1 0 -1"),      "0 0 1 0",             O::through_point,  1,      0,
         {1, 0},   {1, 0},   {0, 0},   true,  {0, 3, 999999999999998, 0, 0, true},             {1000000000000000, 0}, {2, 0}, {true, END, 25, 0, 3, false}},
      {"incorrect_huge_count_two_points",    text("1000000000000000 0 1 0 -1"),      "0 0.5 1 0",           O::unbalanced,     1,      0.5,
         {1, 0},   {999999999999999, 0}, {999999999999998, 0}, false, no_point,                {1000000000000000, 0}, {2, 0}, {true, END, 25, 0, 3, false}},
      {"incorrect_count_saturates",          text("99999999999999999999999 0 1 0 -1"), "0 0.5 1 0",         O::unbalanced,     1,      0.5,
         {1, 0},   {i64_max - 1, 0}, {i64_max - 2, 0}, false, no_point,                        {i64_max, 0}, {2, 0},  {true, END, 32, 0, 3, false}},
      {"correct_negative_count_is_empty",    text("-3 2 0 1 0 -1"),                  "0 0 1 0",             O::correct,        1,      0,
         {0, 1},   {0, 1},   {0, 0},   false, no_point,                                        {-3, 2},   {0, 2},    read_through},
      {"correct_1000_points",                text(keep("1000 " + pairs + "0")),
                                                                                     "0 0 1 0",             O::correct,        1,      0,
         {500, 0}, {500, 0}, {0, 0},   false, no_point,                                        {1000, 0}, {1000, 0}, read_through},
      {"incorrect_1001_points",              text(keep("1001 " + pairs + "3 1 0")),
                                                                                     "0 0 1 0",             O::unbalanced,     1,      0,
         {501, 0}, {500, 0}, {0, 0},   false, no_point,                                        {1001, 0}, {1001, 0}, read_through},
      // a NaN or infinite coordinate makes the cross product NaN: on the line
      {"through_nan_point",                  text("2 nan 1 0 -1"),                   "0 0 1 0",             O::through_point,  1,      0,
         {0, 0},   {0, 0},   {0, 0},   true,  {0, 1, 1, nan_, 1, false},                       {2, 0},    {1, 0},    read_through},
      {"through_infinite_point",             text("2 inf 1 0 -1"),                   "0 0 1 0",             O::through_point,  1,      0,
         {0, 0},   {0, 0},   {0, 0},   true,  {0, 1, 1, inf, 1, false},                        {2, 0},    {1, 0},    read_through},
      {"correct_trailing_input_ignored",     text("0 0 garbage"),                    "0 0 1 0 more",        O::correct,        1,      0,
         {0, 0},   {0, 0},   {0, 0},   false, no_point,                                        {0, 0},    {0, 0},    read_through},
      // not in the table: reading stops in the second set
      {"through_missing_point_of_set_1",     text("1 0 1 2 0 -1"),                   "0 0 1 0",             O::through_point,  1,      0,
         {1, 0},   {0, 1},   {0, 0},   true,  {1, 2, 1, 0, 0, true},                           {1, 2},    {1, 1},    {true, END, 12, 1, 2, false}},
      {"correct_count_stops_at_point",       text("2.5 1 0.5 -1 0"),                 "0 0 1 0",             O::correct,        1,      0,
         {1, 0},   {1, 0},   {0, 0},   false, no_point,                                        {2, 0},    {2, 0},    read_through},
    };
    // clang-format on

    for (const split_case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture_folder folder;
        const std::string input   = folder.make("input", c.input);
        const std::string answer  = folder.make("answer", text(c.answer));
        const halfcut_judgement j = judge_halfcut(input.c_str(), answer.c_str());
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
