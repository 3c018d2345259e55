#pragma once
// The end-to-end tables (tests/*.table) read as tests/e2e.py reads them, so
// that a unit test takes a row's files from the table instead of restating
// them. The format is in e2e.py's docstring: '#' lines and blank lines are
// skipped, the first other line names the columns, fields are split at white
// space outside quoted strings, and a field is a bare word or quoted strings
// with C escapes, each optionally repeated ("a"*9999), joined by '+',
// optionally followed by @NAME, the name its file is made under.
//
// What counts as white space, a line end and a valid file is what it is to
// Python reading the file as UTF-8 text: any Unicode white space separates
// fields, CR LF and a lone CR end lines, and a file that is not UTF-8 is
// refused. \xHH takes exactly two hex digits and a repeat count ASCII digits.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One field of a row.
struct table_field {
    bool quoted = false;   // a quoted expression, its bytes in text; else a bare word
    std::string text;      // the expression's bytes, or the bare word
    std::string file_name; // NAME of EXPRESSION@NAME; empty without one
};

class e2e_table
{
  public:
    // Reads the table at path. Throws std::runtime_error, naming the file and
    // the line, when it cannot be read or is not well formed.
    explicit e2e_table(const std::string& path);

    const std::vector<std::string>& columns() const { return columns_; }

    // The field of column in the row named row. Throws std::out_of_range when
    // the table has no such row (or more than one) or no such column.
    const table_field& field(std::string_view row, std::string_view column) const;

    // True when the table has a row named row.
    bool has(std::string_view row) const;

  private:
    std::string path_;
    std::vector<std::string> columns_;
    std::vector<std::vector<table_field>> rows_;
    // A row's name -> its index in rows_; several_rows for a name that
    // more than one row carries.
    std::map<std::string, std::size_t, std::less<>> by_name_;
    static constexpr std::size_t several_rows = static_cast<std::size_t>(-1);
};
