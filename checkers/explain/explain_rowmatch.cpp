// checkers explain rowmatch: rowmatch's verdict, then the facts of its
// judgement that decided it. Everything comes from judge_first_lines: the
// files are not read again.
#include "commands.h"
#include "decimal.h"
#include "escape.h"
#include "line_text.h"
#include "plural.h"
#include "rowmatch.h"
#include "rowmatch_words.h"

#include <cstdio>
#include <cstring>

namespace
{

// The usage, a format for the verdict words of rowmatch_word: accepted, wrong
// and misformed.
constexpr char help[] =
    "usage: checkers explain rowmatch REFERENCE ANSWER [LABEL]\n"
    "\n"
    "Judges ANSWER against REFERENCE exactly as rowmatch does (the same reading,\n"
    "trimming and byte-by-byte comparison) and states rowmatch's verdict, its word\n"
    "and exit status, then why: each first line's length in bytes before and after\n"
    "trailing spaces are removed (and in characters, for UTF-8), the first position\n"
    "where the lines differ, as a byte and a character, with the bytes around it\n"
    "from both lines one above the other, the characters there when they look\n"
    "alike (a no-break space, a zero-width space, a byte-order mark, a combining\n"
    "mark, a Cyrillic or Greek letter for a Latin one, Latin-1 for UTF-8), and why\n"
    "a file cannot be used. Bytes that are not printable ASCII are shown escaped\n"
    "(\\t, \\r, \\x00, \\xff).\n"
    "\n"
    "LABEL is the label that the grader passes to rowmatch: the explanation shows\n"
    "what rowmatch writes with it, the label's prefix, then the verdict word (a\n"
    "label that begins with the digit 0 prints no prefix). It never changes the\n"
    "verdict, and is taken as it stands, --help included.\n"
    "\n"
    "Exit status: 0 rowmatch accepts (\"%s\"); 1 it does not (\"%s\", and \"%s\"\n"
    "for a file it cannot use: that is rowmatch's verdict as well); 2 usage error.\n";

// Bytes of a line shown around a position, before and after it.
constexpr std::size_t window_before = 16;
// The byte at the position itself counts among these: a window runs from the position up to, not
// including, the position plus 24.
constexpr std::size_t window_after  = 24;

// What the prefix of the aligned window lines holds: "  reference: ".
constexpr int label_width = 13;

// Takes an explicit count because callers pass slices of a line, such as a window that starts and
// stops in its middle, with no terminator where the slice ends. The quotes make spaces at either
// end of the slice visible.
void put_quoted(std::FILE* out, const char* bytes, std::size_t n)
{
    std::fputc('"', out);
    put_escaped(out, bytes, n);
    std::fputc('"', out);
}

// "N bytes", with the count's thousands separators.
struct bytes {
    // The text lives inside the object, so bytes(n).text can be written straight into a printf
    // argument list: the temporary lasts until the whole call has finished. A pointer to it kept
    // past that statement would dangle.
    char text[48];
    explicit bytes(std::size_t n)
    {
        // count_text and plural work on a signed count, so the size is converted once here and
        // both see the same number.
        const long long count = static_cast<long long>(n);
        std::snprintf(text, sizeof text, "%s %s", count_text(count).text,
                      plural(count, "byte", "bytes"));
    }
};

// " (5 UTF-8 characters)" where the line is UTF-8 that is not all ASCII.
void put_aside(std::FILE* out, const line_characters& c)
{
    // Nothing is printed when there is no character count to tell, so a caller can call this for
    // every line without testing first.
    if (!c.told) return;
    std::fputs(" (", out);
    put_characters(out, c);
    std::fputc(')', out);
}

// "reference: first line of 3 bytes, 2 once trailing spaces are removed"
// (for a line past the limit, what is kept of it; for UTF-8, its characters
// too), then where it is not UTF-8 and what ended the line or its content,
// if not a plain line feed.
void put_line_facts(std::FILE* out, const char* name, const first_line& line)
{
    const decimal line_max  = count_text(static_cast<long long>(rowmatch_line_max));
    const line_characters c = characters_of(line);
    // A cut line is described by the limit, not by its length, since only the first
    // rowmatch_line_max bytes of it were kept. The trimmed length printed below it is therefore
    // that of the kept part.
    if (line.cut) {
        std::fprintf(out, "%s: first line longer than %s bytes: only its first %s", name,
                     line_max.text, line_max.text);
        put_aside(out, c);
        std::fprintf(out,
                     " are kept and compared, the rest is cut; %s once trailing spaces are "
                     "removed\n",
                     count_text(static_cast<long long>(line.trimmed)).text);
    } else {
        std::fprintf(out, "%s: first line of %s", name, bytes(line.length).text);
        put_aside(out, c);
        std::fprintf(out, ", %s once trailing spaces are removed\n",
                     count_text(static_cast<long long>(line.trimmed)).text);
    }
    put_utf8_fault(out, line);
    // stored counts the bytes kept of the line, length only those before the first NUL. They
    // differ only when a NUL ended the content early, and this test also keeps the unsigned
    // subtraction below from wrapping.
    if (line.stored > line.length) {
        // The extra 1 leaves out the NUL itself. With stored 10 and length 3, the NUL is byte 4
        // and 10 - 3 - 1 = 6 bytes after it are not compared; a NUL that is the last byte stored
        // gives 0.
        const long long after = static_cast<long long>(line.stored - line.length - 1);
        std::fprintf(out,
                     "  a NUL byte, byte %s of the line, ends its content: the %s %s after it "
                     "on the line %s not compared\n",
                     count_text(static_cast<long long>(line.length + 1)).text,
                     count_text(after).text, plural(after, "byte", "bytes"),
                     plural(after, "is", "are"));
    }
    if (line.ended_by_1a) std::fputs("  it ends at a byte 0x1A, which ends the file\n", out);
    if (line.ended_by_crlf)
        std::fputs("  it ends with CR LF, a line end: that CR is not part of the line and is not "
                   "compared\n",
                   out);
}

// The lines as compared around position at (from 0), one above the other,
// and a caret under that position. The bytes before it are the same in both
// lines, so both escape to the same width and the caret stands under both.
void put_window(std::FILE* out, const first_line& reference, const first_line& answer,
                std::size_t at)
{
    // The 8 bytes of slack avoid dots that would hide only a few bytes. At position 24 the window
    // still starts at 0; at position 25 it starts at 9, so the dots stand for at least nine bytes.
    const std::size_t start    = at > window_before + 8 ? at - window_before : 0;
    const first_line* lines[2] = {&reference, &answer};
    const char* names[2]       = {"  reference: ", "  answer:    "};
    for (int k = 0; k < 2; ++k) {
        const first_line& l = *lines[k];
        // Each line is clipped to its own trimmed length, as the two may differ. Where one line is
        // the beginning of the other, the position equals the shorter one's length and its window
        // stops right before the caret.
        std::size_t end     = at + window_after < l.trimmed ? at + window_after : l.trimmed;
        std::fputs(names[k], out);
        if (start > 0) std::fputs("...", out);
        // The subtraction is unsigned, so the position must be no greater than the trimmed length
        // of either line; the first difference between them keeps to that.
        put_quoted(out, l.bytes + start, end - start);
        if (end < l.trimmed) std::fputs("...", out);
        std::fputc('\n', out);
    }
    // The terms are the name, the dots if present, the opening quote and the escaped bytes before
    // the position. For position 25 with plain characters, one column each, start is 9 and the
    // column is 13 + 3 + 1 + 16 = 33. A change to the names or the dots above must be made here
    // too, or the caret drifts.
    const std::size_t column =
        label_width + (start > 0 ? 3 : 0) + 1 + escaped_width(reference.bytes + start, at - start);
    // An empty string padded to the column's width gives the spaces before the caret; the width
    // argument of printf must be an int, hence the cast.
    std::fprintf(out, "%*s^\n", static_cast<int>(column), "");
}

// Why a file cannot be used, after "cannot be used: ".
void put_fault_reason(std::FILE* out, const first_line& line)
{
    // Stays empty for the cases that have nothing to explain, so the output below is harmless for
    // them.
    const char* reason = "";
    switch (line.fault) {
    // The inner fault, line.file, is consulted only here, where the file itself failed; the other
    // cases concern the content of a file that could be read.
    case line_fault::file:
        switch (line.file) {
        case file_fault::absent:
            reason = "it cannot be opened (no such file)";
            break;
        case file_fault::directory:
            reason = "the path names a directory";
            break;
        case file_fault::cannot_open:
            reason = "opening it failed (too many open files, no memory, no permission or an I/O "
                     "error)";
            break;
        case file_fault::no_status:
            reason = "it opened, but the system cannot say what it is (its status cannot be read)";
            break;
        case file_fault::read_error:
            reason = "reading it failed with an input error";
            break;
        case file_fault::none:
            break;
        }
        std::fputs(reason, out);
        // Added for faults that own_fault does not count as the file's own, so that a jury does
        // not hold a system failure against the contestant.
        if (!own_fault(line.file))
            std::fputs(": a failure of the system, not a verdict on the contestant", out);
        // The reason is already written; going on to the shared output at the end would print it
        // twice.
        return;
    case line_fault::empty:
        reason = line.ended_by_1a ? "it begins with a byte 0x1A, which ends the file"
                                  : "it holds no byte at all";
        break;
    case line_fault::too_long:
        std::fprintf(out, "its first line goes on past %s bytes",
                     count_text(static_cast<long long>(rowmatch_line_max)).text);
        // This case needs a number in its text and has printed it directly, so it too skips the
        // shared output.
        return;
    case line_fault::none:
        break;
    }
    std::fputs(reason, out);
}

// Handles the verdict in which a file cannot be used. The reference comes first and the answer
// second, and both are reported if both failed.
void put_misformed(std::FILE* out, const rowmatch_judgement& j)
{
    // Any fault makes a reference unusable, be it a failed read, a file with no byte or a line
    // that is too long.
    const bool reference_bad = j.reference.fault != line_fault::none;
    // Only a failure of the file itself counts for the answer. An answer with no byte has a
    // verdict of its own, the empty answer, which put_compared explains.
    const bool answer_bad    = j.answer.fault == line_fault::file;
    if (reference_bad) {
        std::fputs("why: the reference cannot be used: ", out);
        put_fault_reason(out, j.reference);
        std::fputc('\n', out);
        // The limit is in bytes, so a line of UTF-8 can pass it with far fewer characters; the
        // character count is given to clear up that surprise.
        if (j.reference.fault == line_fault::too_long) {
            std::fprintf(out, "  rowmatch holds at most %s bytes of a line",
                         count_text(static_cast<long long>(rowmatch_line_max)).text);
            const line_characters c = characters_of(j.reference);
            if (c.told) {
                std::fputs(", not characters: here ", out);
                put_characters(out, c);
            }
            std::fputc('\n', out);
        }
    }
    if (answer_bad) {
        // "why:" opens the explanation just once: after a bad reference, the answer's line goes on
        // with "and".
        std::fprintf(out, "%s the answer cannot be used: ", reference_bad ? "and" : "why:");
        put_fault_reason(out, j.answer);
        std::fputc('\n', out);
    }
    if (reference_bad && !answer_bad)
        std::fprintf(out, "the answer is not read: the verdict is \"%s\" whatever it holds\n",
                     rowmatch_word(rowmatch_misformed));
}

// Explains every verdict but the misformed one. All of them give a reason first; an empty answer
// then ends early, an accepted pair shows its common line, and the two kinds of difference go on
// to the position, the window and the characters there.
void put_compared(std::FILE* out, const rowmatch_judgement& j)
{
    const first_line& r = j.reference;
    const first_line& a = j.answer;
    // The judgement counts positions from 0 and the text from 1, so a difference of 0 is printed
    // as byte 1.
    const decimal at    = count_text(static_cast<long long>(j.difference + 1));
    switch (j.status) {
    case rowmatch_empty_answer:
        std::fputs("why: the answer's first line is empty\n", out);
        // Tells apart the ways to be empty: no content in the file, or a first line that has bytes
        // but begins with a NUL. If neither holds, the line is just blank and the heading says
        // enough.
        if (a.fault == line_fault::empty)
            std::fputs(a.ended_by_1a ? "  the answer begins with a byte 0x1A, which ends the file\n"
                                     : "  the answer file holds no byte at all\n",
                       out);
        else if (a.stored > 0)
            std::fputs("  it begins with a NUL byte, which ends its content\n", out);
        if (a.fault != line_fault::empty) // a file with no byte has no spaces to trim
            std::fputs("  this is judged before trailing spaces are removed: a line of spaces is "
                       "not empty\n",
                       out);
        // Only the reference is described, because the answer has no content to measure.
        put_line_facts(out, "reference", r);
        break;
    case rowmatch_length_differs:
        std::fprintf(out,
                     "why: the trimmed lines differ in length: the reference's has %s, the "
                     "answer's %s\n",
                     bytes(r.trimmed).text, count_text(static_cast<long long>(a.trimmed)).text);
        break;
    case rowmatch_bytes_differ:
        std::fprintf(out,
                     "why: the trimmed lines have the same length, %s, and differ at byte %s\n",
                     bytes(r.trimmed).text, at.text);
        break;
    // What is left here is acceptance: explain_rowmatch sends the misformed verdict to
    // put_misformed instead.
    default:
        std::fprintf(out, "why: the trimmed lines are equal, %s\n", bytes(r.trimmed).text);
        break;
    }
    // An empty answer was decided without comparing bytes, so there is no difference position to
    // show.
    if (j.status == rowmatch_empty_answer) return;

    put_line_facts(out, "reference", r);
    put_line_facts(out, "answer", a);
    if (j.status == rowmatch_accepted) {
        // At most 24 * 2 = 48 bytes are shown. Taking them from the reference is enough, since the
        // trimmed lines are equal.
        std::size_t shown = r.trimmed < window_after * 2 ? r.trimmed : window_after * 2;
        std::fputs("  both lines: ", out);
        put_quoted(out, r.bytes, shown);
        if (shown < r.trimmed) std::fputs("...", out);
        std::fputc('\n', out);
        return;
    }
    std::fputs("first difference at ", out);
    put_difference_position(out, r, a, j.difference);
    std::fputs(":\n", out);
    put_window(out, r, a, j.difference);
    // A difference at a line's trimmed length means that the line ran out there. For "abc" against
    // "abcde" the difference is 3, the reference's length, so it is the reference that ends.
    if (j.difference == r.trimmed)
        std::fputs("  the reference's trimmed line ends there\n", out);
    else if (j.difference == a.trimmed)
        std::fputs("  the answer's trimmed line ends there\n", out);
    put_character_difference(out, r, a, j.difference);
}

// What rowmatch writes with the grader's label (rowmatch_prefixes: the
// prefix, unless the label begins with the digit 0), then the verdict word.
void put_label(std::FILE* out, const char* label, const char* word)
{
    const bool prefix = rowmatch_prefixes(label);
    std::fputs(*label ? "with the label " : "with the empty label", out);
    if (*label) put_quoted(out, label, std::strlen(label));
    std::fputs(", rowmatch writes \"", out);
    if (prefix) {
        // Writes a backslash and the letter n, not a line feed, to match the escaped form of the
        // pieces that follow and keep the quoted text on one line.
        std::fputs("\\n", out);
        put_escaped(out, label, std::strlen(label));
        put_escaped(out, rowmatch_label_end, std::strlen(rowmatch_label_end));
    }
    put_escaped(out, word, std::strlen(word));
    if (!prefix)
        std::fputs("\": a label that begins with the digit 0 prints no prefix\n", out);
    else
        std::fprintf(out, "\": a line feed, the %slabel and \"%s\", then the verdict word\n",
                     *label ? "" : "empty ", rowmatch_label_end);
}

} // namespace

