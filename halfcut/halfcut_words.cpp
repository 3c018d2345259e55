#include "halfcut_words.h"

#include <cstdio>

const char* halfcut_score(const halfcut_judgement& j)
{
    return j.outcome == halfcut_outcome::correct ? "10" : "0";
}

const char* answer_ordinal(int k)
{
    static const char* const ordinals[4] = {"1st", "2nd", "3rd", "4th"};
    return k >= 0 && k < 4 ? ordinals[k] : "?";
}

const char* answer_name(int k)
{
    static const char* const names[4] = {"px", "py", "vx", "vy"};
    return k >= 0 && k < 4 ? names[k] : "?";
}

const char* set_name(int set)
{
    return set == 0 ? "first" : "second";
}

halfcut_comment_text halfcut_comment(const halfcut_judgement& j)
{
    halfcut_comment_text c{};
    const char* fixed = "";
    switch (j.outcome) {
    case halfcut_outcome::no_input:
        fixed = "Cannot open input.";
        break;
    case halfcut_outcome::no_answer_file:
        fixed = " no competitor_answer_file";
        break;
    case halfcut_outcome::missing_value:
        std::snprintf(c.text, sizeof c.text, "no competitor_%s value", answer_ordinal(j.bad_value));
        return c;
    case halfcut_outcome::not_a_number:
        std::snprintf(c.text, sizeof c.text, "competitor_%s value is not a number",
                      answer_ordinal(j.bad_value));
        return c;
    case halfcut_outcome::invalid_line:
    case halfcut_outcome::unbalanced:
        fixed = "Incorrect";
        break;
    case halfcut_outcome::through_point:
        fixed = "Line goes through a point";
        break;
    case halfcut_outcome::correct:
        fixed = "Correct solution.";
        break;
    }
    std::snprintf(c.text, sizeof c.text, "%s", fixed);
    return c;
}
