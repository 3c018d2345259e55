#include "e2e_table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace
{

[[noreturn]] void fail(const std::string& where, const std::string& what)
{
    throw std::runtime_error(where + ": " + what);
}

// The whole file, read once, in binary mode: the line ends are the table's
// rules, not the platform's. A failed read is an error, never the end.
std::string read_whole_file(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) fail(path, std::string("cannot open: ") + std::strerror(errno));
    std::string bytes;
    char block[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(block, 1, sizeof block, f);
        bytes.append(block, n);
        if (n < sizeof block) break;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) fail(path, "read error");
    return bytes;
}

// The length of the UTF-8 sequence at s[i] and its code point, or 0 when the
// bytes there are not UTF-8 (overlong forms, surrogates and values past
// U+10FFFF included), as Python's decoder refuses them.
std::size_t decode(std::string_view s, std::size_t i, char32_t* cp)
{
    const auto byte = [&](std::size_t k) {
        return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u;
    };
    const unsigned b0 = byte(0);
    if (b0 < 0x80) {
        *cp = b0;
        return 1;
    }
    std::size_t n;
    unsigned low = 0x80, high = 0xBF; // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size() || byte(1) < low || byte(1) > high) return 0;
    char32_t value = b0 & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
        value = (value << 6) | (byte(k) & 0x3Fu);
    }
    *cp = value;
    return n;
}

// Python's str.isspace.
bool is_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// The line without its leading white space.
std::string_view left_stripped(std::string_view line)
{
    std::size_t i = 0;
    char32_t c    = 0;
    while (i < line.size()) {
        const std::size_t n = decode(line, i, &c);
        if (!is_space(c)) break;
        i += n;
    }
    return line.substr(i);
}

// The fields of a row: split at white space outside quoted strings, where a
// backslash takes the next character with it.
std::vector<std::string> split_fields(std::string_view line, const std::string& where)
{
    std::vector<std::string> fields;
    std::string cur;
    bool quoted   = false;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (quoted) {
            cur += c;
            if (c == '\\') {
                if (i + 1 == line.size()) break; // unterminated
                cur += line[i + 1];
                ++i;
            } else if (c == '"') {
                quoted = false;
            }
            ++i;
            continue;
        }
        if (c == '"') {
            cur += c;
            quoted = true;
            ++i;
            continue;
        }
        char32_t cp         = 0;
        const std::size_t n = decode(line, i, &cp);
        if (is_space(cp)) {
            if (!cur.empty()) fields.push_back(cur);
            cur.clear();
        } else {
            cur.append(line.substr(i, n));
        }
        i += n;
    }
    if (quoted) fail(where, "unterminated string");
    if (!cur.empty()) fields.push_back(cur);
    return fields;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of a quoted expression: "..." pieces, each optionally *COUNT,
// joined by '+'.
std::string parse_expression(std::string_view text, const std::string& where)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"')
            fail(where, "expected a quoted string at: " + std::string(text.substr(i)));
        ++i;
        std::string piece;
        for (;;) {
            if (i >= text.size()) fail(where, "unterminated string");
            const char c = text[i];
            if (c == '"') break;
            if (c == '\\') {
                if (++i >= text.size()) fail(where, "unterminated string");
                const char e = text[i];
                if (e == 'x') {
                    const int hi = i + 1 < text.size() ? hex_digit(text[i + 1]) : -1;
                    const int lo = i + 2 < text.size() ? hex_digit(text[i + 2]) : -1;
                    if (hi < 0 || lo < 0) fail(where, "\\x wants two hex digits");
                    piece += static_cast<char>(hi * 16 + lo);
                    i += 2;
                } else {
                    static constexpr std::string_view from = "nrtvf0\\\"";
                    static constexpr char to[] = {'\n', '\r', '\t', '\v', '\f', '\0', '\\', '"'};
                    const std::size_t k        = from.find(e);
                    if (k == std::string_view::npos)
                        fail(where, std::string("unknown escape \\") + e);
                    piece += to[k];
                }
            } else {
                piece += c;
            }
            ++i;
        }
        ++i; // the closing quote
        std::size_t count = 1;
        if (i < text.size() && text[i] == '*') {
            std::size_t j = i + 1;
            count         = 0;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
                if (count > (static_cast<std::size_t>(-1) - 9) / 10) fail(where, "count too large");
                count = count * 10 + static_cast<std::size_t>(text[j] - '0');
                ++j;
            }
            if (j == i + 1) fail(where, "no count after '*'");
            i = j;
        }
        for (std::size_t k = 0; k < count; ++k)
            out += piece;
        if (i < text.size()) {
            if (text[i] != '+') fail(where, "expected '+' at: " + std::string(text.substr(i)));
            ++i;
        }
    }
    return out;
}

// A field: EXPRESSION@NAME, an expression, or a bare word.
table_field parse_field(const std::string& text, const std::string& where)
{
    table_field f;
    if (text.empty() || text[0] != '"') {
        f.text = text;
        return f;
    }
    f.quoted             = true;
    const std::size_t at = text.rfind("\"@");
    if (at != std::string::npos && at > 0 && text.find('"', at + 2) == std::string::npos) {
        f.text      = parse_expression(std::string_view(text).substr(0, at + 1), where);
        f.file_name = text.substr(at + 2);
    } else {
        f.text = parse_expression(text, where);
    }
    return f;
}

} // namespace

e2e_table::e2e_table(const std::string& path) : path_(path)
{
    const std::string bytes = read_whole_file(path);
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp         = 0;
        const std::size_t n = decode(bytes, i, &cp);
        if (n == 0) fail(path + " at byte " + std::to_string(i), "not UTF-8");
        i += n;
    }

    std::size_t name_column = several_rows;
    std::size_t number      = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        // A line ends at LF, CR LF or a lone CR.
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view line = std::string_view(bytes).substr(start, end - start);
        start = end == bytes.size() ? end : end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++number;

        const std::string_view content = left_stripped(line);
        if (content.empty() || content[0] == '#') continue;
        const std::string where         = path + ":" + std::to_string(number);
        std::vector<std::string> fields = split_fields(line, where);
        if (columns_.empty()) {
            columns_ = std::move(fields);
            for (std::size_t k = 0; k < columns_.size(); ++k)
                if (columns_[k] == "name") name_column = k;
            if (name_column == several_rows) fail(where, "no name column");
            continue;
        }
        if (fields.size() != columns_.size())
            fail(where, std::to_string(fields.size()) + " fields, " +
                            std::to_string(columns_.size()) + " columns");
        std::vector<table_field> row;
        for (const std::string& field : fields)
            row.push_back(parse_field(field, where));
        const auto [it, fresh] = by_name_.emplace(row[name_column].text, rows_.size());
        if (!fresh) it->second = several_rows;
        rows_.push_back(std::move(row));
    }
}

bool e2e_table::has(std::string_view row) const
{
    return by_name_.find(row) != by_name_.end();
}

const table_field& e2e_table::field(std::string_view row, std::string_view column) const
{
    const auto named = by_name_.find(row);
    if (named == by_name_.end()) throw std::out_of_range(path_ + ": no row " + std::string(row));
    if (named->second == several_rows)
        throw std::out_of_range(path_ + ": more than one row " + std::string(row));
    for (std::size_t k = 0; k < columns_.size(); ++k)
        if (columns_[k] == column) return rows_[named->second][k];
    throw std::out_of_range(path_ + ": no column " + std::string(column));
}
