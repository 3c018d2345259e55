#pragma once
#include <cstdio>

// Standard input switched to binary mode, for a reader that applies the text
// rules itself: on Windows the C runtime's text mode would turn CR LF into
// LF and end the input at a byte 0x1A before the reader sees either.
// Elsewhere stdin as it is. Call before anything is read from it.
std::FILE* binary_stdin();
