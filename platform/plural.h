#pragma once

// The noun that goes with a count in a message for people: one for exactly
// 1 ("1 character"), more for any other count ("2 characters", "0 points").
constexpr const char* plural(long long n, const char* one, const char* more)
{
    return n == 1 ? one : more;
}
