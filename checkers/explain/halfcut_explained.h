#pragma once
#include "halfcut.h"
#include "halfcut_exact.h"
#include "input_facts.h"
#include "point_watch.h"

#include <cstdio>

// checkers explain halfcut in words: halfcut's verdict, then the facts of
// its judgement that decided it, each told once, from the judgement value
// and what the explanation learnt beside it.

// What explain halfcut was given and learnt beside the judgement.
struct explain_facts {
    const char* input_path;
    const char* answer_path;
    const point_watch* points;
    exact_second_point second; // of a valid line
    bool drawn_input;          // the picture read the input
    trailing_values after;     // what follows the second set
};

// The explanation in words, from the verdict on.
void put_words(std::FILE* out, const halfcut_judgement& j, const explain_facts& f);
