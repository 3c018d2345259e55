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
