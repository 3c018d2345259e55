#include "utf8_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

// The encoding of a scalar value as the standard writes it out, by ranges.
std::string encode(char32_t c)
{
    std::string s;
    const auto put = [&](unsigned v) { s += static_cast<char>(v); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return s;
}

bool scalar(char32_t c)
{
    return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// The code point that k bytes would carry by their bit pattern alone, if
// bytes[0] begins a sequence of k: whether it does is left to encode.
char32_t bits(const char* bytes, std::size_t k)
{
    const auto b  = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    char32_t code = k == 1 ? b(0) : b(0) & (0x7Fu >> k);
    for (std::size_t i = 1; i < k; ++i)
        code = (code << 6) | (b(i) & 0x3Fu);
    return code;
}

// Every scalar value reads back as itself, and nothing else reads: the bytes
// are UTF-8 exactly when a prefix of them is a scalar value's encoding (the
// encodings are prefix-free), brute force over every lead and second byte
// (the second's ranges depend on the lead) and after them a byte that is a
// continuation or not, at either end of the continuations' range.
TEST(utf8, reads_exactly_the_encodings_of_scalar_values)
{
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (!scalar(c)) continue;
        const std::string e = encode(c);
        const utf8_step s   = utf8_at(e.data(), e.size());
        ASSERT_EQ(s.fault, utf8_fault::none) << std::hex << c;
        ASSERT_EQ(s.code, c) << std::hex << c;
        ASSERT_EQ(s.size, e.size()) << std::hex << c;
    }
    const unsigned later[] = {0x41, 0x7F, 0x80, 0xBF, 0xC0};
    for (unsigned b0 = 0; b0 < 256; ++b0)
        for (unsigned b1 = 0; b1 < 256; ++b1)
            for (unsigned b2 : later)
                for (unsigned b3 : later) {
                    const char bytes[4] = {static_cast<char>(b0), static_cast<char>(b1),
                                           static_cast<char>(b2), static_cast<char>(b3)};
                    std::size_t prefix  = 0;
                    for (std::size_t k = 1; k <= 4 && prefix == 0; ++k) {
                        const char32_t c = bits(bytes, k);
                        if (scalar(c) && encode(c) == std::string(bytes, k)) prefix = k;
                    }
                    const utf8_step s = utf8_at(bytes, 4);
                    ASSERT_EQ(s.fault == utf8_fault::none, prefix != 0)
                        << std::hex << b0 << ' ' << b1 << ' ' << b2 << ' ' << b3;
                    if (prefix) {
                        ASSERT_EQ(s.size, prefix);
                        ASSERT_EQ(s.code, bits(bytes, prefix));
                    } else {
                        ASSERT_GE(s.size, 1u);
                        ASSERT_LE(s.size, 4u);
                    }
                }
}

// Each fault by name, and the bytes it shows.
TEST(utf8, names_each_fault)
{
    const struct {
        const char* bytes;
        std::size_t n;
        utf8_fault fault;
        std::size_t size;
    } cases[] = {
        {"\x80", 1, utf8_fault::continuation, 1},
        {"\xbf\x80", 2, utf8_fault::continuation, 1},
        {"\xc0\xaf", 2, utf8_fault::never, 1},
        {"\xc1\xbf", 2, utf8_fault::never, 1},
        {"\xf5\x80\x80\x80", 4, utf8_fault::never, 1},
        {"\xff", 1, utf8_fault::never, 1},
        {"\xc3", 1, utf8_fault::incomplete, 1}, // the end cuts it short
        {"\xc3"
         "A",
         2, utf8_fault::incomplete, 1}, // a byte that is no continuation
        {"\xe2\x80", 2, utf8_fault::incomplete, 2},
        {"\xe2\x80"
         "b",
         3, utf8_fault::incomplete, 2},
        {"\xf0\x9f\x98", 3, utf8_fault::incomplete, 3},
        {"\xe0\x80\xaf", 3, utf8_fault::overlong, 3},
        {"\xf0\x8f\xbf\xbf", 4, utf8_fault::overlong, 4},
        {"\xed\xa0\x80", 3, utf8_fault::surrogate, 3},
        {"\xed\xbf\xbf", 3, utf8_fault::surrogate, 3},
        {"\xf4\x90\x80\x80", 4, utf8_fault::too_large, 4},
    };
    for (const auto& c : cases) {
        const utf8_step s = utf8_at(c.bytes, c.n);
        EXPECT_EQ(s.fault, c.fault) << c.bytes;
        EXPECT_EQ(s.size, c.size) << c.bytes;
    }
}

TEST(utf8, scans_to_the_first_fault)
{
    const struct {
        std::string bytes;
        std::size_t characters, fault_at;
        bool ascii;
    } cases[] = {
        {"", 0, 0, true},
        {"abc", 3, 3, true},
        {"caf\xc3\xa9", 4, 5, false},
        {"\xef\xbb\xbf"
         "abc",
         4, 6, false},
        {"\xd0\xbe\xd1\x82\xd0\xb2\xd0\xb5\xd1\x82: 42", 9, 14, false},
        {"caf\xe9 ol\xe9", 3, 3, false},
        {"a\xf0\x9f\x98\x80"
         "b\x80",
         3, 6, false},
        {"ab\xc3", 2, 2, false}, // cut at the end, as a line cut at the limit is
    };
    for (const auto& c : cases) {
        const utf8_scan s = scan_utf8(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(s.characters, c.characters) << c.bytes;
        EXPECT_EQ(s.fault_at, c.fault_at) << c.bytes;
        EXPECT_EQ(s.ascii, c.ascii) << c.bytes;
    }
}

// Where two lines that share bytes[0, at) part: the character that byte at
// would continue begins at the lead byte that reaches it.
TEST(utf8, finds_the_character_a_position_falls_in)
{
    const struct {
        std::string bytes; // the shared bytes: at is their end
        std::size_t start;
    } cases[] = {
        {"", 0},
        {"ab", 2},
        {"a\xc3\xa9", 3},         // after a whole character
        {"a\xc3", 1},             // its second byte
        {"\xe2\x80", 0},          // the third byte of three
        {"\xe2", 0},              // the second byte of three
        {"\xf0\x9f\x98", 0},      // the fourth byte of four
        {"\xf0\x9f\x98\x80", 4},  // after four
        {"\x80\x80\x80", 3},      // continuations with no lead before them
        {"\xc3\xa9\xa9", 3},      // a lead of two does not reach a third byte
        {"x\x80\x80\x80\x80", 5}, // nor is one looked for past three
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8_character_start(c.bytes.data(), c.bytes.size()), c.start) << c.bytes;
}

} // namespace
