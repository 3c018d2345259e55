#pragma once
#include "escape.h"
#include "file_fault.h"

#include <cstddef>

// The one-line message a protocol executable gives a grader: printable ASCII
// only and at most message_max bytes, whatever a contestant's file holds, so
// that no output floods or garbles a grader's log.

constexpr std::size_t message_max = 300;

struct message {
    char text[message_max + 1] = {}; // NUL-terminated
    std::size_t length         = 0;
    bool cut                   = false; // something did not fit: the text ends in "..."
};

// Appends n bytes of a file: printable ASCII stays, a backslash or double
// quote gets a backslash before it, every other byte is written \xHH. A
// byte's escape is added whole or not at all; once something does not fit,
// "..." ends the text and later appends are dropped. Does not allocate.
void message_add_bytes(message* m, const char* bytes, std::size_t n);

// Appends bytes[0, n) of a file in double quotes, escaped as
// message_add_bytes does, up to excerpt_max (escape.h) of them, and "..." after
// the closing quote when the text goes on (more, or n over the maximum).
void message_add_excerpt(message* m, const char* bytes, std::size_t n, bool more);

// Appends the program's own text (quotes stay as they are; a byte outside
// printable ASCII is still escaped).
void message_add(message* m, const char* text);

// Appends why a file cannot be used ("it cannot be opened", "reading it
// failed", ...), and for a failure of the system that it is one.
void message_add_file_fault(message* m, file_fault fault);

// Appends a number: an integer in decimal, a double as decimal.h's shortest
// (the shortest form that reads back as the same value; any NaN "nan").
void message_add_int(message* m, long long value);
void message_add_double(message* m, double value);
