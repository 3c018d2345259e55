#pragma once

// The exit statuses by which a Kattis-format grader reads a validator's
// verdict: an output validator's (protocols/kattis.cpp) and an input
// validator's (checkers validate --kattis). Both rooms stand on this one.
constexpr int kattis_accepted = 42;
constexpr int kattis_wrong    = 43;
