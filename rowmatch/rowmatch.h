#pragma once
#include <cstdio>

// The whole rowmatch run: argv[1] is the reference file, argv[2] the
// contestant's answer, argv[3] the label. Writes the optional label prefix
// and the verdict word to out and returns the exit status. Does not allocate.
int rowmatch(int argc, char* argv[], std::FILE* out);
