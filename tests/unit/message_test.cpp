/*
 * Checks that a message built by successive add calls escapes foreign bytes, keeps its own text as
 * written, and on overflow ends in an ellipsis with the cut flag set.
 */
#include "message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

struct escape_case {
    const char* name;
    // A std::string with an explicit length, because the control-byte case starts with a zero byte
    // that would end a C string at once.
    std::string bytes;
    const char* text;
};

// A contestant's bytes as a grader's log shows them.
const escape_case escape_cases[] = {
    {"printable_stays", "a b~", "a b~"},
    {"quote_and_backslash", "\"\\", "\\\"\\\\"},
    {"controls_as_hex", std::string("\0\t\r\n\x1a", 5), "\\x00\\x09\\x0d\\x0a\\x1a"},
    {"high_bytes_as_hex", "\x7f\x80\xff", "\\x7f\\x80\\xff"},
    {"utf8_as_hex", "\xd0\x96", "\\xd0\\x96"},
};

TEST(message, escapes_every_byte_that_is_not_printable_ascii)
{
    for (const escape_case& c : escape_cases) {
        message m;
        message_add_bytes(&m, c.bytes.data(), c.bytes.size());
        EXPECT_STREQ(m.text, c.text) << c.name;
        EXPECT_FALSE(m.cut) << c.name;
    }
}

// Quotes given to message_add stay bare, whereas message_add_bytes would put a backslash before
// each.
TEST(message, own_text_keeps_its_quotes)
{
    message m;
    message_add(&m, "found \"");
    message_add_int(&m, -12);
    message_add(&m, "\" at ");
    message_add_double(&m, 0.1);
    EXPECT_STREQ(m.text, "found \"-12\" at 0.1");
}

// A cut never splits an escape: the text is whole escapes, then "...".
TEST(message, cut_keeps_whole_escapes_and_ends_in_an_ellipsis)
{
    // An escape such as \x01 takes four characters, so leads of 0 to 3 shift the limit through
    // each position within one.
    for (std::size_t lead = 0; lead < 4; ++lead) {
        message m;
        message_add(&m, std::string(lead, 'a').c_str());
        const std::string garbage(1000, '\x01');
        message_add_bytes(&m, garbage.data(), garbage.size());
        // Text added after the cut must leave no trace, or the ellipsis would not come last.
        message_add(&m, "dropped");

        const std::string text = m.text;
        EXPECT_TRUE(m.cut) << lead;
        EXPECT_EQ(text.size(), m.length) << lead;
        EXPECT_LE(text.size(), message_max) << lead;
        EXPECT_GT(text.size(), message_max - 7) << lead; // full, less than one escape short
        ASSERT_EQ(text.substr(text.size() - 3), "...") << lead;
        const std::string body = text.substr(lead, text.size() - 3 - lead);
        EXPECT_EQ(body.size() % 4, 0u) << lead;
        for (std::size_t i = 0; i < body.size(); i += 4)
            EXPECT_EQ(body.substr(i, 4), "\\x01") << lead << " at " << i;
    }
}

TEST(message, text_that_fits_exactly_is_not_cut)
{
    message m;
    // Leaves three characters below message_max, the length of the ellipsis.
    const std::string fill(message_max - 3, 'x');
    message_add(&m, fill.c_str());
    EXPECT_FALSE(m.cut);
    EXPECT_EQ(m.length, message_max - 3);
}

} // namespace
