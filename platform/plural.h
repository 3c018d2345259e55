#pragma once

// The noun that goes with a count in a message for people: "1 character",
// "2 characters", "0 points". Every room that writes such messages (checkers/,
// protocols/) stands on this one, so the rule lives here, once.
constexpr const char* plural(long long n, const char* one, const char* more)
{
    return n == 1 ? one : more;
}
