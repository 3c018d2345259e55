#include "escape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

std::string escaped(unsigned char b, escape_style style)
{
    char e[escape_max];
    return std::string(e, escape_byte(b, e, style));
}

std::string hex(unsigned char b)
{
    char e[8];
    std::snprintf(e, sizeof e, "\\x%02x", b);
    return e;
}

// Every byte in every style, against the rules written out: printable ASCII
// stays, the controls have names for people only, the quotes follow the
// style, and every other byte is \xHH.
TEST(escape, every_byte_in_every_style)
{
    const struct {
        const char* name;
        escape_style style;
    } styles[]                 = {{"people", escape_for_people},
                                  {"graders", escape_for_graders},
                                  {"hex quotes", escape_style{false, quote_escape::hex}},
                                  {"own text", escape_style{false, quote_escape::none}}};
    const std::string controls = "\t\n\v\f\r", names = "tnvfr";
    for (const auto& s : styles) {
        for (int i = 0; i < 256; ++i) {
            const auto b = static_cast<unsigned char>(i);
            std::string want;
            if (b == '\\' || b == '"')
                want = s.style.quotes == quote_escape::backslash ? std::string("\\") + char(b)
                       : s.style.quotes == quote_escape::hex     ? hex(b)
                                                                 : std::string(1, char(b));
            else if (b != 0 && controls.find(char(b)) != std::string::npos &&
                     s.style.named_controls)
                want = std::string("\\") + names[controls.find(char(b))];
            else if (b >= 0x20 && b < 0x7f)
                want = std::string(1, char(b));
            else
                want = hex(b);
            EXPECT_EQ(escaped(b, s.style), want) << s.name << ", byte " << i;
        }
    }
}

// Within a budget an escape goes in whole or not at all, and the count of
// bytes escaped says where the cut fell.
TEST(escape, budget_takes_whole_escapes)
{
    const struct {
        std::size_t room, done;
        const char* text;
    } cases[] = {{0, 0, ""},        {1, 1, "a"},        {2, 2, "ab"},      {5, 2, "ab"},
                 {6, 3, "ab\\x01"}, {7, 4, "ab\\x01z"}, {8, 4, "ab\\x01z"}};
    for (const auto& c : cases) {
        char out[16];
        std::size_t written = 0;
        const std::size_t done =
            escape_into("ab\x01z", 4, escape_for_graders, out, c.room, &written);
        EXPECT_EQ(done, c.done) << "room " << c.room;
        EXPECT_EQ(std::string(out, written), c.text) << "room " << c.room;
    }
}

} // namespace
