#pragma once
#ifdef _WIN32
#include <cstddef>

// A path as Windows' wide functions take it. Windows' narrow C functions
// read a path in the ANSI code page, which has no character for most of
// Unicode, so every path is opened through the wide ones: a path that is
// valid UTF-8 (the arguments as platform/utf8_args.h gives them) is
// converted from UTF-8; any other is taken in the ANSI code page, as the
// narrow functions would take it, so that both kinds open.
//
// Writes the path and its NUL into out, of size wide characters, and returns
// the wide characters written (the NUL included), or 0 when it does not fit;
// with size 0 only returns the size needed. Does not allocate.
int wide_path(const char* path, wchar_t* out, int size);
#endif
