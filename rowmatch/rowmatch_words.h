#pragma once
#include "rowmatch.h"

// The words of rowmatch's verdict, the one table of them: rowmatch's own run
// prints through it, and the rooms that restate the verdict (the
// explanation) take the word from here.

// The verdict word for an exit status: "OK " (accepted), "MF " (a file that
// cannot be used), "WA " (every other status), each with its trailing space.
constexpr const char* rowmatch_word(int status)
{
    return status == rowmatch_accepted ? "OK " : status == rowmatch_misformed ? "MF " : "WA ";
}
