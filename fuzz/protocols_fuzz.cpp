// The grader protocols' judgement on arbitrary files: both checkers judge
// the same two files (rowmatch: the jury's answer and the output; halfcut:
// the input and the output). The verdict must be the one that the checker's
// own output maps to in the README's table of verdicts, and every message
// must be what a grader's log can take: at most message_max bytes of
// printable ASCII, one line, whole escapes. The message functions also take
// a third part of arbitrary bytes directly, whose escapes must decode back
// to those bytes, cut only where the next escape no longer fits.
//
// Input: fuzz/support.h's encoding with three parts (the first file, the
// output, the message's bytes); bits 0-5 of the mode give the files' kinds
// and bit 6 passes the output as an open stream (a Kattis grader's standard
// input) instead of by path.

#include "halfcut_check.h"
#include "message.h"
#include "rowmatch_check.h"
#include "support.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

const char* name_of(verdict v)
{
    switch (v) {
    case verdict::accepted:
        return "accepted";
    case verdict::wrong_answer:
        return "wrong answer";
    case verdict::presentation_error:
        return "presentation error";
    case verdict::judge_failure:
        return "judge failure";
    }
    return "no verdict";
}

void check_verdict(verdict got, verdict want, const char* checker)
{
    if (got == want) return;
    std::fprintf(stderr, "%s: verdict %s, the table says %s\n", checker, name_of(got),
                 name_of(want));
    fuzz::fail("the verdict is not the one the checker's output maps to");
}

// The length of the escape at text[i] (a backslash): \\, \" or \xHH with
// lowercase hex digits; 0 when none is there whole.
std::size_t escape_at(const char* text, std::size_t i, std::size_t end)
{
    if (i + 1 >= end) return 0;
    const char c = text[i + 1];
    if (c == '\\' || c == '"') return 2;
    if (c != 'x' || i + 3 >= end) return 0;
    for (std::size_t k = i + 2; k < i + 4; ++k)
        if (std::strchr("0123456789abcdef", text[k]) == nullptr || text[k] == '\0') return 0;
    return 4;
}

// What a grader's log may receive: the length agrees with the text, at most
// message_max bytes, every one printable ASCII (so a single line), a cut
// text ends in "...", and every backslash begins a whole escape (the
// program's own texts have none, so any other backslash is a cut one).
void check_message(const message& m, const char* whose)
{
    const std::size_t n = std::strlen(m.text);
    bool ok             = n == m.length && n <= message_max;
    for (std::size_t i = 0; ok && i < n; ++i)
        ok = m.text[i] >= 0x20 && m.text[i] < 0x7f;
    const std::size_t body = m.cut && n >= 3 ? n - 3 : n;
    if (ok && m.cut) ok = n >= 3 && std::strcmp(m.text + body, "...") == 0;
    for (std::size_t i = 0; ok && i < body; ++i) {
        if (m.text[i] != '\\') continue;
        const std::size_t size = escape_at(m.text, i, body);
        ok                     = size > 0;
        i += size - 1;
    }
    if (!ok) {
        std::fprintf(stderr, "%s message (%zu bytes, length %zu, cut %d): %s\n", whose, n, m.length,
                     m.cut, m.text);
        fuzz::fail("a message is not one whole line of printable ASCII within the limit");
    }
}

judged judge(check_function c, const fuzz::run_input& in, const std::string& first,
             const std::string& output, bool rowmatch_files)
{
    const bool as_stream = (in.mode & 0x40) != 0 && in.kind[1] == fuzz::file_kind::bytes;
    std::FILE* stream    = as_stream ? std::fopen(output.c_str(), "rb") : nullptr;
    if (as_stream && stream == nullptr) fuzz::fail("cannot open the output");
    // The file a checker does not read is a path that does not exist: it must
    // not matter.
    const std::string unused = fuzz::scratch() + "/unused";
    const test_files files =
        rowmatch_files ? test_files{unused.c_str(), first.c_str(), output.c_str(), stream}
                       : test_files{first.c_str(), unused.c_str(), output.c_str(), stream};
    const judged r = c(files);
    if (stream != nullptr) std::fclose(stream);
    return r;
}

// rowmatch's own run on the files, mapped as the README's table says: OK
// accepted, WA wrong answer, MF a judge failure when the jury's answer (the
// reference) cannot be used, else a presentation error.
verdict rowmatch_table_verdict(const fuzz::run_input& in, std::string reference, std::string answer)
{
    std::string program = "rowmatch", label = "0"; // the digit 0: no prefix
    char* argv[]     = {program.data(), reference.data(), answer.data(), label.data(), nullptr};
    const int status = rowmatch(4, argv, fuzz::begin_output());
    const std::string out = fuzz::capture();
    if (out == "OK " && status == 0) return verdict::accepted;
    if (out == "WA " && status >= 1 && status <= 3) return verdict::wrong_answer;
    if (out == "MF " && status == 9) {
        const bool reference_usable =
            in.kind[0] == fuzz::file_kind::bytes && fuzz::model_first_line(in.parts[0]).ok;
        return reference_usable ? verdict::presentation_error : verdict::judge_failure;
    }
    std::fprintf(stderr, "rowmatch: status %d, output %s\n", status, out.c_str());
    fuzz::fail("rowmatch's outcome is not one of its table");
}

