#pragma once
#include "rowmatch.h"

// The words of rowmatch's verdict, as rowmatch's own run prints them.

// The verdict word for an exit status: "OK " (accepted), "MF " (a file that
// cannot be used), "WA " (every other status), each with its trailing space.
constexpr const char* rowmatch_word(int status)
{
    return status == rowmatch_accepted ? "OK " : status == rowmatch_misformed ? "MF " : "WA ";
}
