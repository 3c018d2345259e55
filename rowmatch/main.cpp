#include "rowmatch.h"

#include <cstdio>

// Standard output stays in the platform's text mode; it is flushed once,
// when main returns.
int main(int argc, char* argv[])
{
    return rowmatch(argc, argv, stdout);
}