// halfcut's own run, mapped as the README's table says.
verdict halfcut_table_verdict(std::string input, std::string answer)
{
    std::string program = "halfcut";
    char* argv[]        = {program.data(), input.data(), answer.data(), nullptr};
    halfcut(3, argv, fuzz::begin_output());
    const std::string out = fuzz::capture();
    if (out == "10\nCorrect solution.\n") return verdict::accepted;
    if (out == "0\nLine goes through a point\n" || out == "0\nIncorrect\n")
        return verdict::wrong_answer;
    if (out == "0\nCannot open input.\n") return verdict::judge_failure;
    if (out == "0\n" + answer + "\n no competitor_answer_file\n")
        return verdict::presentation_error;
    for (const char* ordinal : {"1st", "2nd", "3rd", "4th"}) {
        if (out == std::string("0\nno competitor_") + ordinal + " value\n" ||
            out == std::string("0\ncompetitor_") + ordinal + " value is not a number\n")
            return verdict::presentation_error;
    }
    std::fprintf(stderr, "halfcut: output %s\n", out.c_str());
    fuzz::fail("halfcut's output is not one of its table");
}

// Decodes the escapes of text[from, to): printable bytes stand for
// themselves. Returns false at anything message_add_bytes does not write.
bool decode(const char* text, std::size_t from, std::size_t to, std::string* bytes)
{
    for (std::size_t i = from; i < to; ++i) {
        const char c = text[i];
        if (c != '\\') {
            if (c == '"') return false; // a quote from the bytes comes escaped
            *bytes += c;
            continue;
        }
        const std::size_t size = escape_at(text, i, to);
        if (size == 0) return false;
        if (size == 2) {
            *bytes += text[i + 1];
        } else {
            const char hex[3] = {text[i + 2], text[i + 3], '\0'};
            *bytes += static_cast<char>(std::strtoul(hex, nullptr, 16));
        }
        i += size - 1;
    }
    return true;
}

// Bytes of the escape that stands for c in a message.
std::size_t escape_size(unsigned char c)
{
    if (c == '\\' || c == '"') return 2;
    return c >= 0x20 && c < 0x7f ? 1 : 4;
}

// A lead of the program's own text (as long as the first byte says), then
// the rest as a contestant's bytes: the message must hold a prefix of them,
// as whole escapes, and be cut only when the next escape and the "..." no
// longer fit.
void check_bytes_message(const std::string& part)
{
    const std::size_t lead  = part.empty() ? 0 : static_cast<unsigned char>(part[0]);
    const std::string bytes = part.empty() ? "" : part.substr(1);
    message m;
    message_add(&m, std::string(lead, 'a').c_str());
    message_add_bytes(&m, bytes.data(), bytes.size());
    check_message(m, "the bytes'");

    const std::size_t body = m.cut ? m.length - 3 : m.length;
    std::string decoded;
    if (body < lead || !decode(m.text, lead, body, &decoded) ||
        decoded != bytes.substr(0, decoded.size()))
        fuzz::fail("the message's escapes do not give back the file's bytes");
    if (m.cut) {
        fuzz::check(decoded.size() < bytes.size(), "a message holding every byte is cut");
        const std::size_t next = escape_size(static_cast<unsigned char>(bytes[decoded.size()]));
        fuzz::check(body + next + 3 > message_max, "a message is cut where the next escape fits");
    } else {
        fuzz::check(decoded.size() == bytes.size(), "a message lost bytes without a cut");
    }

    // Appends after a cut are dropped.
    const std::string before = m.text;
    const bool was_cut       = m.cut;
    message_add(&m, "more");
    fuzz::check(!was_cut || before == m.text, "a cut message took more text");
}

// Numbers in a message read back as the same value.
void check_number_messages(const std::string& part)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, part.data(), part.size() < sizeof bits ? part.size() : sizeof bits);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    message d;
    message_add_double(&d, value);
    check_message(d, "a double's");
    const double back = std::strtod(d.text, nullptr);
    fuzz::check(std::isnan(value) ? std::isnan(back)
                                  : std::memcmp(&back, &value, sizeof value) == 0,
                "a double's message reads back as another value");

    const long long integer = static_cast<long long>(bits);
    message i;
    message_add_int(&i, integer);
    check_message(i, "an integer's");
    fuzz::check(std::strtoll(i.text, nullptr, 10) == integer,
                "an integer's message reads back as another value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::run_input in = fuzz::split_input(data, size, 3);
    const std::string first  = fuzz::place("first", in.kind[0], in.parts[0]);
    const std::string output = fuzz::place("output", in.kind[1], in.parts[1]);

    // Every judgement comes with a reason.
    const judged r = judge(check_rowmatch, in, first, output, true);
    check_verdict(r.v, rowmatch_table_verdict(in, first, output), "rowmatch");
    check_message(r.why, "rowmatch's");
    fuzz::check(r.why.length > 0, "rowmatch's judgement has no reason");

    const judged h = judge(check_halfcut, in, first, output, false);
    check_verdict(h.v, halfcut_table_verdict(first, output), "halfcut");
    check_message(h.why, "halfcut's");
    fuzz::check(h.why.length > 0, "halfcut's judgement has no reason");

    check_bytes_message(in.parts[2]);
    check_number_messages(in.parts[2]);
    return 0;
}
