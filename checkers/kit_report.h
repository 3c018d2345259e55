#pragma once
#include "solver.h"
#include "validator.h"

#include <cstdio>

// What solve and validate both say about an input, in the same words.

// Writes the problem v found, as validate does, one line: "VERDICT: line L,
// column C: " and what is wrong there.
void report_problem(const char* verdict, const input_validation& v, const validate_limits& limits,
                    std::FILE* err);

// Writes why solve found no answer (impossible or not found): the reason, or
// what was tried, one line or two. Nothing for a found answer.
void report_solution(const halfcut_solution& s, std::FILE* to);

// Whether text holds the decimal number n (positive) followed by after: for a
// static_assert that holds a usage text to the constants it names.
constexpr bool text_says(const char* text, long long n, const char* after)
{
    char digits[24] = {};
    int length      = 0;
    for (long long v = n; v > 0; v /= 10)
        ++length;
    for (long long v = n, k = length; k > 0; v /= 10)
        digits[--k] = static_cast<char>('0' + v % 10);
    for (; *text; ++text) {
        int k = 0;
        while (k < length && text[k] == digits[k])
            ++k;
        const char* a = after;
        for (const char* t = text + k; k == length && *a && *t == *a; ++t)
            ++a;
        if (k == length && !*a) return true;
    }
    return false;
}
