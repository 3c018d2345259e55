#pragma once
#include "halfcut.h"

// The words of halfcut's verdict, as halfcut's own run prints them, and the
// names of the parts of the answer and of the input.

// The score line's text: "10" or "0".
const char* halfcut_score(const halfcut_judgement& j);

// The comment line, NUL-terminated in a fixed buffer. For no_answer_file the
// comment is two lines, the answer's path and then this text
// (" no competitor_answer_file"); the caller writes the path. Does not
// allocate.
struct halfcut_comment_text {
    char text[48];
};
halfcut_comment_text halfcut_comment(const halfcut_judgement& j);

// "1st", "2nd", "3rd", "4th" for the answer value k (0 to 3).
const char* answer_ordinal(int k);

// "px", "py", "vx", "vy" for the answer value k (0 to 3).
const char* answer_name(int k);

// "first", "second" for the input's point set 0 or 1.
const char* set_name(int set);
