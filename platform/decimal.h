#pragma once
// Decimal text of numbers for people and for graders' logs, by
// std::to_chars, so that it is the same on every platform and C runtime (no
// printf exponent or NaN styles).

// A decimal in a fixed buffer: text is NUL-terminated.
struct decimal {
    char text[32];
};

// The shortest decimal that reads back as the same double ("0.1", "1e-09",
// "-0", "inf"); every NaN is "nan", whatever its sign bit. Does not
// allocate.
decimal shortest(double v);

// v to at most 6 significant digits, for scale labels ("0.3", "2e+07").
// Does not allocate.
decimal rounded(double v);

// A count with thousands separators ("10,000,000"). Does not allocate.
decimal count_text(long long n);
