#include "rowmatch.h"
#include "std_streams.h"
#include "utf8_args.h"

#include <cstdio>

// Standard output stays in the platform's text mode; it is flushed once,
// when main returns. The files open by their UTF-8 names, so that any name
// opens on Windows; the label prints as the C runtime gives it.
int main(int argc, char* argv[])
{
    guard_standard_streams();
    return rowmatch(argc, argv, utf8_arguments(argc, argv), stdout);
}
