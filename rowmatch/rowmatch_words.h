#pragma once
#include "rowmatch.h"

// The words of rowmatch's verdict, as rowmatch's own run prints them.

// The verdict word for an exit status: "OK " (accepted), "MF " (a file that
// cannot be used), "WA " (every other status), each with its trailing space.
constexpr const char* rowmatch_word(int status)
{
    return status == rowmatch_accepted ? "OK " : status == rowmatch_misformed ? "MF " : "WA ";
}

// Whether rowmatch writes the label's prefix before its verdict word: a line
// feed, the label and rowmatch_label_end; not for a label that begins with
// the digit 0 (such as 0 or 07). An empty label is prefixed.
constexpr bool rowmatch_prefixes(const char* label)
{
    return label[0] != '0';
}

// What follows the label in the prefix. Inline, so that a joined source that
// does not use it is not warned of it.
inline constexpr const char* rowmatch_label_end = " : ";
