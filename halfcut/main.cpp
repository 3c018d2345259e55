#include "halfcut.h"
#include "std_streams.h"
#include "utf8_args.h"

#include <cstdio>

// The files open by their UTF-8 names, so that any name opens on Windows;
// the answer's path prints as the C runtime gives it.
int main(int argc, char* argv[])
{
    guard_standard_streams();
    return halfcut(argc, argv, utf8_arguments(argc, argv), stdout);
}
