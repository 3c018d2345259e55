// checkers validate halfcut's core on an arbitrary input file. Its verdict
// must be the strict form's, modelled here from the rules in
// checkers/kit/validator.h: the file is white space (space, tab, LF, CR LF) and
// values, the values a count (decimal digits within 64 bits) and that many
// points of plain decimals, twice, nothing more, none past 1000 bytes. A
// valid input must then read in halfcut's own reader as validate reports it:
// the same counts, every point present with the value the decimal names,
// reading never stopped; and its repeated and shared points must be those a
// map of the values finds, the first three of each kind placed where their x
// starts. An invalid one must be placed at a byte of the file
// or at its end, and found there: validate reads at most one value's bytes
// (validate_max_value + 1) past the problem's place, so that a file never
// valid past some byte (a NUL, /dev/zero) is not read to its end.
//
// Input: the file, as it is.

#include "file_ptr.h"
#include "input.h"
#include "numread.h"
#include "solver.h"
#include "support.h"
#include "validator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace
{

struct model {
    bool valid     = false;
    long long n[2] = {};
    std::vector<std::string> coordinates[2]; // x and y of each point, in order
    std::vector<std::size_t> starts[2];      // the byte offset of each point's x
};

bool is_count(const std::string& token)
{
    static const std::regex digits("[0-9]+");
    if (!std::regex_match(token, digits)) return false;
    const std::string value = token.substr(std::min(token.find_first_not_of('0'), token.size()));
    static const std::string max = "9223372036854775807"; // INT64_MAX
    return value.size() < max.size() || (value.size() == max.size() && value <= max);
}

bool is_plain_decimal(const std::string& token)
{
    static const std::regex decimal("-?[0-9]+(\\.[0-9]+)?");
    return std::regex_match(token, decimal);
}

// The strict form, from the rules: first the bytes between the values, then
// the values.
model strict_form(const std::string& bytes)
{
    model m;
    std::vector<std::string> tokens;
    std::vector<std::size_t> offsets;
    std::string token;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\v' || c == '\f') return m;
        if (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return m;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
        } else {
            if (token.empty()) offsets.push_back(i);
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(token);

    std::size_t at = 0;
    for (int j = 0; j < 2; ++j) {
        if (at == tokens.size() || tokens[at].size() > validate_max_value || !is_count(tokens[at]))
            return m;
        m.n[j] = std::strtoll(tokens[at++].c_str(), nullptr, 10);
        if (m.n[j] > static_cast<long long>((tokens.size() - at) / 2)) return m;
        for (long long k = 0; k < 2 * m.n[j]; ++k) {
            const std::string& t = tokens[at++];
            if (t.size() > validate_max_value || !is_plain_decimal(t)) return m;
            if (k % 2 == 0) m.starts[j].push_back(offsets[at - 1]);
            m.coordinates[j].push_back(t);
        }
    }
    m.valid = at == tokens.size();
    return m;
}

// The byte a problem's line and column (from 1, in bytes, lines ended by
// LF) name; npos when the line is not in the file.
std::size_t offset_of(const std::string& bytes, long long line, long long column)
{
    std::size_t start = 0;
    for (long long l = 1; l < line; ++l) {
        start = bytes.find('\n', start);
        if (start == std::string::npos) return start;
        ++start;
    }
    return start + static_cast<std::size_t>(column - 1);
}

bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

file_ptr open(const std::string& path)
{
    file_ptr f(open_input_file(path.c_str()));
    if (f == nullptr) fuzz::fail("cannot open the input");
    return f;
}

// halfcut's own reader over the input of a valid validation.
void check_halfcut_reads(const std::string& path, const model& m, const input_validation& v,
                         const halfcut_points& points)
{
    const file_ptr f = open(path);
    static char buffer[text_buffer_size];
    input_reader r;
    attach_input(&r, f.get(), buffer, sizeof buffer);
    input_item item;
    std::size_t read[2] = {};
    while (next_input_item(&r, &item)) {
        const int j = item.set;
        fuzz::check(!item.missing && item.count == 1, "halfcut misses a point of a valid input");
        const std::size_t k = read[j]++;
        fuzz::check(k < points.points[j].size(),
                    "halfcut reads a point that validate did not report");
        const double x       = std::strtod(m.coordinates[j][2 * k].c_str(), nullptr);
        const double y       = std::strtod(m.coordinates[j][2 * k + 1].c_str(), nullptr);
        const point_xy& kept = points.points[j][k];
        if (!same(item.x, kept.x) || !same(item.y, kept.y) || !same(item.x, x) ||
            !same(item.y, y)) {
            std::fprintf(stderr,
                         "point %zu of set %d: halfcut (%a, %a), validate (%a, %a), "
                         "the decimals (%a, %a)\n",
                         k + 1, j, item.x, item.y, kept.x, kept.y, x, y);
            fuzz::fail("halfcut reads a point other than validate reports or its decimals name");
        }
    }
    const input_progress& p = r.progress;
    fuzz::check(!p.stopped, "halfcut stops reading a valid input");
    for (int j = 0; j < 2; ++j) {
        fuzz::check(p.n[j] == v.n[j] && p.present[j] == v.n[j],
                    "halfcut reads counts other than validate reports");
        fuzz::check(read[j] == points.points[j].size() && points.total[j] == v.n[j] &&
                        points.origin[j] == 0,
                    "validate reports points other than the input's");
    }
}

// The line and column (from 1, bytes) of byte offset at.
text_place place_of(const std::string& bytes, std::size_t at)
{
    text_place p{1, 1};
    for (std::size_t i = 0; i < at; ++i) {
        if (bytes[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

// The repeated and shared points, found with a map of the values (-0 and
// +0 one value, as halfcut's ccw sees them): counts and the first three of
// each kind, against validate's.
void check_duplicates(const std::string& bytes, const model& m, const input_validation& v)
{
    std::map<std::pair<double, double>, long long> first[2];
    long long repeated[2] = {}, shared = 0;
    std::vector<std::pair<point_place, point_place>> repeats[2], shares;
    const auto place = [&](int j, long long index) {
        return point_place{j, index,
                           place_of(bytes, m.starts[j][static_cast<std::size_t>(index - 1)])};
    };
    for (int j = 0; j < 2; ++j) {
        for (long long i = 1; i <= m.n[j]; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - 1);
            const std::pair<double, double> key{
                std::strtod(m.coordinates[j][2 * k].c_str(), nullptr) + 0.0,
                std::strtod(m.coordinates[j][2 * k + 1].c_str(), nullptr) + 0.0};
            const auto was = first[j].emplace(key, i);
            if (!was.second && ++repeated[j] <= static_cast<long long>(validate_max_located))
                repeats[j].push_back({place(j, i), place(j, was.first->second)});
            if (j == 1) {
                const auto in_first = first[0].find(key);
                if (in_first != first[0].end() &&
                    ++shared <= static_cast<long long>(validate_max_located))
                    shares.push_back({place(1, i), place(0, in_first->second)});
            }
        }
    }
    const auto same_places = [](const std::vector<duplicate_point>& got,
                                const std::vector<std::pair<point_place, point_place>>& want) {
        if (got.size() != want.size()) return false;
        const auto same = [](const point_place& a, const point_place& b) {
            return a.set == b.set && a.index == b.index && a.place.line == b.place.line &&
                   a.place.column == b.place.column;
        };
        for (std::size_t k = 0; k < got.size(); ++k)
            if (!same(got[k].point, want[k].first) || !same(got[k].earlier, want[k].second))
                return false;
        return true;
    };
    fuzz::check(v.all_tracked, "validate did not look at every point of a small input");
    fuzz::check(v.repeated[0] == repeated[0] && v.repeated[1] == repeated[1] && v.shared == shared,
                "validate counts other repeated or shared points than a map of the values");
    fuzz::check(same_places(v.repeats[0], repeats[0]) && same_places(v.repeats[1], repeats[1]) &&
                    same_places(v.shares, shares),
                "validate places other repeated or shared points first");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::place("input", fuzz::file_kind::bytes, bytes);

    halfcut_points points;
    int over = -1;
    input_validation v;
    {
        const file_ptr f = open(path);
        v                = validate_input(f.get(), validate_limits{}, &points, &over);
    }
    const model m = strict_form(bytes);
    if (m.valid != (v.rule == validate_rule::none)) {
        std::fprintf(stderr, "validate: rule %d at line %lld, column %lld (%s), found \"%s\"\n",
                     static_cast<int>(v.rule), v.place.line, v.place.column, v.item.c_str(),
                     v.found.c_str());
        fuzz::fail(m.valid ? "validate refuses an input of the strict form"
                           : "validate accepts an input outside the strict form");
    }
    if (!m.valid) {
        const std::size_t at = offset_of(bytes, v.place.line, v.place.column);
        fuzz::check(v.place.line >= 1 && v.place.column >= 1 && at <= size,
                    "a problem is placed outside the file");
        fuzz::check(v.bytes_read >= 0 &&
                        static_cast<std::size_t>(v.bytes_read) <= at + validate_max_value + 1,
                    "validate reads on past the value that holds the problem");
        return 0;
    }
    fuzz::check(v.bytes_read == static_cast<long long>(size) && !v.read_failed,
                "validate accepts an input it has not read to its end");

    fuzz::check(v.n[0] == m.n[0] && v.n[1] == m.n[1], "validate reports other counts");
    fuzz::check(over == -1, "a small input is over solve's limit");
    check_halfcut_reads(path, m, v, points);
    check_duplicates(bytes, m, v);
    return 0;
}
