#include "decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// to_chars writes "-nan" for a NaN whose sign bit is set; a NaN's sign means
// nothing to a reader of the explanation.
decimal shortest(double v)
{
    decimal d{};
    if (std::isnan(v)) return decimal{"nan"};
    *std::to_chars(d.text, d.text + sizeof d.text - 1, v).ptr = '\0';
    return d;
}

decimal rounded(double v)
{
    decimal d{};
    if (std::isnan(v)) return decimal{"nan"};
    *std::to_chars(d.text, d.text + sizeof d.text - 1, v, std::chars_format::general, 6).ptr = '\0';
    return d;
}

decimal count_text(long long n)
{
    char digits[24];
    std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n);
    decimal d;
    char* o       = d.text;
    const char* p = digits;
    if (*p == '-') *o++ = *p++;
    const long long len = r.ptr - p;
    for (long long i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0) *o++ = ',';
        *o++ = p[i];
    }
    *o = '\0';
    return d;
}