// Takes the arguments after the command's own words: reference, answer and an optional label. The
// explanation goes to out and a usage error to err; the files are judged once, and everything
// printed is drawn from that one judgement.
int explain_rowmatch(int argc, char* argv[], std::FILE* out, std::FILE* err)
{
    // The label is the grader's, taken as it stands: only a file's place can
    // ask for the usage.
    for (int i = 0; i < argc && i < 2; ++i) {
        if (is_help(argv[i])) {
            std::fprintf(out, help, rowmatch_word(rowmatch_accepted),
                         rowmatch_word(rowmatch_length_differs), rowmatch_word(rowmatch_misformed));
            return status_accept;
        }
    }
    // Tested after the help request, so that a lone --help is answered and not refused for its
    // argument count.
    if (argc != 2 && argc != 3) {
        std::fputs(
            "usage: checkers explain rowmatch REFERENCE ANSWER [LABEL] (--help tells more)\n", err);
        return status_usage;
    }

    const rowmatch_judgement j = judge_first_lines(argv[0], argv[1]);
    const char* word           = rowmatch_word(j.status);
    std::fprintf(out, "rowmatch: \"%s\", exit status %d\n", word, j.status);
    if (argc == 3) put_label(out, argv[2], word);
    // The two branches need different facts: a misformed verdict has no compared lines to show,
    // while any other verdict has a reference that could be used.
    if (j.status == rowmatch_misformed) {
        put_misformed(out, j);
    } else {
        put_compared(out, j);
        std::fputs("only the first line of each file is read: what follows it does not count\n",
                   out);
    }
    // A warning about the test itself, given whatever the verdict. The fault is tested first
    // because a reference that cannot be used has no meaningful trimmed length.
    if (j.reference.fault == line_fault::none && j.reference.trimmed == 0)
        std::fprintf(out,
                     "warning: the reference's first line is empty once trailing spaces are "
                     "removed: only an answer line of one or more spaces matches it (an empty "
                     "answer line is always \"%s\"), so this jury answer is likely a broken test\n",
                     rowmatch_word(rowmatch_empty_answer));
    if (begins_with_byte_order_mark(j.reference)) {
        std::fputs("warning: the reference's first line begins with ", out);
        put_byte_order_mark(out);
        std::fputs(", a byte-order mark: only an answer line that begins with one too matches "
                   "it, so this jury answer is likely a broken test\n",
                   out);
    }
    // All verdicts but acceptance give the same status here; the text printed above keeps
    // rowmatch's own status, which tells them apart.
    return j.status == rowmatch_accepted ? status_accept : status_reject;
}
