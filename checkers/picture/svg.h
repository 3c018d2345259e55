#pragma once
#include "halfcut.h"
#include "picture_input.h"

#include <cstdio>

// The picture of a halfcut test and answer, as plain SVG: no script, no
// external reference. Its points come from picture_input; the rest comes
// from the judgement.

// Names shown in the picture's heading; bytes that are not printable ASCII
// are escaped.
struct picture_names {
    const char* input;
    const char* answer;
};

// Writes the picture of judgement j over the points p to to, an SVG
// document of a few MB at most. Does not read any file.
void write_svg(std::FILE* to, const halfcut_judgement& j, const picture_input& p,
               picture_names names);
