#pragma once
#include <cstdio>

// The whole halfcut run: argv[1] is the input file, argv[2] the answer.
// Writes the verdict to out and returns the exit status (always 0).
int halfcut(int argc, char* argv[], std::FILE* out);
